// Runs a fuzz target once over each file of the corpus folders and fixture
// files named on the command line, so that the normal build and test run
// replay every input that ever mattered.
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    // Some readers draw (converted metafiles need fonts): a GUI application
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int inputs = 0;
    for (const QString& argument : app.arguments().mid(1)) {
        QStringList files;
        const QFileInfo info(argument);
        if (info.isDir()) {
            for (const QString& name : QDir(argument).entryList(QDir::Files, QDir::Name))
                files << QDir(argument).filePath(name);
        } else {
            files << argument;
        }
        for (const QString& path : files) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 1;
            }
            const QByteArray data = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
            ++inputs;
        }
    }
    std::printf("%d inputs replayed\n", inputs);
    return inputs > 0 ? 0 : 1;
}
