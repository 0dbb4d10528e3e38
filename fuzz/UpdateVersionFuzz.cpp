// The update server's version file, as any server or a captive portal may
// answer: its keys read and the versions in it compared with ours.
#include "app/UpdateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString version = update::VersionFileValue(text, "Version");
    (void)update::VersionFileValue(text, "Changes");
    (void)update::CompareVersions(version, "4.9.0.5");
    (void)update::CompareVersions(text.left(64), version);
    return 0;
}
