// A logo or stamp file as anyone may put in the folder: the first byte
// picks the kind the file claims to be, the rest is its content. Metafiles
// go through the converter process, which must fail cleanly, never the
// program.
#include "FuzzInput.h"
#include "platform/linux/MetafilePictureReader.h"

#include <QGuiApplication>

namespace {

const char* const kKinds[] = {"emf", "wmf", "png", "bmp", "gif", "jpg", "ico", "svg"};

const platform::MetafilePictureReader& Reader() {
    static const platform::MetafilePictureReader reader{platform::MetafileConverter(TOLVANE_METAFILE_CONVERTER)};
    return reader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Drawing a converted metafile needs fonts, which need a GUI application.
    static int argc = 1;
    static char name[] = "fuzz_pictures";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                      ? nullptr
                                      : new QGuiApplication(argc, argv);
    (void)app;
    if (size == 0) return 0;
    const QString kind = kKinds[data[0] % std::size(kKinds)];
    const QString path = WriteInput("picture." + kind, data + 1, size - 1);
    QSize native;
    (void)Reader().LoadPicture(path, QSize(200, 200), &native);
    return 0;
}
