// A second process for the sharing tests: opens a file with a given access and
// share mode and reports the outcome, holds it open, or appends records.
//   probe open   PATH ACCESS SHARE     -> prints opened | violation | failed
//   probe hold   PATH ACCESS SHARE     -> prints the outcome, then holds the file until stdin closes
//   probe append PATH TAG COUNT SIZE   -> appends COUNT records of SIZE bytes under the append guard
//   probe dbappend FOLDER TAG COUNT    -> appends COUNT address records to FOLDER/Envelope.dat
//   probe dbedit FOLDER TAG COUNT      -> saves COUNT edits of record 1 checked before writing; prints
//                                         "W name previous" for each written, "C name" for each conflict
//   probe savefiles FOLDER TAG UMASK   -> with that umask, loads and saves Envelope.cat, Envelope.def and
//                                         Printer.pref of FOLDER with TAG in them, then backs them up into
//                                         FOLDER/backup; prints what could not be read or saved
//   probe readfiles FOLDER x x         -> prints what Envelope.cat, Envelope.def and Printer.pref hold
//   probe compact FOLDER x x           -> compacts FOLDER/Envelope.dat
//   probe compact FOLDER limit BYTES   -> compacts, killed (SIGKILL) by the write that passes BYTES
//   probe compact FOLDER hold x        -> compacts, prints "compacted" once done and waits to be killed
//   probe serials PATH COUNT TIMES      -> takes COUNT serial numbers TIMES times, prints each first number
#include "app/DataFiles.h"
#include "app/FileTools.h"
#include "database/Categories.h"
#include "database/Database.h"
#include "definitions/Envelopes.h"
#include "platform/SharedFile.h"
#include "printing/PrinterPrefs.h"
#include "printing/SerialCounter.h"

#include <QDir>

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

static FileAccess AccessOf(const std::string& s) {
    return s == "R" ? FileAccess::Read : s == "W" ? FileAccess::Write : FileAccess::ReadWrite;
}
static ShareMode ShareOf(const std::string& s) {
    return s == "none" ? ShareMode::DenyNone : s == "write" ? ShareMode::DenyWrite : ShareMode::Exclusive;
}
static const char* Outcome(OpenResult r) {
    return r == OpenResult::Opened ? "opened" : r == OpenResult::SharingViolation ? "violation" : "failed";
}

// A failed file step ends the run.
class GiveUp : public AddressStoreReactions {
public:
    bool RetryFileStep(int errorNumber, const QString& description, const QString&) override {
        std::fprintf(stderr, "Error %d (%s)\n", errorNumber, description.toLocal8Bit().constData());
        std::exit(4);
    }
    void LocksRefused(const QString&) override {}
    void DatabaseTooLarge(const QString&, qint64 bytes) override {
        std::fprintf(stderr, "Database too large (%lld bytes)\n", static_cast<long long>(bytes));
        std::exit(4);
    }
};

// A write past the file size limit raises SIGXFSZ; the process then dies
// the hardest way, in the middle of that write.
void KillSelf(int) { kill(getpid(), SIGKILL); }

void KillAtFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, KillSelf);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The category, definitions and printer files of a folder, loaded and saved
// with a tag, or only read.
int SaveOrReadFiles(const DataFiles& files, const QString& tag) {
    const bool save = !tag.isEmpty();
    categories::CategoryTable table;
    if (!table.LoadCategories(files.LocalCategoryFile())) {
        std::printf("cat unreadable: %s\n", qPrintable(table.ReadError()));
    } else if (save) {
        table.Descriptions()[0] = tag;
        if (!table.SaveCategories(files.LocalCategoryFile())) std::printf("cat not saved\n");
    } else {
        std::printf("cat %s\n", qPrintable(table.Descriptions()[0]));
    }
    EnvelopeDefinitions definitions;
    if (!definitions.LoadDefinitions(files.LocalDefinitionsFile())) {
        std::printf("def unreadable: %s\n", qPrintable(definitions.ReadError()));
    } else if (save) {
        EnvelopeDefinition size = EnvelopeDefinitions::Placeholder();
        size.Name = tag;
        definitions.Append(size);
        if (!definitions.SaveDefinitions(files.LocalDefinitionsFile())) std::printf("def not saved\n");
    } else {
        std::printf("def %s\n", qPrintable(definitions.Count() ? definitions.Entry(1).Name : QString()));
    }
    const PrinterPrefs prefs(files);
    const PrinterPrefsRead read =
        prefs.PrinterPrefsExist("Printer") ? prefs.LoadPrinterPrefs("Printer") : PrinterPrefsRead{};
    if (read.unreadable) {
        std::printf("pref unreadable\n");
    } else if (save) {
        if (!prefs.SavePrinterPrefs("Printer", {{"MediaType", tag}})) std::printf("pref not saved\n");
    } else {
        std::printf("pref %s\n", read.settings.empty() ? "" : qPrintable(read.settings[0].second));
    }
    if (save) {
        struct : filetools::CopyReactions {
            void Write(const QString& text) override { std::printf("%s", qPrintable(text)); }
            filetools::ReplaceAnswer AskReplace(const QString&, const filetools::FileFacts&,
                                                const filetools::FileFacts&) override {
                return filetools::ReplaceAnswer::Yes;
            }
            bool RetryAfterAccessError(const QString&, int, const QString&) override { return false; }
        } transcript;
        const QString backup = files.folder() + "/backup";
        QDir().mkpath(backup);
        filetools::CopyRun run;
        run.askBeforeReplacing = false;
        for (const char* name : {"Envelope.cat", "Envelope.def", "Printer.pref"})
            filetools::CopyFiles(files.folder() + "/" + name, backup, run, transcript);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 5) return 3;
    GiveUp reactions;
    DataFiles files;
    AddressStore store(files, reactions);
    const std::string mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    SharedFile file;
    if (mode == "open" || mode == "hold") {
        const OpenResult r = file.open(path, AccessOf(argv[3]), ShareOf(argv[4]));
        std::printf("%s\n", Outcome(r));
        std::fflush(stdout);
        if (mode == "hold") {
            char c;
            while (read(0, &c, 1) > 0) {
            }
        }
        return r == OpenResult::Opened ? 0 : 1;
    }
    if (mode == "dbappend") {
        files.SetFolder(path);
        const int count = std::atoi(argv[4]);
        for (int i = 0; i < count; ++i) {
            const QString name = QString("%1:%2").arg(argv[3]).arg(i);
            if (store.AppendRecord(name, name + "\r\n1 Main St\r\nAnytown, ST 12345", "12345", "", "*") == 0)
                return 2;
        }
        return 0;
    }
    if (mode == "dbput" && argc >= 5) {
        // Another workstation changing record n: a new Display Name, or "-" to delete it.
        const int n = std::atoi(argv[3]);
        const QString name = QString::fromLocal8Bit(argv[4]);
        const AddressRecord record =
            name == "-" ? AddressRecord::Deleted()
                        : AddressRecord::FromFields(name, name + "\r\n9 Other Rd\r\nElsewhere, ST 54321",
                                                    "54321", "", "*");
        if (file.open(path + "/Envelope.dat", FileAccess::Write, ShareMode::DenyNone) != OpenResult::Opened)
            return 2;
        return file.writeAt(qint64(n - 1) * AddressRecord::kSize, record.bytes.data(), AddressRecord::kSize)
                   ? 0
                   : 2;
    }
    if (mode == "dbedit") {
        // Every edit names the version it replaces, so the edits that were
        // written form one chain unless one was written over unseen.
        files.SetFolder(path);
        DatabaseGuard guard;
        if (!guard.Open(store)) return 2;
        struct : ConflictChooser {
            Choice Choose(const AddressRecord&, const AddressRecord&) override { return KeepOther; }
        } keepOther;
        const int count = std::atoi(argv[4]);
        for (int i = 0; i < count; ++i) {
            AddressRecord before;
            if (!store.ReadRecord(1, before)) return 2;
            const QString name = QString("%1:%2").arg(argv[3]).arg(i);
            const AddressRecord mine = AddressRecord::FromFields(name, before.DisplayName(), "", "", "*");
            const WriteOutcome outcome = store.WriteRecordChecked(guard, 1, before, mine, keepOther);
            if (outcome == WriteOutcome::Cancelled) return 2;
            const QByteArray line = outcome == WriteOutcome::Written
                                        ? ("W " + name + " " + before.DisplayName()).toUtf8()
                                        : ("C " + name).toUtf8();
            std::printf("%s\n", line.constData());
        }
        return 0;
    }
    if (mode == "savefiles" || mode == "readfiles") {
        files.SetFolder(path);
        if (mode == "savefiles") umask(mode_t(std::strtol(argv[4], nullptr, 8)));
        return SaveOrReadFiles(files, mode == "savefiles" ? QString::fromLocal8Bit(argv[3]) : QString());
    }
    if (mode == "compact") {
        files.SetFolder(path);
        if (std::string(argv[3]) == "limit") KillAtFileSize(rlim_t(std::atoll(argv[4])));
        const auto result = store.CompactDatabase([] { return false; });
        if (result.outcome != CompactionResult::Compacted) return 2;
        if (std::string(argv[3]) == "hold") {
            std::printf("compacted\n");
            std::fflush(stdout);
            char c;
            while (read(0, &c, 1) > 0) {
            }
        }
        return 0;
    }
    if (mode == "serials") {
        const int count = std::atoi(argv[3]), times = std::atoi(argv[4]);
        for (int i = 0; i < times; ++i) {
            const SerialRange range = TakeSerials(path, count, 999999999, 60000);
            if (!range.error.isEmpty()) {
                std::fprintf(stderr, "%s\n", range.error.toLocal8Bit().constData());
                return 2;
            }
            std::printf("%lld\n", static_cast<long long>(range.first));
        }
        return 0;
    }
    if (mode == "append" && argc >= 6) {
        const int count = std::atoi(argv[4]);
        const int size = std::atoi(argv[5]);
        SharedFile::Options options;
        options.create = true;
        if (file.open(path, FileAccess::ReadWrite, ShareMode::DenyNone, options) != OpenResult::Opened)
            return 2;
        std::string record(size_t(size), ' ');
        for (int i = 0; i < count; ++i) {
            const std::string text = std::string(argv[3]) + ":" + std::to_string(i);
            std::memcpy(record.data(), text.data(), std::min(text.size(), record.size()));
            SharedFile::AppendGuard guard(file);
            if (!guard.locked()) return 2;
            const qint64 at = file.size();
            if (!file.writeAt(at, record.data(), size)) return 2;
        }
        return 0;
    }
    return 3;
}
