/*
 * Builds and shows the message boxes that the address store's reactions and the compaction command
 * need. Each reaction fills a platform::Message and passes it to services.messages. Only
 * RetryFileStep asks a question; on Cancel it calls ShutDown before returning false.
 * CompactWithMessages hands CompactDatabase a retry prompt for the in-use case. It then reports by
 * outcome: a notice when there is no database, a size summary after compaction, and nothing
 * otherwise.
 */
#include "database/screens/DatabasePrompts.h"

#include "app/basMain.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"

namespace {

// The number FileErrorNumber gives a refused access (EACCES, EPERM, EROFS).
constexpr int kAccessErrorNumber = 75;
constexpr const char* kAccessAdvice = "You may not change this file. Ask for write access to it, or choose a "
                                      "database folder you may write to in Options, Setup File Locations.";

// Groups the magnitude's digits with commas and then puts the sign back, so -1000 becomes
// "-1,000".
QString GroupedNumber(qint64 value) {
    QString digits = QString::number(value < 0 ? -value : value);
    // Commas go in from the right every three digits and stop before position 0, so 1234567
    // becomes "1,234,567" and 123456 becomes "123,456" with no leading comma.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
    return value < 0 ? "-" + digits : digits;
}

} // namespace

QString FileErrorPromptText(int errorNumber, const QString& description, const QString& path,
                            const QString& advice) {
    // Sections are separated by blank CRLF lines; the file and advice sections appear only when
    // their text is non-empty.
    QString text = "Error " + QString::number(errorNumber) + " (" + description + ")\r\n\r\n";
    if (!path.isEmpty()) text += "File: " + path + "\r\n\r\n";
    if (!advice.isEmpty()) text += advice + "\r\n\r\n";
    return text + "Please correct this error if possible, then select Retry.\r\n\r\n" +
           "Or select Cancel to exit from Tolvane";
}

bool PromptingStoreReactions::RetryFileStep(int errorNumber, const QString& description,
                                            const QString& path) {
    platform::Message m;
    m.title = "Tolvane Error";
    m.text = FileErrorPromptText(errorNumber, description, path,
                                 errorNumber == kAccessErrorNumber ? kAccessAdvice : QString());
    m.buttons = platform::MsgButtons::RetryCancel;
    m.icon = platform::MsgIcon::Exclamation;
    // Retry gives true so the caller can repeat the step; any other answer ends the program first.
    if (m_services.messages->Show(m) == platform::MsgAnswer::Retry) return true;
    ShutDown(m_services);
    return false;
}

// A conflict only beeps; it shows no message.
void PromptingStoreReactions::ConflictFound() { m_services.Beep(); }

void PromptingStoreReactions::DatabaseTooLarge(const QString& path, qint64 bytes) {
    platform::Message m;
    m.title = "Address Database Too Large";
    // Both the file's size and AddressStore::kMaxFileBytes are shown with grouped digits, for
    // comparison.
    m.text = "The address database file is too large to be loaded:\r\n\r\n" + path + "\r\n\r\n" +
             QString("File Size: %1 bytes\r\n").arg(GroupedNumber(bytes)) +
             QString("Largest Size Tolvane Can Load: %1 bytes\r\n\r\n")
                 .arg(GroupedNumber(AddressStore::kMaxFileBytes)) +
             "The file is probably damaged. Nothing has been changed in it.\r\n\r\n"
             "Please restore the address database from a backup.";
    m.icon = platform::MsgIcon::Exclamation;
    m_services.messages->Show(m);
}

void PromptingStoreReactions::LocksRefused(const QString& folder) {
    platform::Message m;
    m.title = "Database Folder Without File Locking";
    m.text = "The database folder does not support file locking:\r\n\r\n" + folder + "\r\n\r\n" +
             "Tolvane can read and save its data files there, but it cannot protect them when two "
             "workstations change them at the same moment.\r\n\r\n"
             "Please change addresses from one workstation at a time, or move the database to a "
             "folder on a server that supports file locking.";
    m.icon = platform::MsgIcon::Exclamation;
    m_services.messages->Show(m);
}

void PromptingStoreReactions::FolderReadOnly(const QString& folder) {
    platform::Message m;
    m.title = "Database Folder Is Read-Only";
    m.text = "The database folder is on a drive that can only be read:\r\n\r\n" + folder + "\r\n\r\n" +
             "Tolvane can show the addresses there, but it cannot save any change to them.";
    m.icon = platform::MsgIcon::Exclamation;
    m_services.messages->Show(m);
}

void CompactWithMessages(AddressStore& store, const platform::Services& services) {
    auto& messages = *services.messages;
    // CompactDatabase receives this lambda's result; Retry gives true, any other answer false.
    const CompactionResult result = store.CompactDatabase([&] {
        platform::Message m;
        m.title = "Database Sharing Conflict";
        m.text = "Unable to compact database file while others are using it.\r\n\r\n"
                 "Please have all other users exit out of the address selection screens and then try again.";
        m.buttons = platform::MsgButtons::RetryCancel;
        m.icon = platform::MsgIcon::Exclamation;
        return messages.Show(m) == platform::MsgAnswer::Retry;
    });
    if (result.outcome == CompactionResult::NoDatabase) {
        platform::Message m;
        m.title = "Database Compaction Error";
        m.text = "No Address Database Found.\r\n\r\nNothing to Compact!";
        messages.Show(m);
        return;
    }
    // Any outcome other than NoDatabase and Compacted ends without a message.
    if (result.outcome != CompactionResult::Compacted) return;
    // Record counts are byte sizes divided by AddressRecord::kSize and truncated. For a record
    // size of 100, 1,000 and 600 bytes give 10 and 6 records.
    const qint64 l1 = result.originalBytes, l2 = result.compactedBytes, size = AddressRecord::kSize;
    platform::Message done;
    done.title = "Operation Successful";
    done.text =
        "Database Compaction Complete.\r\n\r\n" +
        QString("Original File Size: %1 bytes  (%2 records)\r\n\r\n").arg(GroupedNumber(l1)).arg(l1 / size) +
        QString("Compacted File Size: %1 bytes  (%2 records)\r\n\r\n").arg(GroupedNumber(l2)).arg(l2 / size) +
        QString("%1 bytes recovered  (%2 empty records removed)")
            .arg(GroupedNumber(l1 - l2))
            .arg(l1 / size - l2 / size);
    messages.Show(done);
}
