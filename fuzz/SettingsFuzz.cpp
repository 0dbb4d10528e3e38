// Settings values as a hand-edited INI file may hold them: each input line
// "Section/Key=Value" goes into a store, then every setting is read, the
// logo settings are normalised and everything is written back.
#include "app/MainSettings.h"
#include "envelope/EnvelopeLayout.h"
#include "platform/SettingsStore.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::MemorySettingsStore store;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : text.split('\n')) {
        const qsizetype slash = line.indexOf('/'), equals = line.indexOf('=');
        if (slash <= 0 || equals <= slash) continue;
        store.WriteSetting(line.left(slash), line.mid(slash + 1, equals - slash - 1), line.mid(equals + 1));
    }
    MainSettings settings = settings::LoadMainSettings(store, {"/opt/tolvane", 24});
    NormaliseLogoSettings(settings);
    (void)LogoSettingsOf(settings);
    platform::MemorySettingsStore out;
    settings::SaveMainSettings(out, settings);
    return 0;
}
