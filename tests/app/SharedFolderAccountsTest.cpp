// Two accounts of one office group sharing the database folder (needs root
// to act as them): what one saves the other can read, and what one cannot
// read it is told about and never writes over.
#include "support/Probe.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

constexpr gid_t kOffice = 61000;
const ProbeUser kFirst{61001, 61001, kOffice}, kSecond{61002, 61002, kOffice};

class SharedFolderAccounts : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    }
    // A folder of the office group, with the setgid bit or without.
    QString MakeShare(const QString& name, mode_t mode) {
        const QString share = dir.path() + "/" + name;
        const QByteArray shareName = QFile::encodeName(share);
        EXPECT_TRUE(QDir().mkdir(share));
        EXPECT_EQ(chown(shareName.constData(), 0, kOffice), 0);
        EXPECT_EQ(chmod(shareName.constData(), mode), 0);
        return share;
    }
    QString Run(const ProbeUser& user, const QStringList& arguments) {
        auto p = StartProbeAs(user, dir.path(), arguments);
        EXPECT_TRUE(p->waitForFinished(20000));
        return QString::fromLocal8Bit(p->readAllStandardOutput() + p->readAllStandardError()) +
               QString("(exit %1)").arg(p->exitCode());
    }
    static void MakeAddressFile(const QString& share, uid_t owner, mode_t mode) {
        const QByteArray name = QFile::encodeName(share + "/Envelope.dat");
        ASSERT_TRUE(WriteBytes(share + "/Envelope.dat", {}));
        ASSERT_EQ(chown(name.constData(), owner, kOffice), 0);
        ASSERT_EQ(chmod(name.constData(), mode), 0);
    }
    QTemporaryDir dir;
};

const char* const kCopied = "Copying Envelope.cat ... OK.\n"
                            "Copying Envelope.def ... OK.\n"
                            "Copying Printer.pref ... OK.\n";

// The first category, definitions and printer files, and their backups,
// get the address file's bits or else 0666 less the umask, and the folder's
// group: the other account reads what the first one saved.
TEST_F(SharedFolderAccounts, NewFilesAreUsableByEveryAccountOfTheOffice) {
    const struct {
        const char* what;
        mode_t folderMode;
        mode_t addressFileMode; // 0: no address file yet
        const char* umask;
        mode_t expected;
        mode_t backups; // in a folder without an address file
    } cases[] = {
        {"setgid folder, umask 002", 02770, 0, "002", 0664, 0664},
        {"plain folder, umask 022", 0770, 0, "022", 0644, 0644},
        {"address file 0660, umask 077", 0770, 0660, "077", 0660, 0600},
        {"address file 0640, umask 002", 02770, 0640, "002", 0640, 0664},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString share = MakeShare(QString("share%1").arg(n++), c.folderMode);
        if (c.addressFileMode) MakeAddressFile(share, kFirst.uid, c.addressFileMode);
        ASSERT_EQ(Run(kFirst, {"savefiles", share, "First", c.umask}), QString(kCopied) + "(exit 0)");
        for (const QString name : {"Envelope.cat", "Envelope.def", "Printer.pref", "backup/Envelope.cat",
                                   "backup/Envelope.def", "backup/Printer.pref"}) {
            SCOPED_TRACE(name.toStdString());
            struct stat st {}, folder{};
            ASSERT_EQ(stat(QFile::encodeName(share + "/" + name).constData(), &st), 0);
            ASSERT_EQ(stat(QFile::encodeName(QFileInfo(share + "/" + name).path()).constData(), &folder), 0);
            EXPECT_EQ(st.st_mode & 07777, name.startsWith("backup") ? c.backups : c.expected);
            EXPECT_EQ(st.st_gid, folder.st_gid);
            if (!name.startsWith("backup")) {
                EXPECT_EQ(st.st_gid, kOffice);
            }
        }
        EXPECT_EQ(Run(kSecond, {"readfiles", share, "x", "x"}), "cat First\ndef First\npref First\n(exit 0)");
        EXPECT_TRUE(QDir(share).entryList({"*.??????"}, QDir::Files).isEmpty()) << "no new file left behind";
    }
}

// Files the second account cannot read are errors naming the system's
// reason; nothing is saved over them, and the address file is not taken
// for an empty one.
TEST_F(SharedFolderAccounts, UnreadableFilesAreReportedAndNeverWrittenOver) {
    const QString share = MakeShare("share", 02770);
    MakeAddressFile(share, kFirst.uid, 0600);
    ASSERT_EQ(Run(kFirst, {"dbappend", share, "first", "2"}), "(exit 0)");
    ASSERT_EQ(Run(kFirst, {"savefiles", share, "First", "077"}), QString(kCopied) + "(exit 0)");
    const QStringList names = {"Envelope.dat", "Envelope.cat", "Envelope.def", "Printer.pref"};
    std::vector<QByteArray> before;
    for (const QString& name : names) before.push_back(ReadBytes(share + "/" + name));

    const QString second = Run(kSecond, {"savefiles", share, "Second", "002"});
    EXPECT_TRUE(second.startsWith("cat unreadable: Permission denied\n"
                                  "def unreadable: Permission denied\n"
                                  "pref unreadable\n"))
        << second.toStdString();
    EXPECT_EQ(Run(kSecond, {"dbappend", share, "second", "1"}), "Error 75 (Permission denied)\n(exit 4)");
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(ReadBytes(share + "/" + names[int(i)]), before[i]) << names[int(i)].toStdString();
    EXPECT_EQ(Run(kFirst, {"readfiles", share, "x", "x"}), "cat First\ndef First\npref First\n(exit 0)");
}

} // namespace
