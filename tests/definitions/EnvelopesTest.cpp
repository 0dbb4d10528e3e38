/*
 * Tests the fixed-size binary records of envelope definitions and the list that loads, renumbers
 * and saves them, together with the editor lock on the definitions file. The Records helper lays
 * definitions end to end with ToRecord, so a test can build the exact bytes a load should see or a
 * save should produce. EnvelopeDefinitions numbers its entries from 1, Count leaves out entry 0,
 * and in every load case here entry 0 is the placeholder. Saves are expected to write a new file
 * that replaces the old one whole, so several tests hold the file open elsewhere, limit the file
 * size or look for leftover temporary files. DefinitionsLock tests check which opens a second
 * workstation is refused while the lock is held, across saves and failed saves.
 */
#include "definitions/Envelopes.h"
#include "support/Probe.h"
#include "support/RefusedLocks.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Every field is set away from a plain default and both custom flags are true, so a round trip
// through a record shows any field that is lost; RetCustom is not set here.
EnvelopeDefinition Sample(const QString& name, const QString& printer = "HP LaserJet") {
    EnvelopeDefinition d;
    d.Name = name;
    d.Printer = printer;
    d.PaperSize = 20;
    d.PaperSizeText = "[020] Envelope #10";
    d.PaperSource = 4;
    d.PaperSourceText = "[004] Manual Feed";
    d.Orientation = 2;
    d.EnvHeight = 4.125f;
    d.EnvWidth = 9.5f;
    d.HorzAdj = -0.25f;
    d.VertAdj = 0.1f;
    d.EnvCustom = true;
    d.RetX = 0.25f;
    d.RetY = 0.3f;
    d.MailX = 4.0f;
    d.MailY = 2.0f;
    d.MailCustom = true;
    return d;
}

QByteArray Records(const std::vector<EnvelopeDefinition>& defs) {
    // The buffer starts zero-filled and each definition is written at i * kRecordSize, so two
    // definitions give 2 * kRecordSize bytes with the second starting at offset kRecordSize.
    QByteArray data(qsizetype(defs.size()) * EnvelopeDefinition::kRecordSize, '\0');
    for (size_t i = 0; i < defs.size(); ++i)
        defs[i].ToRecord(data.data() + i * EnvelopeDefinition::kRecordSize);
    return data;
}

// ASSERT_TRUE inside a void helper returns only from this helper, not from the calling test, so a
// failed write also shows up as later mismatches.
void WriteFile(const QString& path, const QByteArray& data) { ASSERT_TRUE(WriteBytes(path, data)); }
QByteArray ReadFile(const QString& path) { return ReadBytes(path); }

} // namespace

TEST(Envelopes, FileLengthDecidesTheEntries) {
    const QByteArray three = Records({Sample("A"), Sample("B"), Sample("C")});
    const struct {
        const char* what;
        std::optional<QByteArray> content; // nothing = no file
        int entries;
    } cases[] = {
        {"missing file", std::nullopt, 0},
        {"empty file", QByteArray(), 0},
        {"three records", three, 3},
        {"three records and a partial one", three + QByteArray(100, 'x'), 3},
        {"only a partial record", QByteArray(393, ' '), 0},
    };
    // A trailing partial record is ignored: three records plus 100 bytes still give 3 entries, and
    // 393 bytes on their own give none.
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Envelope.def";
        if (c.content) WriteFile(path, *c.content);
        EnvelopeDefinitions list;
        // The stale entry must be gone after every load, even when the file is missing, so
        // LoadDefinitions replaces the list's contents rather than adding to them.
        list.Append(Sample("stale"));
        list.LoadDefinitions(path);
        EXPECT_EQ(list.Count(), c.entries) << c.what;
        EXPECT_EQ(list.Entry(0), EnvelopeDefinitions::Placeholder()) << c.what;
        if (c.entries == 3) {
            EXPECT_EQ(list.Entry(3).Name, "C");
        }
    }
    // The placeholder carries its own size, height 6 and width 9, which the last test also expects
    // to be usable geometry.
    EXPECT_EQ(EnvelopeDefinitions::Placeholder().EnvHeight, 6.0f);
    EXPECT_EQ(EnvelopeDefinitions::Placeholder().EnvWidth, 9.0f);
}

TEST(Envelopes, AHugeFileIsReadNoFurtherThanTheLargestList) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Envelope.def";
    WriteFile(path, Records({Sample("A")}));
    QFile file(path);
    // qint64(4) << 30 is 4 × 2^30 bytes, far more than kMaxDefinitions records. The zero bytes
    // after the first record still count as entries, so Count reaching exactly kMaxDefinitions
    // shows the loader stops there instead of reading the whole length.
    ASSERT_TRUE(file.resize(qint64(4) << 30)) << "a sparse 4 GB file";
    EnvelopeDefinitions list;
    list.LoadDefinitions(path);
    EXPECT_EQ(list.Count(), kMaxDefinitions);
    EXPECT_EQ(list.Entry(1).Name, "A");
}

TEST(Envelopes, HandBuiltRecordReadFieldByFieldAndWrittenBackByteIdentical) {
    // The record starts as spaces, like a saved one, and each field goes to its byte offset: text
    // at 0 (30 bytes), 30 (220), 252 (70) and 324 (30); 16-bit little-endian integers at 250, 322
    // and 354, and flags at 372, 382 and 392; 32-bit little-endian floats from 356 on.
    QByteArray rec(EnvelopeDefinition::kRecordSize, ' ');
    char* r = rec.data();
    const auto text = [&](int at, const char* s) { std::memcpy(r + at, s, std::strlen(s)); };
    const auto i16 = [&](int at, qint16 v) { qToLittleEndian<qint16>(v, r + at); };
    // The float's bits are copied with memcpy rather than converted, so the exact bit pattern is
    // stored little-endian.
    const auto f32 = [&](int at, float v) {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        qToLittleEndian<quint32>(bits, r + at);
    };
    text(0, "COM-10");
    text(30, "[Windows Default Printer]");
    i16(250, 20);
    text(252, "[020] Envelope #10");
    i16(322, 15);
    text(324, "[015] Automatically Select");
    i16(354, 2);
    f32(356, 4.125f);
    f32(360, 9.5f);
    f32(364, -0.0625f);
    f32(368, 0.125f);
    // Flags take 16 bits: -1 reads as true and 0 as false, as EnvCustom and RetCustom show below.
    i16(372, -1);
    f32(374, 0.25f);
    f32(378, 0.375f);
    i16(382, 0);
    f32(384, 4.25f);
    f32(388, 2.0f);
    i16(392, -1);

    const EnvelopeDefinition d = EnvelopeDefinition::FromRecord(rec.constData());
    EXPECT_EQ(d.Name, "COM-10");
    EXPECT_EQ(d.Printer, "[Windows Default Printer]");
    EXPECT_EQ(d.PaperSize, 20);
    EXPECT_EQ(d.PaperSizeText, "[020] Envelope #10");
    EXPECT_EQ(d.PaperSource, 15);
    EXPECT_EQ(d.PaperSourceText, "[015] Automatically Select");
    EXPECT_EQ(d.Orientation, 2);
    EXPECT_EQ(d.EnvHeight, 4.125f);
    EXPECT_EQ(d.EnvWidth, 9.5f);
    EXPECT_EQ(d.HorzAdj, -0.0625f);
    EXPECT_EQ(d.VertAdj, 0.125f);
    EXPECT_TRUE(d.EnvCustom);
    EXPECT_EQ(d.RetX, 0.25f);
    EXPECT_EQ(d.RetY, 0.375f);
    EXPECT_FALSE(d.RetCustom);
    EXPECT_EQ(d.MailX, 4.25f);
    EXPECT_EQ(d.MailY, 2.0f);
    EXPECT_TRUE(d.MailCustom);
    EXPECT_EQ(d.Label(), "COM-10 on [Windows Default Printer]");

    // The target is zero-filled, yet the result must equal the space-filled original, so ToRecord
    // pads every text field with spaces itself; the fields sit back to back, so no byte is left
    // unwritten.
    QByteArray back(EnvelopeDefinition::kRecordSize, '\0');
    d.ToRecord(back.data());
    EXPECT_EQ(back, rec);
}

TEST(Envelopes, TextFieldsAreCutPaddedAndCleaned) {
    // A 35-character name is cut to the field's 30 bytes on write and reads back as those 30
    // characters.
    EnvelopeDefinition d = Sample(QString(35, 'N'));
    d.PaperSizeText = QString::fromUtf8("[020] Envelope \u00e9");
    QByteArray rec(EnvelopeDefinition::kRecordSize, '\0');
    d.ToRecord(rec.data());
    EXPECT_EQ(rec.mid(0, 30), QByteArray(30, 'N'));
    // 11 characters plus 209 spaces fill the 220-byte printer field.
    EXPECT_EQ(rec.mid(30, 220), QByteArray("HP LaserJet") + QByteArray(209, ' '));
    // The é is stored as the single byte 0xE9, one byte per character.
    EXPECT_EQ(rec.mid(252, 70).trimmed(), QByteArray("[020] Envelope \xe9"));
    EXPECT_EQ(EnvelopeDefinition::FromRecord(rec.constData()).Name, QString(30, 'N'));

    // NUL characters in the printer field read as spaces.
    std::memcpy(rec.data() + 30, "HP\0Laser\0\0\0", 11);
    EXPECT_EQ(EnvelopeDefinition::FromRecord(rec.constData()).Printer, "HP Laser");
}

TEST(Envelopes, LabelLeavesOutAnEmptyPrinter) {
    // Label trims the name and the printer before joining them with " on ", and a printer of only
    // spaces counts as empty.
    EXPECT_EQ(Sample("  COM-10  ", "  HP  ").Label(), "COM-10 on HP");
    EXPECT_EQ(Sample("COM-10", "   ").Label(), "COM-10");
}

TEST(Envelopes, SaveAfterDeletesRenumbers) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Envelope.def";
    WriteFile(path, Records({Sample("A"), Sample("B"), Sample("C")}));
    EnvelopeDefinitions list;
    list.LoadDefinitions(path);
    // Entry 2 (B) is only marked, so indexes stay as they are until the save; Append therefore
    // returns 4, after the three loaded entries.
    list.Entry(2).MarkDeleted();
    const int added = list.Append(Sample("D", "[Ask Each Time]"));
    EXPECT_EQ(added, 4);
    ASSERT_TRUE(list.SaveDefinitions(path));
    // Only unmarked entries are written, in order, and a reload numbers them from 1 again, so C
    // moves from 3 to 2 and D from 4 to 3.
    EXPECT_EQ(ReadFile(path), Records({Sample("A"), Sample("C"), Sample("D", "[Ask Each Time]")}));
    list.LoadDefinitions(path);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Entry(2).Name, "C");
    EXPECT_EQ(list.Entry(3).Label(), "D on [Ask Each Time]");
}

TEST(Envelopes, DeletingEveryDefinitionLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Envelope.def";
    WriteFile(path, Records({Sample("A"), Sample("B")}));
    EnvelopeDefinitions list;
    list.LoadDefinitions(path);
    list.Entry(1).MarkDeleted();
    list.Entry(2).MarkDeleted();
    // With every entry marked, the plain save removes the file instead of writing an empty one;
    // the locked save in a later test keeps a 0-byte file instead.
    EXPECT_TRUE(list.SaveDefinitions(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(list.SaveDefinitions(path)) << "nothing to delete is fine too";
}

TEST(Envelopes, SaveWhileAnotherWorkstationReadsReplacesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Envelope.def";
    const QByteArray old = Records({Sample("A"), Sample("B"), Sample("C")});
    WriteFile(path, old);
    // The holder keeps its handle open until the test ends, so the save runs while the file is
    // open for reading elsewhere.
    ProbeHolder reader(path, "R", "none");
    ASSERT_EQ(reader.outcome(), "opened");
    EnvelopeDefinitions list;
    list.LoadDefinitions(path);
    list.Entry(1).MarkDeleted();
    ASSERT_TRUE(list.SaveDefinitions(path));
    // Entry 1 (A) was deleted, so the replacement holds B and C.
    EXPECT_EQ(ReadFile(path), Records({Sample("B"), Sample("C")}));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList{"Envelope.def"})
        << "no temporary file left";
}

TEST(Envelopes, FailedSaveKeepsTheOldFile) {
    QTemporaryDir dir;
    EnvelopeDefinitions list;
    list.Append(Sample("A"));
    EXPECT_FALSE(list.SaveDefinitions(dir.path() + "/missing-folder/Envelope.def"));

    // The disk fills up while the new file is written: the old file stays,
    // not a part of the new one.
    const QString path = dir.path() + "/Envelope.def";
    const QByteArray old = Records({Sample("A"), Sample("B")});
    WriteFile(path, old);
    list.LoadDefinitions(path);
    list.Entry(1).Name = "A2";
    list.Append(Sample("C"));
    {
        // The limit allows the old two records plus half a record, while the new list (A2, B, C)
        // needs three, so writing stops halfway through the third. The limit ends with the block,
        // so the later save has room.
        FileSizeLimit full(old.size() + EnvelopeDefinition::kRecordSize / 2);
        EXPECT_FALSE(list.SaveDefinitions(path));
    }
    // The old bytes are intact and no other file is left, so the failed save wrote elsewhere and
    // removed its partial file.
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList{"Envelope.def"})
        << "no temporary file left";
    ASSERT_TRUE(list.SaveDefinitions(path)) << "room again";
    // The failed attempt left the list as it was, so the retry writes A2, B and C.
    EXPECT_EQ(ReadFile(path).size(), 3 * EnvelopeDefinition::kRecordSize);
}

TEST(Envelopes, LockedSaveThatRunsOutOfDiskKeepsTheOldFileAndTheLock) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Envelope.def";
    const QByteArray old = Records({Sample("A")});
    WriteFile(path, old);
    EnvelopeDefinitions list;
    list.LoadDefinitions(path);
    list.Append(Sample("B"));
    DefinitionsLock lock;
    ASSERT_EQ(lock.AcquireDefinitionsLock(path), platform::OpenResult::Opened);
    {
        // kRecordSize + 10 bytes hold the old single record but not the two records A and B.
        const FileSizeLimit fullDisk(EnvelopeDefinition::kRecordSize + 10);
        EXPECT_FALSE(lock.SaveDefinitions(list, path));
    }
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Envelope.def"});
    // ProbeOpen reports its outcome as text; "violation" for a read-write open means the lock is
    // still held after the failed save.
    EXPECT_EQ(ProbeOpen(path, "RW", "write"), "violation") << "a failed save keeps the lock";
}

TEST(Envelopes, EditorLockRefusesASecondWorkstationThatCanStillLoad) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Envelope.def";
    WriteFile(path, Records({Sample("A"), Sample("B")}));
    DefinitionsLock lock;
    ASSERT_EQ(lock.AcquireDefinitionsLock(path), platform::OpenResult::Opened);
    // The second workstation: the editor lock is refused, loading still works.
    EXPECT_EQ(ProbeOpen(path, "RW", "write"), "violation");
    EXPECT_EQ(ProbeOpen(path, "R", "none"), "opened");
    DefinitionsLock second;
    // A second DefinitionsLock is refused just like the probe, while LoadDefinitions below still
    // reads both records.
    EXPECT_EQ(second.AcquireDefinitionsLock(path), platform::OpenResult::SharingViolation);
    EnvelopeDefinitions list;
    list.LoadDefinitions(path);
    EXPECT_EQ(list.Count(), 2);
    lock.ReleaseDefinitionsLock();
    // Releasing the lock lets a read-write open through again.
    EXPECT_EQ(ProbeOpen(path, "RW", "write"), "opened");
}

TEST(Envelopes, EditorLockHoldsAcrossItsOwnSaves) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Envelope.def";
    WriteFile(path, Records({Sample("A")}));
    // This gives mode 0660, read and write for owner and group and nothing for others; the check
    // after the saves expects the same bits.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    DefinitionsLock lock;
    ASSERT_EQ(lock.AcquireDefinitionsLock(path), platform::OpenResult::Opened);
    EnvelopeDefinitions list;
    list.LoadDefinitions(path);
    list.Append(Sample("B"));
    // Two saves show that the lock still refuses a second editor after each replacement file, not
    // just after the first.
    for (int save = 1; save <= 2; ++save) {
        ASSERT_TRUE(lock.SaveDefinitions(list, path)) << save;
        EXPECT_EQ(ProbeOpen(path, "RW", "write"), "violation") << "a second editor after save " << save;
        EXPECT_EQ(ProbeOpen(path, "R", "none"), "opened") << save;
    }
    EXPECT_EQ(ReadFile(path), Records({Sample("A"), Sample("B")}));
    // The mask picks group read, group write and other read, and only the first two may be set.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther),
              QFile::ReadGroup | QFile::WriteGroup)
        << "the new file keeps the old one's permission bits";

    // With no definition left the file stays, empty, so the lock still holds.
    list.Entry(1).MarkDeleted();
    list.Entry(2).MarkDeleted();
    // Unlike the plain save, which deletes the file when nothing is left, the locked save is
    // expected to leave a 0-byte file.
    ASSERT_TRUE(lock.SaveDefinitions(list, path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(ProbeOpen(path, "RW", "write"), "violation");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Envelope.def"})
        << "no temporary file left";

    lock.ReleaseDefinitionsLock();
    EXPECT_EQ(ProbeOpen(path, "RW", "write"), "opened");
    // Once the lock is released, its SaveDefinitions returns false instead of writing.
    EXPECT_FALSE(lock.SaveDefinitions(list, path)) << "saving needs the lock";
}

// Both ways of saving replace the file with a new one, which takes the old
// file's group and permission bits: the office's shared group keeps its
// access (needs root to give the file a group the test user is not in).
TEST(Envelopes, SavesKeepTheGroupAndPermissions) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to change the file's group";
    const struct {
        const char* what;
        // Each case saves in one of the two ways: the list's own save, or a fresh lock that is
        // acquired and used inside the lambda and destroyed when it returns.
        std::function<bool(const EnvelopeDefinitions&, const QString&)> save;
    } cases[] = {
        {"save",
         [](const EnvelopeDefinitions& list, const QString& path) { return list.SaveDefinitions(path); }},
        {"save under the editor lock",
         [](const EnvelopeDefinitions& list, const QString& path) {
             DefinitionsLock lock;
             return lock.AcquireDefinitionsLock(path) == platform::OpenResult::Opened &&
                    lock.SaveDefinitions(list, path);
         }},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Envelope.def";
        const QByteArray name = QFile::encodeName(path);
        WriteFile(path, Records({Sample("A")}));
        // uid_t(-1) leaves the owner unchanged, so only the group is set.
        ASSERT_EQ(chown(name.constData(), uid_t(-1), gid_t(12345)), 0);
        ASSERT_EQ(chmod(name.constData(), 0664), 0);
        EnvelopeDefinitions list;
        list.LoadDefinitions(path);
        list.Append(Sample("B"));
        ASSERT_TRUE(c.save(list, path)) << c.what;
        ASSERT_EQ(ReadFile(path), Records({Sample("A"), Sample("B")})) << c.what;
        struct stat st {};
        ASSERT_EQ(stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_gid, gid_t(12345)) << c.what;
        // Masking with 07777 compares the permission bits, setuid, setgid and sticky included, but
        // not the file type bits.
        EXPECT_EQ(st.st_mode & 07777, 0664u) << c.what;
    }
}

TEST(Envelopes, LoadWhereTheFolderRefusesLocks) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Envelope.def";
    WriteFile(path, Records({Sample("A"), Sample("B")}));
    // While refused is in scope, loading must still return both records, so reading cannot depend
    // on getting a lock.
    const RefusedLocks refused;
    EnvelopeDefinitions list;
    list.LoadDefinitions(path);
    EXPECT_EQ(list.Count(), 2);
}

TEST(Envelopes, EditorLockCreatesAMissingFileEmpty) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Envelope.def";
    DefinitionsLock lock;
    // Acquiring the lock on a missing path creates the file 0 bytes long, so there is a file to
    // hold.
    ASSERT_EQ(lock.AcquireDefinitionsLock(path), platform::OpenResult::Opened);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// Values read from a damaged or hand-edited file that no preview or page can
// be made of.
TEST(Envelopes, SizesAndPositionsOutOfRangeMakeTheDefinitionUnusable) {
    // From the cases: a width of 100 is usable and 101 is not; zero, negative, NaN, infinite,
    // denormal and 1e-30 values are refused, while a negative adjustment is allowed.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float denormal = std::numeric_limits<float>::denorm_min();
    const struct {
        const char* what;
        float EnvelopeDefinition::*field;
        float value;
        bool usable;
    } cases[] = {
        {"width 9.5", &EnvelopeDefinition::EnvWidth, 9.5f, true},
        {"width 100", &EnvelopeDefinition::EnvWidth, 100.0f, true},
        {"width 0", &EnvelopeDefinition::EnvWidth, 0.0f, false},
        {"width NaN", &EnvelopeDefinition::EnvWidth, nan, false},
        {"width infinite", &EnvelopeDefinition::EnvWidth, inf, false},
        {"width negative", &EnvelopeDefinition::EnvWidth, -9.5f, false},
        {"width denormal", &EnvelopeDefinition::EnvWidth, denormal, false},
        {"width tiny", &EnvelopeDefinition::EnvWidth, 1e-30f, false},
        {"width 101", &EnvelopeDefinition::EnvWidth, 101.0f, false},
        {"height NaN", &EnvelopeDefinition::EnvHeight, nan, false},
        {"height -infinite", &EnvelopeDefinition::EnvHeight, -inf, false},
        {"negative adjustment", &EnvelopeDefinition::HorzAdj, -0.5f, true},
        {"adjustment NaN", &EnvelopeDefinition::VertAdj, nan, false},
        {"return X infinite", &EnvelopeDefinition::RetX, inf, false},
        {"mailing Y 1e30", &EnvelopeDefinition::MailY, 1e30f, false},
    };
    for (const auto& c : cases) {
        EnvelopeDefinition d = Sample("COM-10");
        // A pointer to member lets one case table change a different float field per case; the
        // value then goes through a file and a load, so the check runs on values as read from
        // disk.
        d.*c.field = c.value;
        QTemporaryDir dir;
        const QString path = dir.path() + "/Envelope.def";
        WriteFile(path, Records({d}));
        EnvelopeDefinitions list;
        list.LoadDefinitions(path);
        ASSERT_EQ(list.Count(), 1) << c.what;
        EXPECT_EQ(list.Entry(1).HasUsableGeometry(), c.usable) << c.what;
    }
    EXPECT_TRUE(EnvelopeDefinitions::Placeholder().HasUsableGeometry());
}
