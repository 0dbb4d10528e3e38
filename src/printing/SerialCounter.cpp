#include "printing/SerialCounter.h"

#include "app/DataFiles.h"
#include "platform/SharedFile.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>

using platform::FileAccess;
using platform::OpenResult;
using platform::SharedFile;
using platform::ShareMode;

namespace {

// Longer files are no counter this program wrote.
constexpr qint64 kMaxCounterSize = 64;

QString Problem(const QString& path, const QString& reason) {
    return QString("The serial number counter \"%1\" %2").arg(path, reason);
}

// Opens the counter exclusively, creating it when it does not exist; `made`
// tells whether this open created it.
// Two opens, not one with create: a file another workstation has just
// created but not yet taken is empty, and is new, not damaged.
OpenResult OpenCounter(SharedFile& file, const QString& path, bool& made) {
    made = false;
    const OpenResult existing = file.open(path, FileAccess::ReadWrite, ShareMode::Exclusive);
    if (existing != OpenResult::Failed || file.errorNumber() != ENOENT) return existing;
    const OpenResult created = file.open(path, FileAccess::ReadWrite, ShareMode::Exclusive,
                                         {.create = true, .shareLike = AddressFileBeside(path)});
    // Someone else may have created and written it in between.
    made = created == OpenResult::Opened && file.size() == 0;
    return created;
}

} // namespace

QString SerialCounterFile(const DataFiles& files) {
    return files.LocalPath(DataFilePath(files.folder(), kSerialCounterName));
}

SerialRange TakeSerials(const QString& path, qint64 count, qint64 largest, int waitMs) {
    SharedFile file;
    bool made = false;
    const QDeadlineTimer deadline(waitMs);
    OpenResult opened = OpenCounter(file, path, made);
    while (opened == OpenResult::SharingViolation && !deadline.hasExpired()) {
        QThread::msleep(10);
        opened = OpenCounter(file, path, made);
    }
    if (opened == OpenResult::SharingViolation)
        return {0, Problem(path, "is in use by another workstation. Try printing again in a moment.")};
    if (opened != OpenResult::Opened) return {0, Problem(path, "cannot be opened: " + file.errorString())};

    qint64 next = 1;
    if (!made) {
        const qint64 size = file.size();
        if (size < 0 || size > kMaxCounterSize)
            return {0, Problem(path, size < 0 ? "cannot be read: " + file.errorString()
                                              : QString("is damaged: it is too long to be a counter."))};
        QByteArray text(size, '\0');
        if (!file.readAt(0, text.data(), size))
            return {0, Problem(path, "cannot be read: " + file.errorString())};
        bool number = false;
        next = text.trimmed().toLongLong(&number);
        if (!number || next < 0 || text.trimmed().isEmpty())
            return {0, Problem(path, "is damaged: it holds no serial number. Restore it from a backup, or "
                                     "remove it to start again at 1.")};
    }
    if (count < 0 || next > largest || count > largest - next + 1)
        return {0, Problem(path, QString("has no %1 serial numbers left after %2 for this Mailer ID.")
                                     .arg(count)
                                     .arg(next - 1))};
    if (!file.replaceContents(path, QByteArray::number(next + count) + "\n"))
        return {0, Problem(path, "cannot be written: " + file.errorString())};
    return {next, {}};
}
