/*
 * Tests filetools::CopyFiles, which copies one file or a wildcard group into a folder and reports
 * each file as one transcript line through a CopyReactions object. Along the way it asks before
 * replacing a file and offers a retry after an access error. A CopyRun carries state between calls
 * in the same run: askBeforeReplacing, cancelled and fromDatabaseFolder. FileFactsLine's
 * size-and-date text and IsDataFileName are covered too.
 */
#include "app/FileTools.h"
#include "support/TestFiles.h"
#include "support/TestMounts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using filetools::CopyRun;
using filetools::ReplaceAnswer;

namespace {

// Records the transcript and answers the questions from scripts.
class Recorder : public filetools::CopyReactions {
public:
    QString transcript;
    std::vector<ReplaceAnswer> replaceAnswers; // taken from the front
    std::vector<QString> asked;                // file names
    std::vector<bool> retryAnswers;            // taken from the front
    std::vector<QString> accessErrors;         // "folder|number|description"
    // beforeRetry runs only when a retry is answered yes, so a test can correct the problem before
    // the copy is tried again.
    std::function<void()> beforeRetry;

    void Write(const QString& text) override { transcript += text; }
    // A replace question with no scripted answer left fails the test and cancels.
    ReplaceAnswer AskReplace(const QString& name, const filetools::FileFacts&,
                             const filetools::FileFacts&) override {
        asked.push_back(name);
        if (replaceAnswers.empty()) {
            ADD_FAILURE() << "unexpected replace question for " << name.toStdString();
            return ReplaceAnswer::Cancel;
        }
        const ReplaceAnswer answer = replaceAnswers.front();
        replaceAnswers.erase(replaceAnswers.begin());
        return answer;
    }
    bool RetryAfterAccessError(const QString& folder, int number, const QString& description) override {
        accessErrors.push_back(folder + "|" + QString::number(number) + "|" + description);
        // An access error with no scripted answer left declines the retry.
        if (retryAnswers.empty()) return false;
        const bool retry = retryAnswers.front();
        retryAnswers.erase(retryAnswers.begin());
        if (retry && beforeRetry) beforeRetry();
        return retry;
    }
};

// Each Folders owns a temporary directory that is removed with it.
struct Folders {
    QTemporaryDir dir;
    QString source = dir.path() + "/source";
    QString target = dir.path() + "/target";
    Folders() {
        QDir().mkpath(source);
        QDir().mkpath(target);
    }
    // Hidden files are listed too, so a leftover temporary file would show up here.
    QStringList TargetEntries() const { return QDir(target).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST(CopyFiles, ResultsPerFile) {
    // One file per case, in the state the case names; the ask flag is set.
    const struct {
        const char* what;
        QByteArray source;
        // A nullopt target means no file is there before the copy.
        std::optional<QByteArray> target;
        // A nullopt answer means no question is expected, which the loop checks through the count
        // of questions asked.
        std::optional<ReplaceAnswer> answer;
        QString line;
        QByteArray targetAfter;
        // Only the Cancel answer sets cancelled, and it still reports the file as Declined.
        bool cancelled;
    } cases[] = {
        {"new file", "abc", std::nullopt, std::nullopt, "Copying Envelope.dat ... OK.\n", "abc", false},
        {"identical", "abc", "abc", std::nullopt, "Copying Envelope.dat ... Skipped - Files are identical.\n",
         "abc", false},
        {"same size, other bytes", "abc", "abd", ReplaceAnswer::Yes, "Copying Envelope.dat ... OK.\n", "abc",
         false},
        {"declined", "abc", "old!", ReplaceAnswer::No, "Copying Envelope.dat ... Declined.\n", "old!", false},
        {"cancelled", "abc", "old!", ReplaceAnswer::Cancel, "Copying Envelope.dat ... Declined.\n", "old!",
         true},
        {"empty source", "", "old!", ReplaceAnswer::Yes, "Copying Envelope.dat ... OK.\n", "", false},
    };
    // Identical content is skipped without asking, while the same size with other bytes is asked
    // about. An empty source replaces a non-empty target.
    for (const auto& c : cases) {
        Folders f;
        WriteBytes(f.source + "/Envelope.dat", c.source);
        if (c.target) WriteBytes(f.target + "/Envelope.dat", *c.target);
        Recorder r;
        if (c.answer) r.replaceAnswers = {*c.answer};
        CopyRun run;
        filetools::CopyFiles(f.source + "/Envelope.dat", f.target, run, r);
        EXPECT_EQ(r.transcript, c.line) << c.what;
        EXPECT_EQ(ReadBytes(f.target + "/Envelope.dat"), c.targetAfter) << c.what;
        EXPECT_EQ(run.cancelled, c.cancelled) << c.what;
        EXPECT_EQ(r.asked.size(), c.answer ? 1u : 0u) << c.what;
        EXPECT_EQ(f.TargetEntries(), QStringList{"Envelope.dat"}) << c.what << ": no temporary file is left";
    }
}

TEST(CopyFiles, WildcardGroupAndMissingFiles) {
    Folders f;
    WriteBytes(f.source + "/Office Laser.pref", "a");
    WriteBytes(f.source + "/.hidden.pref", "b");
    WriteBytes(f.source + "/Envelope.dat", "c");
    QDir().mkpath(f.source + "/folder.pref");
    Recorder r;
    CopyRun run;
    filetools::CopyFiles(f.source + "/*.pref", f.target, run, r);
    // The pattern matches the hidden file but not the folder named folder.pref or other
    // extensions. Here ".hidden.pref" is reported first.
    EXPECT_EQ(r.transcript, "Copying .hidden.pref ... OK.\nCopying Office Laser.pref ... OK.\n");

    Recorder none;
    // A pattern with no matches is reported under the pattern itself, as a failure outside a
    // backup.
    filetools::CopyFiles(f.target + "/*.cat", f.source, run, none);
    EXPECT_EQ(none.transcript, "Copying *.cat ... Failed - File not found.\n");

    // Backing up a new office's folder: what it has not made yet is skipped.
    Recorder newOffice;
    CopyRun backup;
    // fromDatabaseFolder turns the same miss into a skip.
    backup.fromDatabaseFolder = true;
    filetools::CopyFiles(f.target + "/*.cat", f.source, backup, newOffice);
    EXPECT_EQ(newOffice.transcript, "Copying *.cat ... Skipped - the office has no such file yet.\n");

    // An empty source path or an empty target folder makes CopyFiles write nothing at all.
    Recorder nothing;
    filetools::CopyFiles("", f.target, run, nothing);
    filetools::CopyFiles(f.source + "/*.pref", "", run, nothing);
    EXPECT_EQ(nothing.transcript, "");
}

TEST(CopyFiles, YesToAllStopsAskingForTheRestOfTheRun) {
    Folders f;
    for (const char* name : {"a.pref", "b.pref", "c.pref"}) {
        WriteBytes(f.source + "/" + name, "new");
        WriteBytes(f.target + "/" + name, "old");
    }
    Recorder r;
    r.replaceAnswers = {ReplaceAnswer::YesToAll};
    CopyRun run;
    filetools::CopyFiles(f.source + "/*.pref", f.target, run, r);
    EXPECT_EQ(r.asked, std::vector<QString>{"a.pref"});
    // YesToAll clears askBeforeReplacing in the CopyRun, so later CopyFiles calls that share it do
    // not ask either.
    EXPECT_FALSE(run.askBeforeReplacing);
    for (const char* name : {"a.pref", "b.pref", "c.pref"})
        EXPECT_EQ(ReadBytes(f.target + "/" + name), "new");
}

TEST(CopyFiles, CancelStopsBeforeTheNextFile) {
    Folders f;
    for (const char* name : {"a.pref", "b.pref"}) {
        WriteBytes(f.source + "/" + name, "new");
        WriteBytes(f.target + "/" + name, "old");
    }
    Recorder r;
    r.replaceAnswers = {ReplaceAnswer::Cancel};
    CopyRun run;
    filetools::CopyFiles(f.source + "/*.pref", f.target, run, r);
    // Cancel on a.pref stops the group, so b.pref gets no line.
    EXPECT_EQ(r.transcript, "Copying a.pref ... Declined.\n");
    EXPECT_TRUE(run.cancelled);
}

TEST(CopyFiles, ReadOnlyTargetIsReplacedAndKeepsTheSourceTime) {
    Folders f;
    WriteBytes(f.source + "/Envelope.def", "new definitions");
    WriteBytes(f.target + "/Envelope.def", "old");
    // The target is made readable only by its owner. The copy still replaces it, leaves it
    // writable and gives it the source file's modification time.
    QFile::setPermissions(f.target + "/Envelope.def", QFile::ReadOwner);
    const QDateTime sourceTime = QFileInfo(f.source + "/Envelope.def").lastModified();
    Recorder r;
    CopyRun run;
    // With asking turned off, the differing target is replaced without a question.
    run.askBeforeReplacing = false;
    filetools::CopyFiles(f.source + "/Envelope.def", f.target, run, r);
    EXPECT_EQ(r.transcript, "Copying Envelope.def ... OK.\n");
    EXPECT_EQ(ReadBytes(f.target + "/Envelope.def"), "new definitions");
    EXPECT_TRUE(QFileInfo(f.target + "/Envelope.def").isWritable());
    EXPECT_EQ(QFileInfo(f.target + "/Envelope.def").lastModified(), sourceTime);
}

TEST(CopyFiles, FailedCopyKeepsTheOldFileWhole) {
    Folders f;
    const QByteArray old(4000, 'o');
    WriteBytes(f.source + "/Envelope.dat", QByteArray(100000, 'n'));
    WriteBytes(f.target + "/Envelope.dat", old);
    Recorder r;
    CopyRun run;
    run.askBeforeReplacing = false;
    {
        // While FileSizeLimit(50000) is in force, the 100000-byte copy cannot be written in full.
        // The limit ends with the block, before the checks run.
        FileSizeLimit disk(50000);
        filetools::CopyFiles(f.source + "/Envelope.dat", f.target, run, r);
    }
    // The failure line carries a non-empty reason. The target keeps its 4000 old bytes, and no
    // partial file remains beside it.
    EXPECT_TRUE(r.transcript.startsWith("Copying Envelope.dat ... Failed - ")) << r.transcript.toStdString();
    EXPECT_GT(r.transcript.size(), QString("Copying Envelope.dat ... Failed - \n").size());
    EXPECT_TRUE(r.transcript.endsWith("\n"));
    EXPECT_EQ(ReadBytes(f.target + "/Envelope.dat"), old);
    EXPECT_EQ(f.TargetEntries(), QStringList{"Envelope.dat"});
}

// A backup onto a disk that fills up, or has no room for one more file,
// names the system's reason.
TEST(CopyFiles, AFullDiskIsNamedInTheTranscript) {
    // Mounting a small disk needs root, so the test skips for any other user.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount";
    const struct {
        const char* what;
        qint64 bytes;
        int files;
    } cases[] = {{"no room for the data", 64 * 1024, 0}, {"no room for a new file", 1024 * 1024, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        WriteBytes(f.source + "/Envelope.dat", QByteArray(256 * 1024, 'n'));
        const TestMount disk = TestMount::SmallDisk(f.target, c.bytes, c.files);
        ASSERT_TRUE(disk.mounted());
        if (c.files) ASSERT_TRUE(WriteBytes(f.target + "/Other.txt", "the one file there is room for"));
        Recorder r;
        CopyRun run;
        filetools::CopyFiles(f.source + "/Envelope.dat", f.target, run, r);
        // Both cases report the system's own message after "Failed - ".
        EXPECT_EQ(r.transcript, "Copying Envelope.dat ... Failed - No space left on device\n");
        EXPECT_FALSE(f.TargetEntries().contains("Envelope.dat")) << "nothing half-written left";
    }
}

TEST(CopyFiles, AccessErrorsOfferRetryAndCancel) {
    Folders f;
    // The folder does not exist, so reading the source fails with an access error. The callback
    // receives the folder, the number 2 and a description.
    const QString missing = f.dir.path() + "/gone/";
    Recorder cancel;
    CopyRun run;
    filetools::CopyFiles(missing + "Envelope.dat", f.target, run, cancel);
    ASSERT_EQ(cancel.accessErrors.size(), 1u);
    EXPECT_TRUE(cancel.accessErrors[0].startsWith(missing + "|2|")) << cancel.accessErrors[0].toStdString();
    const QString description = cancel.accessErrors[0].section('|', 2);
    EXPECT_FALSE(description.isEmpty());
    // With no retry answer the copy gives up, and the failure line names the full path followed by
    // that same description.
    EXPECT_EQ(cancel.transcript, "Copying " + missing + "Envelope.dat ... Failed - " + description + "\n");

    // Retry after the problem was corrected goes on where it failed.
    Recorder retry;
    retry.retryAnswers = {true};
    retry.beforeRetry = [&] {
        QDir().mkpath(missing);
        WriteBytes(missing + "Envelope.dat", "x");
    };
    // The same CopyRun is reused. On retry the file now exists, and the success line names only
    // the file.
    filetools::CopyFiles(missing + "Envelope.dat", f.target, run, retry);
    EXPECT_EQ(retry.accessErrors.size(), 1u);
    EXPECT_EQ(retry.transcript, "Copying Envelope.dat ... OK.\n");
}

// FileFactsLine is empty when nothing is known. Otherwise it gives five spaces, the size in
// thousands of bytes to two decimal places and a space, so 1234 gives "1.23KB " and 999 rounds to
// "1.00KB". A known date follows as "dated" plus the locale's short format.
TEST(CopyFiles, FileFactsLine) {
    filetools::FileFacts none;
    EXPECT_EQ(filetools::FileFactsLine(none), "");
    filetools::FileFacts size{1234, std::nullopt};
    EXPECT_EQ(filetools::FileFactsLine(size), "     1.23KB ");
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
    filetools::FileFacts both{999, when};
    EXPECT_EQ(filetools::FileFactsLine(both),
              "     1.00KB dated " + QLocale().toString(when, QLocale::ShortFormat));
}

// The names a backup copies, in any case; nothing that only starts or ends
// like one.
TEST(DataFiles, NamesOfTheDataFiles) {
    // Besides the fixed names, any name ending in .pref counts as a data file, even ".pref"
    // itself. The empty name does not.
    const struct {
        const char* name;
        bool data;
    } cases[] = {
        {"Envelope.dat", true},   {"ENVELOPE.DAT", true},   {"envelope.cat", true},  {"Envelope.def", true},
        {"imbserial.CNT", true},  {"Office Laser.pref", true}, {".pref", true},      {"Envelope.dat.bak", false},
        {"My Envelope.dat", false}, {"Printer.pref.txt", false}, {"skipped.csv", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(filetools::IsDataFileName(c.name), c.data) << c.name;
}
