#include "platform/SharedFile.h"
#include "support/Probe.h"
#include "support/RefusedLocks.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QString MakeFile(const QTemporaryDir& dir, const QByteArray& content = "data") {
    const QString path = dir.path() + "/shared.dat";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

// True once some lock request on the file with this inode is waiting
// (a "->" line of /proc/locks); gives up after ten seconds.
bool LockRequestWaitsOn(ino_t inode) {
    const QByteArray id = ':' + QByteArray::number(qulonglong(inode)) + ' ';
    for (int i = 0; i < 1000; ++i) {
        QFile locks("/proc/locks");
        if (locks.open(QIODevice::ReadOnly))
            for (const QByteArray& line : locks.readAll().split('\n'))
                if (line.contains("->") && line.contains(id)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

// What a second process gets while the first holds the file with a given mode.
TEST(SharedFile, ShareModesBetweenProcesses) {
    const struct {
        const char* heldAccess;
        const char* heldShare;
        const char* askedAccess;
        const char* askedShare;
        const char* expected;
    } cases[] = {
        {"R", "none", "R", "none", "opened"},        // readers share
        {"RW", "none", "RW", "none", "opened"},      // record operations share
        {"R", "none", "RW", "write", "opened"},      // editor opens while others read
        {"RW", "write", "RW", "write", "violation"}, // second editor refused
        {"RW", "write", "R", "none", "opened"},      // readers not blocked by the editor
        {"RW", "write", "RW", "none", "violation"},  // writers blocked by the editor
        {"RW", "none", "R", "write", "violation"},   // cannot deny writing to a writer
        {"R", "none", "RW", "excl", "violation"},    // compaction waits for every handle
        {"RW", "excl", "R", "none", "violation"},    // nobody gets in during compaction
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = MakeFile(dir);
        SharedFile held;
        ASSERT_EQ(held.open(path, c.heldAccess == std::string("R") ? FileAccess::Read : FileAccess::ReadWrite,
                            c.heldShare == std::string("none")    ? ShareMode::DenyNone
                            : c.heldShare == std::string("write") ? ShareMode::DenyWrite
                                                                  : ShareMode::Exclusive),
                  OpenResult::Opened);
        EXPECT_EQ(ProbeOpen(path, c.askedAccess, c.askedShare), c.expected)
            << c.heldAccess << "/" << c.heldShare << " then " << c.askedAccess << "/" << c.askedShare;
        held.close();
        EXPECT_EQ(ProbeOpen(path, c.askedAccess, c.askedShare), "opened") << "after close";
    }
}

TEST(SharedFile, HandleHeldByAnotherProcessBlocksExclusiveOpen) {
    QTemporaryDir dir;
    const QString path = MakeFile(dir);
    SharedFile exclusive;
    {
        ProbeHolder holder(path, "R", "none");
        ASSERT_EQ(holder.outcome(), "opened");
        EXPECT_EQ(exclusive.open(path, FileAccess::ReadWrite, ShareMode::Exclusive),
                  OpenResult::SharingViolation);
    }
    EXPECT_EQ(exclusive.open(path, FileAccess::ReadWrite, ShareMode::Exclusive), OpenResult::Opened);
}

// A compaction renames its new file over the old one while an open waits for
// the share check on the old file: the open must end up on the new file, or
// its writes would go to a file nobody sees any more.
TEST(SharedFile, AnOpenThatWaitedWhileTheFileWasReplacedOpensTheNewFile) {
    QTemporaryDir dir;
    const QString path = MakeFile(dir, "old");
    const QByteArray name = QFile::encodeName(path);
    struct stat old {};
    ASSERT_EQ(stat(name.constData(), &old), 0);
    // Another handle locks every byte of the old file, the share check's among them.
    const int blocker = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(blocker, 0);
    struct flock all {};
    all.l_type = F_WRLCK;
    all.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(blocker, F_OFD_SETLK, &all), 0);

    SharedFile file;
    OpenResult result = OpenResult::Failed;
    std::thread opening([&] { result = file.open(path, FileAccess::ReadWrite, ShareMode::DenyNone); });
    const bool waited = LockRequestWaitsOn(old.st_ino);
    const bool replaced = ReplaceFile(path, "new");
    ::close(blocker); // the open goes on
    opening.join();
    ASSERT_TRUE(waited) << "the open never waited on the old file";
    ASSERT_TRUE(replaced);
    ASSERT_EQ(result, OpenResult::Opened);
    char got[3] = {};
    ASSERT_TRUE(file.readAt(0, got, 3));
    EXPECT_EQ(QByteArray(got, 3), "new");
    EXPECT_TRUE(file.writeAt(3, "+", 1));
    QFile byName(path);
    ASSERT_TRUE(byName.open(QIODevice::ReadOnly));
    EXPECT_EQ(byName.readAll(), "new+") << "a write reaches the file under its name";
}

TEST(SharedFile, TruncatesOnlyAfterTheShareCheckPassed) {
    QTemporaryDir dir;
    const QString path = MakeFile(dir, "precious");
    ProbeHolder holder(path, "RW", "write");
    ASSERT_EQ(holder.outcome(), "opened");
    SharedFile file;
    SharedFile::Options options;
    options.truncate = true;
    EXPECT_EQ(file.open(path, FileAccess::Write, ShareMode::DenyWrite, options),
              OpenResult::SharingViolation);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), QByteArray("precious"));
}

TEST(SharedFile, MissingFileFailsUnlessCreated) {
    QTemporaryDir dir;
    SharedFile file;
    EXPECT_EQ(file.open(dir.path() + "/none.dat", FileAccess::Read, ShareMode::DenyNone), OpenResult::Failed);
    EXPECT_FALSE(file.errorString().isEmpty());
    SharedFile::Options create;
    create.create = true;
    EXPECT_EQ(file.open(dir.path() + "/none.dat", FileAccess::ReadWrite, ShareMode::DenyNone, create),
              OpenResult::Opened);
    EXPECT_EQ(file.size(), 0);
}

// A file that an open or a replacement creates takes the bits of the file
// the caller names, or 0666 less the umask when it names none or a missing
// one; the handle says whether its open made the file.
TEST(SharedFile, NewFilesTakeTheBitsOfTheNamedFile) {
    QTemporaryDir dir;
    const QString like = dir.path() + "/like.dat", missing = dir.path() + "/missing.dat";
    ASSERT_TRUE(WriteBytes(like, "x"));
    ASSERT_EQ(chmod(QFile::encodeName(like).constData(), 0640), 0);
    const mode_t oldMask = umask(022);
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(0);
    };
    const struct {
        const char* what;
        QString shareLike;
        mode_t expected;
    } cases[] = {{"named file", like, 0640}, {"missing file", missing, 0644}, {"none", {}, 0644}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString opened = dir.path() + QString("/opened%1").arg(n),
                      replaced = dir.path() + QString("/replaced%1").arg(n);
        ++n;
        SharedFile file;
        ASSERT_EQ(file.open(opened, FileAccess::ReadWrite, ShareMode::DenyNone,
                            {.create = true, .shareLike = c.shareLike}),
                  OpenResult::Opened);
        EXPECT_TRUE(file.created());
        EXPECT_EQ(modeOf(opened), c.expected);
        ASSERT_EQ(file.open(opened, FileAccess::ReadWrite, ShareMode::DenyNone, {.create = true}),
                  OpenResult::Opened);
        EXPECT_FALSE(file.created());
        ASSERT_TRUE(ReplaceFile(replaced, "new", c.shareLike));
        EXPECT_EQ(modeOf(replaced), c.expected);
    }
    umask(oldMask);
}

TEST(SharedFile, MovesKeepTheLastError) {
    QTemporaryDir dir;
    SharedFile file;
    ASSERT_EQ(file.open(dir.path() + "/none.dat", FileAccess::Read, ShareMode::DenyNone), OpenResult::Failed);
    ASSERT_EQ(file.errorNumber(), ENOENT);
    SharedFile moved(std::move(file));
    EXPECT_EQ(moved.errorNumber(), ENOENT);
    SharedFile assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.errorNumber(), ENOENT);
    EXPECT_EQ(assigned.errorString(), QString::fromLocal8Bit(std::strerror(ENOENT)));
}

TEST(SharedFile, ReadsAndWritesAtOffsets) {
    QTemporaryDir dir;
    const QString path = MakeFile(dir, "0123456789");
    SharedFile file;
    ASSERT_EQ(file.open(path, FileAccess::ReadWrite, ShareMode::DenyNone), OpenResult::Opened);
    EXPECT_TRUE(file.writeAt(12, "AB", 2)); // past the end: the gap is filled with zeros
    EXPECT_EQ(file.size(), 14);
    char buf[4] = {};
    EXPECT_TRUE(file.readAt(8, buf, 4));
    EXPECT_EQ(QByteArray(buf, 4), QByteArray("89\0\0", 4));
    EXPECT_FALSE(file.readAt(12, buf, 4)); // short read
    EXPECT_EQ(file.readSome(12, buf, 4), 2);
}

TEST(SharedFile, AppendGuardKeepsConcurrentAppendsWhole) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/append.dat";
    constexpr int kProcesses = 4, kRecords = 300, kSize = 40;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int p = 0; p < kProcesses; ++p)
        procs.push_back(StartProbe(
            {"append", path, QString("p%1").arg(p), QString::number(kRecords), QString::number(kSize)}));
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    ASSERT_EQ(all.size(), kProcesses * kRecords * kSize);
    QSet<QByteArray> seen;
    for (int at = 0; at < all.size(); at += kSize) seen.insert(all.mid(at, kSize).trimmed());
    EXPECT_EQ(seen.size(), kProcesses * kRecords);
}

// A file system that refuses locks altogether: the file still opens for every
// access and share mode, reads and writes work, and the handle says that the
// share modes are not enforced. Any other lock error still fails the open.
TEST(SharedFile, RefusedLocksStillOpenTheFile) {
    for (const int refusal : {ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL}) {
        QTemporaryDir dir;
        const QString path = MakeFile(dir, "data");
        const RefusedLocks refused(refusal);
        SharedFile reader;
        ASSERT_EQ(reader.open(path, FileAccess::Read, ShareMode::DenyNone), OpenResult::Opened) << refusal;
        EXPECT_TRUE(reader.locksRefused());
        char got[4] = {};
        EXPECT_TRUE(reader.readAt(0, got, 4));
        EXPECT_EQ(QByteArray(got, 4), "data");
        SharedFile writer;
        ASSERT_EQ(writer.open(path, FileAccess::ReadWrite, ShareMode::Exclusive), OpenResult::Opened)
            << refusal;
        const SharedFile::AppendGuard append(writer);
        EXPECT_FALSE(append.locked());
        EXPECT_TRUE(writer.writeAt(4, "+", 1));
        writer.close();
        EXPECT_FALSE(writer.locksRefused()) << "a closed handle forgets";
    }
    QTemporaryDir dir;
    const QString path = MakeFile(dir);
    {
        const RefusedLocks failing(EIO);
        SharedFile file;
        EXPECT_EQ(file.open(path, FileAccess::Read, ShareMode::DenyNone), OpenResult::Failed);
        EXPECT_EQ(file.errorNumber(), EIO);
    }
    SharedFile normal;
    ASSERT_EQ(normal.open(path, FileAccess::Read, ShareMode::DenyNone), OpenResult::Opened);
    EXPECT_FALSE(normal.locksRefused());
}

// Every way of replacing a file first removes the new files that killed
// replacements of that same file left behind: regular files of the exact
// name pattern, not written to for ten minutes.
TEST(SharedFile, ReplacingAFileRemovesItsOwnOldLeftovers) {
    const struct {
        const char* what;
        const char* name;
        std::function<bool(const QString&)> replace;
    } cases[] = {
        {"ReplaceFile", "Envelope.cat", [](const QString& path) { return ReplaceFile(path, "new"); }},
        {"FileReplacement", "Printer.pref",
         [](const QString& path) {
             FileReplacement r(path);
             return r.write("new", 3) && r.commit();
         }},
        {"replaceContents", "Envelope.def",
         [](const QString& path) {
             SharedFile file;
             return file.open(path, FileAccess::ReadWrite, ShareMode::DenyWrite) == OpenResult::Opened &&
                    file.replaceContents(path, "new");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString path = folder.filePath(c.name);
        const auto plant = [&](const QString& name, qint64 ageSeconds) {
            QFile f(folder.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("half a file");
            f.flush();
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                      QFile::FileModificationTime));
        };
        plant(c.name, 0);
        const QString base = c.name;
        plant(base + ".Ab12Cd", 3600);
        plant(base + ".zz99ZZ", 11 * 60);
        const QStringList kept = {base + ".Qw12Er", base + ".Ab12C", base + ".Ab12Cde", base + ".ab-cde",
                                  "Envelope.dat.Ab12Cd"};
        plant(kept[0], 9 * 60); // younger than ten minutes: a save may still be writing it
        for (const QString& name : kept.mid(1)) plant(name, 3600);
        ASSERT_TRUE(folder.mkdir(base + ".Fold00"));
        ASSERT_TRUE(QFile::link(folder.filePath(kept[1]), folder.filePath(base + ".Link00")));

        ASSERT_TRUE(c.replace(path));
        EXPECT_EQ(ReadBytes(path), "new");
        EXPECT_FALSE(folder.exists(base + ".Ab12Cd"));
        EXPECT_FALSE(folder.exists(base + ".zz99ZZ"));
        for (const QString& name : kept + QStringList{base + ".Fold00"})
            EXPECT_TRUE(folder.exists(name)) << name.toStdString();
        EXPECT_TRUE(QFileInfo(folder.filePath(base + ".Link00")).isSymLink());
    }
}
