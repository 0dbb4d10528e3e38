#pragma once
// Converts EMF and WMF files to SVG in a short-lived process of the program's
// own converter (tolvane-metafile, built with the program and installed beside
// it). The converter libraries are not safe with untrusted files: one may loop
// for ever, exhaust memory or read past its buffer. In a process of its own,
// with a time limit, a memory limit and no core dump, such a file costs that
// process only, and the picture counts as not valid.
#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

struct ConverterLimits {
    int timeoutMs = 5000;                   // wall-clock time for one file
    qint64 memoryBytes = qint64(512) << 20; // address space of the process
    qint64 outputBytes = qint64(256) << 20; // the SVG it may return
};

class MetafileConverter {
public:
    using Limits = ConverterLimits;

    // The converter beside the running program.
    static QString BesideProgram();

    explicit MetafileConverter(QString program, Limits limits = {})
        : m_program(std::move(program)), m_limits(limits) {}

    // The SVG of the metafile; nothing when the converter refused the file,
    // failed, crashed, or ran out of time, memory or output room.
    std::optional<QByteArray> ToSvg(const QByteArray& metafile) const;

private:
    QString m_program;
    Limits m_limits;
};

} // namespace platform
