#include "Database.h"

#include "app/basMain.h"
#include "platform/AnsiCodec.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/UserServices.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <functional>

using platform::FileAccess;
using platform::OpenResult;
using platform::SharedFile;
using platform::ShareMode;

namespace {

constexpr qint64 kSize = AddressRecord::kSize;

// The familiar numbers for file errors.
int ErrorNumberOf(int err) {
    switch (err) {
    case ENOENT: return 53; // File not found
    case ENOSPC: return 61; // Disk full
    case EBUSY: return 70;  // Permission denied (in use elsewhere)
    case EACCES:
    case EPERM:
    case EROFS: return 75; // Path/File access error
    default: return 57;    // Device I/O error
    }
}

// Runs one file step until it succeeds or the user cancels.
bool Step(SharedFile& file, const std::function<bool()>& step) {
    while (!step()) {
        if (!FileErrorPrompt(ErrorNumberOf(file.errorNumber()), file.errorString())) return false;
    }
    return true;
}

bool OpenStep(SharedFile& file, FileAccess access, bool create = true) {
    return Step(file, [&] {
        SharedFile::Options options;
        options.create = create;
        return file.open(AddressFilePath(), access, ShareMode::DenyNone, options) == OpenResult::Opened;
    });
}

qint64 FileLength() {
    const QFileInfo info(AddressFilePath());
    return info.exists() ? info.size() : 0;
}

// Writes record n on an open handle, first filling any slots past the end
// with deleted records.
bool WriteOn(SharedFile& file, int n, const AddressRecord& record) {
    qint64 length = 0;
    if (!Step(file, [&] { return (length = file.size()) >= 0; })) return false;
    if (length < n * kSize) {
        const qint64 first = length / kSize + 1;
        std::vector<AddressRecord> fill(size_t(n - first + 1), AddressRecord::Deleted());
        if (!Step(file, [&] {
                return file.writeAt((first - 1) * kSize, fill.front().bytes.data(),
                                    qint64(fill.size()) * kSize);
            }))
            return false;
    }
    return Step(file, [&] { return file.writeAt((n - 1) * kSize, record.bytes.data(), kSize); });
}

QString GroupedNumber(qint64 value) {
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
    return value < 0 ? "-" + digits : digits;
}

bool SharingConflictRetry() {
    platform::Message m;
    m.title = "Database Sharing Conflict";
    m.text = "Unable to compact database file while others are using it.\r\n\r\n"
             "Please have all other users exit out of the address selection screens and then try again.";
    m.buttons = platform::MsgButtons::RetryCancel;
    m.icon = platform::MsgIcon::Exclamation;
    return platform::services().messages->Show(m) == platform::MsgAnswer::Retry;
}

// Runs one compaction step until it succeeds or the user cancels.
bool CompactionStep(const std::function<bool()>& step) {
    while (!step())
        if (!SharingConflictRetry()) return false;
    return true;
}

} // namespace

std::vector<AddressRecord>& LoadedRecords() {
    static std::vector<AddressRecord> table{AddressRecord::BlankLines()};
    return table;
}

void PutLoadedRecord(int n, const AddressRecord& record) {
    auto& table = LoadedRecords();
    if (table.size() <= size_t(n)) table.resize(size_t(n) + 1, AddressRecord::Deleted());
    table[size_t(n)] = record;
}

QString AddressFilePath() { return LocalPath(CurrentDataFiles().addressFile); }

bool FileErrorPrompt(int errorNumber, const QString& description) {
    platform::Message m;
    m.title = "Tolvane Error";
    m.text = "Error " + QString::number(errorNumber) + " (" + description + ")\r\n\r\n" +
             "Please correct this error if possible, then select Retry.\r\n\r\n" +
             "Or select Cancel to exit from Tolvane";
    m.buttons = platform::MsgButtons::RetryCancel;
    m.icon = platform::MsgIcon::Exclamation;
    if (platform::services().messages->Show(m) == platform::MsgAnswer::Retry) return true;
    ShutDown();
    return false;
}

bool LoadAllRecords() {
    auto& table = LoadedRecords();
    SharedFile file;
    if (!OpenStep(file, FileAccess::Read)) return false;
    qint64 length = 0;
    if (!Step(file, [&] { return (length = file.size()) >= 0; })) return false;
    const qint64 count = length / kSize;
    table.clear();
    table.shrink_to_fit();
    table.resize(size_t(count) + 1);
    if (count > 0 && !Step(file, [&] { return file.readAt(0, table[1].bytes.data(), count * kSize); })) {
        table.assign(1, AddressRecord::BlankLines());
        return false;
    }
    file.close();
    table[0] = AddressRecord::BlankLines();
    return true;
}

bool ReadRecord(int n, AddressRecord& record) {
    if (n < 1 || FileLength() < n * kSize) {
        record = AddressRecord();
        return true;
    }
    SharedFile file;
    if (!OpenStep(file, FileAccess::Read, false)) return false;
    if (!Step(file, [&] { return file.readAt((n - 1) * kSize, record.bytes.data(), kSize); })) return false;
    return true;
}

bool WriteRecord(int n, const AddressRecord& record) {
    if (n < 1) return true;
    SharedFile file;
    if (!OpenStep(file, FileAccess::Write)) return false;
    // Growing the file is serialised with appends on other workstations.
    if (FileLength() < n * kSize) {
        SharedFile::AppendGuard guard(file);
        return WriteOn(file, n, record);
    }
    return WriteOn(file, n, record);
}

int AppendRecord(const QString& displayName, const QString& fullAddress, const QString& postnetBarcode,
                 const QString& envelopeTagline, const QString& categories) {
    const AddressRecord record =
        AddressRecord::FromFields(displayName, fullAddress, postnetBarcode, envelopeTagline, categories);
    SharedFile file;
    if (!OpenStep(file, FileAccess::Write)) return 0;
    // Measuring and writing happen under one lock, so two workstations
    // appending at the same moment never pick the same slot.
    SharedFile::AppendGuard guard(file);
    qint64 length = 0;
    if (!Step(file, [&] { return (length = file.size()) >= 0; })) return 0;
    const int n = int(length / kSize) + 1;
    return WriteOn(file, n, record) ? n : 0;
}

bool SameRecord(const AddressRecord& a, const AddressRecord& b, bool ignoreCase) {
    if (!ignoreCase) return a.bytes == b.bytes;
    const auto text = [](const AddressRecord& r) {
        return platform::FromAnsi(r.bytes.data(), AddressRecord::kSize).toUpper();
    };
    return text(a) == text(b);
}

WriteOutcome WriteRecordChecked(int n, const AddressRecord& before, const AddressRecord& mine,
                                ConflictChooser& chooser) {
    AddressRecord inFile;
    if (!ReadRecord(n, inFile)) return WriteOutcome::Cancelled;
    if (!SameRecord(inFile, before, false)) {
        platform::Beep();
        if (chooser.Choose(mine, inFile) == ConflictChooser::KeepOther) {
            PutLoadedRecord(n, inFile);
            return WriteOutcome::KeptOther;
        }
    }
    return WriteRecord(n, mine) ? WriteOutcome::Written : WriteOutcome::Cancelled;
}

void CompactDatabase() {
    auto& messages = *platform::services().messages;
    const QString path = AddressFilePath();
    if (FileLength() == 0) {
        platform::Message m;
        m.title = "Database Compaction Error";
        m.text = "No Address Database Found.\r\n\r\nNothing to Compact!";
        messages.Show(m);
        return;
    }
    SharedFile file;
    if (!CompactionStep([&] {
            return file.open(path, FileAccess::ReadWrite, ShareMode::Exclusive) == OpenResult::Opened;
        }))
        return;
    qint64 l1 = 0;
    if (!CompactionStep([&] { return (l1 = file.size()) >= 0; })) return;
    qint64 l2 = l1;
    if (l1 >= kSize) {
        std::vector<AddressRecord> all(size_t(l1 / kSize));
        if (!CompactionStep(
                [&] { return file.readAt(0, all.front().bytes.data(), qint64(all.size()) * kSize); }))
            return;
        std::vector<AddressRecord> kept;
        kept.reserve(all.size());
        for (const auto& r : all)
            if (!r.StartsDeleted()) kept.push_back(r);
        all = {};
        // The compacted records go to a new file that replaces the old one
        // only once it is complete; the old file stays locked meanwhile.
        if (!CompactionStep([&] {
                QSaveFile out(path);
                if (!out.open(QIODevice::WriteOnly)) return false;
                const qint64 bytes = qint64(kept.size()) * kSize;
                // commit() does not notice a buffered write that fails as it
                // reaches the disk (a full disk), so flush and check first.
                if ((bytes > 0 && out.write(reinterpret_cast<const char*>(kept.data()), bytes) != bytes) ||
                    !out.flush()) {
                    out.cancelWriting();
                    return false;
                }
                return out.commit();
            }))
            return;
        l2 = FileLength();
    }
    file.close();
    LoadedRecords().assign(1, AddressRecord::BlankLines());

    platform::Message done;
    done.title = "Operation Successful";
    done.text =
        "Database Compaction Complete.\r\n\r\n" +
        QString("Original File Size: %1 bytes  (%2 records)\r\n\r\n").arg(GroupedNumber(l1)).arg(l1 / kSize) +
        QString("Compacted File Size: %1 bytes  (%2 records)\r\n\r\n")
            .arg(GroupedNumber(l2))
            .arg(l2 / kSize) +
        QString("%1 bytes recovered  (%2 empty records removed)")
            .arg(GroupedNumber(l1 - l2))
            .arg(l1 / kSize - l2 / kSize);
    messages.Show(done);
}

bool DatabaseGuard::Open() { return OpenStep(m_file, FileAccess::ReadWrite); }
