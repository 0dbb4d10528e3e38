// The address store over a real file in a temporary database folder, with
// its reactions recorded; what the screens show for them is tested in
// DatabasePromptsTest.
#include "database/Database.h"
#include "app/DataFiles.h"
#include "database/Categories.h"
#include "support/FakeStoreReactions.h"
#include "support/Probe.h"
#include "support/RefusedLocks.h"
#include "support/TestFiles.h"
#include "support/TestMounts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <deque>
#include <map>
#include <optional>
#include <random>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder as the data folder, with Envelope.dat in it as the
// database. The store, guard and reactions are shared within one test.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The store was built with `files` and follows its folder. The read-only test relies on
        // this when it changes the folder after construction.
        files.SetFolder(dir.path());
    }
    QString path() const { return dir.path() + "/Envelope.dat"; }
    void Write(const QByteArray& data) { ASSERT_TRUE(WriteBytes(path(), data)); }
    QByteArray Read() const { return ReadBytes(path()); }
    // The address starts with the name, so a record can be checked as whole by comparing its two
    // fields. The concurrent-append test does this.
    static AddressRecord Rec(const QString& name, const QString& cats = "*") {
        return AddressRecord::FromFields(name, name + "\r\n1 Main St\r\nAnytown, ST 12345", "12345", "",
                                         cats);
    }
    // A record whose Display Name begins with 0x00 but goes on with other bytes.
    static AddressRecord BeginsDeleted(const QString& name) {
        AddressRecord r = Rec("?" + name);
        r.bytes[0] = '\0';
        return r;
    }
    // Concatenates raw kSize blocks, so n records give n * 322 bytes (kSize is 322, as the offsets
    // below show).
    static QByteArray Bytes(const std::vector<AddressRecord>& records) {
        QByteArray data;
        for (const auto& r : records) data.append(r.bytes.data(), AddressRecord::kSize);
        return data;
    }
    // Compacts, answering the question asked while the file is shared from
    // `answers` (nothing left: give up) and counting it in `sharedAsked`.
    CompactionResult Compact(std::deque<bool> answers = {}) {
        return store.CompactDatabase([&] {
            ++sharedAsked;
            if (answers.empty()) return false;
            const bool retry = answers.front();
            answers.pop_front();
            return retry;
        });
    }
    QTemporaryDir dir;
    DataFiles files;
    FakeStoreReactions reactions;
    AddressStore store{files, reactions};
    // WriteRecord and WriteRecordChecked by record number need this guard open on the same store.
    DatabaseGuard guard; // the database screen's
    int sharedAsked = 0;
};

// Records both sides of every conflict it is shown and returns the same choice each time.
class ScriptedChooser : public ConflictChooser {
public:
    explicit ScriptedChooser(Choice c) : choice(c) {}
    Choice Choose(const AddressRecord& m, const AddressRecord& o) override {
        mine.push_back(m);
        other.push_back(o);
        return choice;
    }
    Choice choice;
    std::vector<AddressRecord> mine, other;
};

} // namespace

// Fields at fixed byte offsets, space padded: name 0–49, address 50–249, barcode 250–261, tagline
// 262–311, categories 312–321, for 322 bytes in all.
TEST_F(DatabaseTest, RecordLayoutAtByteLevel) {
    QByteArray rec(AddressRecord::kSize, ' ');
    const auto put = [&](int at, const QByteArray& s) { rec.replace(at, s.size(), s); };
    put(0, "Doe, Jane");
    put(50, "Jane Doe\r\n2 Oak Ave\r\nSpringfield, IL 62704");
    put(250, "62704-1234");
    // The single byte 0xE9 loads as U+00E9, one character per byte.
    put(262, "Caf\xe9 customer");
    put(312, "*AB");
    Write(rec + rec);
    // Two copies of the record load as three entries, because entry 0 is the blank-lines entry;
    // [2] is the second copy.
    ASSERT_TRUE(store.LoadAllRecords());
    ASSERT_EQ(store.LoadedRecords().size(), 3u);
    const AddressRecord& r = store.LoadedRecords()[2];
    EXPECT_EQ(r.DisplayName(), "Doe, Jane");
    EXPECT_EQ(r.FullAddress(), "Jane Doe\r\n2 Oak Ave\r\nSpringfield, IL 62704");
    EXPECT_EQ(r.PostnetBarcode(), "62704-1234");
    EXPECT_EQ(r.EnvelopeTagline(), QString::fromUtf8("Caf\u00e9 customer"));
    EXPECT_EQ(r.Categories(), "*AB");
    // FullWidth keeps the padding: "*AB" plus seven spaces fills the 10-byte field.
    EXPECT_EQ(r.FullWidth(RecordField::Categories), "*AB       ");
    // Rebuilding from the read fields gives the same bytes, padding included.
    EXPECT_EQ(AddressRecord::FromFields(r.DisplayName(), r.FullAddress(), r.PostnetBarcode(),
                                        r.EnvelopeTagline(), r.Categories())
                  .bytes,
              r.bytes);

    // Too-long values are cut to their field widths: the 60-character name to 50, the 15-digit
    // barcode to 12 and the 13-character categories to 10. An empty tagline is all spaces.
    const AddressRecord cut =
        AddressRecord::FromFields(QString(60, 'N'), "", "123456789012345", "", "*ABCDEFGHIJKL");
    EXPECT_EQ(cut.DisplayName(), QString(50, 'N'));
    EXPECT_EQ(cut.PostnetBarcode(), "123456789012");
    EXPECT_EQ(cut.Categories(), "*ABCDEFGHI");
    EXPECT_EQ(QByteArray(cut.bytes.data() + 262, 50), QByteArray(50, ' '));
}

// Entries are the whole records plus the blank-lines entry at index 0. A trailing partial record
// is not counted: one record plus a stray byte gives 2, and two records plus 100 bytes give 3.
TEST_F(DatabaseTest, LoadingFilesOfEveryShape) {
    const struct {
        const char* what;
        std::optional<QByteArray> content;
        size_t entries;
    } cases[] = {
        {"missing", std::nullopt, 1},
        {"empty", QByteArray(), 1},
        {"one record and a stray byte", Bytes({Rec("A")}) + "x", 2},
        {"not a multiple of 322", Bytes({Rec("A"), Rec("B")}) + QByteArray(100, 'z'), 3},
    };
    for (const auto& c : cases) {
        QFile::remove(path());
        if (c.content) Write(*c.content);
        ASSERT_TRUE(store.LoadAllRecords()) << c.what;
        EXPECT_EQ(store.LoadedRecords().size(), c.entries) << c.what;
        EXPECT_EQ(store.LoadedRecords()[0], AddressRecord::BlankLines()) << c.what;
        // Loading a missing file leaves an (empty) file behind.
        EXPECT_TRUE(QFile::exists(path())) << "the open creates a missing file";
    }
    const AddressRecord blank = AddressRecord::BlankLines();
    EXPECT_EQ(blank.DisplayName(), "- BLANK LINES -");
    // Three rules of 30 underscores, separated by empty lines.
    EXPECT_EQ(blank.FullAddress(),
              QString(30, '_') + "\r\n\r\n" + QString(30, '_') + "\r\n\r\n" + QString(30, '_'));
    EXPECT_EQ(blank.Categories(), "*");
}

// Byte 5 is in the name's padding after "Acme ". The name then reads back as "Acme", a space and a
// NUL; the NUL stops the trailing padding from being trimmed. Byte 0 is still 'A', so the record
// is not deleted.
TEST_F(DatabaseTest, NulBytesInTextFieldsLoadWithoutHarm) {
    QByteArray rec = Bytes({Rec("Acme")});
    rec[5] = '\0';
    rec[60] = '\0';
    Write(rec);
    ASSERT_TRUE(store.LoadAllRecords());
    EXPECT_EQ(store.LoadedRecords()[1].DisplayName(), QString("Acme") + QChar(' ') + QChar(0));
    EXPECT_FALSE(store.LoadedRecords()[1].IsDeleted());
}

TEST_F(DatabaseTest, AppendOverwritesAPartialRecord) {
    // 323 bytes on disk: the append lands on the record boundary at 322, overwrites the stray byte
    // and returns record number 2.
    Write(Bytes({Rec("A")}) + "x");
    EXPECT_EQ(store.AppendRecord("B", "B addr", "12345", "", "*"), 2);
    const QByteArray data = Read();
    EXPECT_EQ(data.size(), 2 * AddressRecord::kSize);
    EXPECT_EQ(data.mid(322, 322), Bytes({AddressRecord::FromFields("B", "B addr", "12345", "", "*")}));
}

// With two records, writing number 5 fills slots 3 and 4 with deleted records. A deleted record's
// name is one NUL followed by 49 spaces.
TEST_F(DatabaseTest, WritingPastTheEndFillsWithDeletedRecords) {
    Write(Bytes({Rec("A"), Rec("B")}));
    ASSERT_TRUE(guard.Open(store));
    ASSERT_TRUE(store.WriteRecord(guard, 5, Rec("E")));
    EXPECT_EQ(Read(),
              Bytes({Rec("A"), Rec("B"), AddressRecord::Deleted(), AddressRecord::Deleted(), Rec("E")}));
    ASSERT_TRUE(store.LoadAllRecords());
    EXPECT_TRUE(store.LoadedRecords()[3].IsDeleted());
    EXPECT_FALSE(store.LoadedRecords()[5].IsDeleted());
    EXPECT_EQ(QByteArray(AddressRecord::Deleted().bytes.data(), 50),
              QByteArray(1, '\0') + QByteArray(49, ' '));
}

// Record numbers start at 1, so 6 is F. Number 7 is past the end: the read succeeds, yields a
// default record and reports no failed step.
TEST_F(DatabaseTest, ReadingPastTheEndGivesABlankRecord) {
    Write(Bytes({Rec("A"), Rec("B"), Rec("C"), Rec("D"), Rec("E"), Rec("F")}));
    AddressRecord r = Rec("junk");
    ASSERT_TRUE(store.ReadRecord(7, r));
    EXPECT_EQ(r, AddressRecord());
    EXPECT_FALSE(r.IsDeleted());
    EXPECT_TRUE(reactions.failedSteps.empty());
    ASSERT_TRUE(store.ReadRecord(6, r));
    EXPECT_EQ(r, Rec("F"));
}

// The loaded table stays in step with what this store writes; what other
// workstations add meanwhile comes with the next load.
TEST_F(DatabaseTest, TheLoadedTableTakesTheStoresAppendsAndWrites) {
    // Appends before any load reach only the file; the loaded table still holds just the
    // blank-lines entry.
    Write(Bytes({Rec("A")}));
    EXPECT_EQ(store.AppendRecord(Rec("B")), 2);
    EXPECT_EQ(store.LoadedRecords().size(), 1u) << "not loaded: left to the next load";

    ASSERT_TRUE(store.LoadAllRecords());
    EXPECT_EQ(store.AppendRecord(Rec("C")), 3);
    FakeStoreReactions otherReactions;
    AddressStore otherWorkstation{files, otherReactions};
    // Another store on the same folder appends D as record 4, which this store's table never sees.
    EXPECT_EQ(otherWorkstation.AppendRecord(Rec("D")), 4);
    // E is number 5, so the table fills the unseen slot 4 with a deleted record. Writing 7 later
    // fills slot 6 the same way, in the file and in the table.
    EXPECT_EQ(store.AppendRecord(Rec("E")), 5);
    ASSERT_TRUE(guard.Open(store));
    ASSERT_TRUE(store.WriteRecord(guard, 1, Rec("A2")));
    ASSERT_TRUE(store.WriteRecord(guard, 7, Rec("G")));
    EXPECT_EQ(
        store.LoadedRecords(),
        (std::vector<AddressRecord>{AddressRecord::BlankLines(), Rec("A2"), Rec("B"), Rec("C"),
                                    AddressRecord::Deleted(), Rec("E"), AddressRecord::Deleted(), Rec("G")}))
        << "another workstation's record stands deleted until the next load";
    ASSERT_TRUE(store.LoadAllRecords());
    EXPECT_EQ(store.LoadedRecords()[4], Rec("D"));
    guard.Close();

    // The file then holds A2, B, C, D, E, a deleted record and G. Compaction keeps six of them, so
    // H becomes number 7 and the loaded table is reset.
    ASSERT_EQ(Compact().outcome, CompactionResult::Compacted);
    EXPECT_EQ(store.AppendRecord(Rec("H")), 7);
    EXPECT_EQ(store.LoadedRecords().size(), 1u) << "compaction renumbered the records: left to the next load";
}

TEST_F(DatabaseTest, DeletingKeepsTheFileLength) {
    Write(Bytes({Rec("A"), Rec("B"), Rec("C")}));
    ASSERT_TRUE(guard.Open(store));
    ASSERT_TRUE(store.WriteRecord(guard, 2, AddressRecord::Deleted()));
    EXPECT_EQ(Read(), Bytes({Rec("A"), AddressRecord::Deleted(), Rec("C")}));
}

// Writing by record number without the database screen's guard lets a
// compaction elsewhere renumber the records in between: the write then lands
// on another client's record. Such a call does not compile, and a guard that
// is closed or open on another folder's file writes nothing.
template <class Store>
concept WritesWithoutAGuard = requires(Store& s, const AddressRecord& r, ConflictChooser& c) {
    s.WriteRecord(2, r);
}
|| requires(Store& s, const AddressRecord& r, ConflictChooser& c) { s.WriteRecordChecked(2, r, r, c); };
// Proves at compile time that AddressStore has no write by record number that takes no guard.
static_assert(!WritesWithoutAGuard<AddressStore>);

// Two wrong guards are tried: one never opened, and one opened on a store over another folder.
// Both refuse plain and checked writes and leave the file byte for byte.
TEST_F(DatabaseTest, WritesByNumberNeedTheScreensGuard) {
    const QByteArray old = Bytes({Rec("A"), Rec("B")});
    Write(old);
    ASSERT_TRUE(store.LoadAllRecords());
    QTemporaryDir elsewhere;
    DataFiles elsewhereFiles;
    elsewhereFiles.SetFolder(elsewhere.path());
    AddressStore otherStore{elsewhereFiles, reactions};
    DatabaseGuard otherFolder;
    ASSERT_TRUE(otherFolder.Open(otherStore));
    ScriptedChooser chooser(ConflictChooser::KeepMine);
    for (const DatabaseGuard* wrong : {&guard, &otherFolder}) {
        EXPECT_FALSE(store.WriteRecord(*wrong, 2, Rec("X")));
        EXPECT_EQ(store.WriteRecordChecked(*wrong, 2, Rec("B"), Rec("X"), chooser), WriteOutcome::Cancelled);
        EXPECT_EQ(Read(), old);
    }
    ASSERT_TRUE(guard.Open(store));
    EXPECT_TRUE(store.WriteRecord(guard, 2, Rec("X")));
    EXPECT_EQ(Read(), Bytes({Rec("A"), Rec("X")}));
    guard.Close();
    EXPECT_FALSE(store.WriteRecord(guard, 1, Rec("Y"))) << "a guard closed again";
    EXPECT_EQ(Read(), Bytes({Rec("A"), Rec("X")}));
}

// IsDeleted needs the whole deleted name; StartsDeleted looks only at the first byte. A default
// record is neither.
TEST_F(DatabaseTest, DeletedRecordDetection) {
    AddressRecord r = AddressRecord::Deleted();
    EXPECT_TRUE(r.IsDeleted());
    EXPECT_TRUE(r.StartsDeleted());
    r.bytes[3] = 'x'; // begins with 0x00 but holds more
    EXPECT_FALSE(r.IsDeleted());
    EXPECT_TRUE(r.StartsDeleted());
    EXPECT_FALSE(AddressRecord().IsDeleted());
}

// The third argument makes the comparison ignore letter case; a different categories field is
// still a difference.
TEST_F(DatabaseTest, SameRecordComparesEveryField) {
    const AddressRecord a = Rec("Acme");
    AddressRecord b = a;
    EXPECT_TRUE(SameRecord(a, b, false));
    b.SetField(RecordField::Categories, "*A");
    EXPECT_FALSE(SameRecord(a, b, false));
    const AddressRecord lower =
        AddressRecord::FromFields("acme", a.FullAddress().toLower(), "12345", "", "*");
    EXPECT_FALSE(SameRecord(a, lower, false));
    EXPECT_TRUE(SameRecord(a, lower, true));
}

TEST_F(DatabaseTest, AFailedStepIsRetriedUntilTheReactionsGiveUp) {
    // A directory named Envelope.dat makes every open of the file fail until it is removed.
    QDir().mkpath(path()); // a folder where the file should be: every open fails
    // Two Retry answers. The hook removes the directory after the second failure, so the third
    // attempt appends record 1.
    reactions.retries = {true, true};
    reactions.onFailedStep = [&] {
        if (reactions.failedSteps.size() == 2) QDir().rmdir(path()); // the user fixes it, then Retry
    };
    EXPECT_EQ(store.AppendRecord("A", "addr", "", "", "*"), 1);
    ASSERT_EQ(reactions.failedSteps.size(), 2u);
    EXPECT_EQ(reactions.failedSteps[0].errorNumber, 57);
    EXPECT_FALSE(reactions.failedSteps[0].description.isEmpty());
    EXPECT_EQ(reactions.failedSteps[0].path, path());
    EXPECT_EQ(Read(), Bytes({AddressRecord::FromFields("A", "addr", "", "", "*")}));

    // With no Retry answers left, the load gives up after one failed step and the loaded table
    // keeps only the blank-lines entry.
    QFile::remove(path());
    QDir().mkpath(path());
    reactions.onFailedStep = nullptr;
    reactions.failedSteps.clear();
    EXPECT_FALSE(store.LoadAllRecords()) << "given up";
    EXPECT_EQ(reactions.failedSteps.size(), 1u);
    EXPECT_EQ(store.LoadedRecords().size(), 1u);
}

// A checked write compares the file's record with `before`. If they match, mine is written without
// asking. If they differ, the chooser is shown mine and the file's version. KeepMine writes mine;
// KeepOther leaves theirs in the file and puts it in the loaded table.
TEST_F(DatabaseTest, CompareBeforeWrite) {
    Write(Bytes({Rec("A"), Rec("B")}));
    ASSERT_TRUE(store.LoadAllRecords());
    ASSERT_TRUE(guard.Open(store));
    const AddressRecord before = store.LoadedRecords()[2];
    AddressRecord mine = before;
    mine.SetField(RecordField::EnvelopeTagline, "mine");

    // Nobody else changed it: written without a question.
    ScriptedChooser never(ConflictChooser::KeepMine);
    EXPECT_EQ(store.WriteRecordChecked(guard, 2, before, mine, never), WriteOutcome::Written);
    EXPECT_TRUE(never.mine.empty());
    EXPECT_EQ(reactions.conflicts, 0);
    EXPECT_EQ(Read().mid(322), Bytes({mine}));
    EXPECT_EQ(store.LoadedRecords()[2], mine) << "the loaded table takes what was written";

    // Another workstation changed it meanwhile: its own tagline, or only the
    // letter case of the address (a USPS check there put it in capitals).
    AddressRecord theirs = before;
    theirs.SetField(RecordField::EnvelopeTagline, "theirs");
    AddressRecord capitals = before;
    // A change only in letter case still counts as a conflict, so this comparison is case
    // sensitive.
    capitals.SetField(RecordField::FullAddress, before.FullAddress().toUpper());
    const struct {
        const char* what;
        AddressRecord theirs;
        ConflictChooser::Choice choice;
        WriteOutcome outcome;
        AddressRecord inFile;
        AddressRecord loaded;
    } cases[] = {
        {"tagline, keep mine", theirs, ConflictChooser::KeepMine, WriteOutcome::Written, mine, mine},
        {"tagline, keep theirs", theirs, ConflictChooser::KeepOther, WriteOutcome::KeptOther, theirs, theirs},
        {"capitals, keep theirs", capitals, ConflictChooser::KeepOther, WriteOutcome::KeptOther, capitals,
         capitals}};
    for (const auto& c : cases) {
        Write(Bytes({Rec("A"), c.theirs}));
        // The earlier case changed loaded entry 2, so it is reset, letting every case start from
        // `before`.
        store.PutLoadedRecord(2, before);
        const int conflicts = reactions.conflicts;
        ScriptedChooser chooser(c.choice);
        EXPECT_EQ(store.WriteRecordChecked(guard, 2, before, mine, chooser), c.outcome) << c.what;
        ASSERT_EQ(chooser.mine.size(), 1u) << c.what;
        EXPECT_EQ(chooser.mine[0], mine);
        EXPECT_EQ(chooser.other[0], c.theirs);
        EXPECT_EQ(reactions.conflicts, conflicts + 1) << c.what;
        EXPECT_EQ(Read().mid(322), Bytes({c.inFile})) << c.what;
        EXPECT_EQ(store.LoadedRecords()[2], c.loaded) << c.what;
    }
}

TEST_F(DatabaseTest, CompactionDropsDeletedRecordsAndGivesTheSizes) {
    std::vector<AddressRecord> records;
    // Records 1, 4 and 7 (i % 3 == 1) and 9 are deleted, leaving six. That gives 10 * 322 = 3220
    // bytes before and 6 * 322 = 1932 after.
    for (int i = 0; i < 10; ++i)
        records.push_back(i % 3 == 1 || i == 9 ? AddressRecord::Deleted() : Rec(QString("R%1").arg(i)));
    std::vector<AddressRecord> kept;
    for (const auto& r : records)
        if (!r.StartsDeleted()) kept.push_back(r);
    ASSERT_EQ(kept.size(), 6u);
    Write(Bytes(records));
    store.LoadAllRecords();
    const CompactionResult result = Compact();
    EXPECT_EQ(result.outcome, CompactionResult::Compacted);
    EXPECT_EQ(result.originalBytes, 3220);
    EXPECT_EQ(result.compactedBytes, 1932);
    EXPECT_EQ(Read(), Bytes(kept));
    // The loaded table is reset to the blank-lines entry after compacting.
    EXPECT_EQ(store.LoadedRecords().size(), 1u);
    // No other handle is open on the file, so no question is asked.
    EXPECT_EQ(sharedAsked, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Envelope.dat"})
        << "no temporary file left";
}

// Two deleted records (644 bytes) compact to an empty file. A missing or empty file is NoDatabase.
// Dropping the record that begins with NUL takes 966 bytes to 644. A file shorter than one record
// comes out unchanged.
TEST_F(DatabaseTest, CompactionEdgeFiles) {
    const struct {
        const char* what;
        std::optional<QByteArray> content;
        QByteArray after;
        CompactionResult::Outcome outcome;
        qint64 originalBytes, compactedBytes;
    } cases[] = {
        {"all deleted", Bytes({AddressRecord::Deleted(), AddressRecord::Deleted()}), QByteArray(),
         CompactionResult::Compacted, 644, 0},
        {"missing", std::nullopt, QByteArray(), CompactionResult::NoDatabase, 0, 0},
        {"empty", QByteArray(), QByteArray(), CompactionResult::NoDatabase, 0, 0},
        {"a name that begins with 0x00", Bytes({Rec("A"), BeginsDeleted("Old"), Rec("C")}),
         Bytes({Rec("A"), Rec("C")}), CompactionResult::Compacted, 966, 644},
        {"less than a record", QByteArray(100, 'x'), QByteArray(100, 'x'), CompactionResult::Compacted, 100,
         100},
    };
    for (const auto& c : cases) {
        QFile::remove(path());
        if (c.content) Write(*c.content);
        const CompactionResult result = Compact();
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.originalBytes, c.originalBytes) << c.what;
        EXPECT_EQ(result.compactedBytes, c.compactedBytes) << c.what;
        EXPECT_EQ(Read(), c.after) << c.what;
    }
    EXPECT_EQ(sharedAsked, 0);
}

TEST_F(DatabaseTest, CompactionOnAFullDiskKeepsTheOldFile) {
    const QByteArray old = Bytes({Rec("A"), AddressRecord::Deleted(), Rec("C"), Rec("D")});
    const QByteArray compacted = Bytes({Rec("A"), Rec("C"), Rec("D")});
    Write(old);
    {
        // The limit is 805 bytes, half a record short of the 966-byte compacted file, so writing
        // it fails part-way. While `full` exists, the limit is in force.
        FileSizeLimit full(compacted.size() - AddressRecord::kSize / 2);
        EXPECT_EQ(Compact().outcome, CompactionResult::Cancelled);
    }
    EXPECT_EQ(Read(), old);
    // The failed write brings the same question as a shared file; with no answer the compaction is
    // cancelled and the old file kept.
    EXPECT_EQ(sharedAsked, 1) << "asked, as while others use the file";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Envelope.dat"})
        << "no temporary file left";
}

TEST_F(DatabaseTest, CompactionWaitsForEveryDatabaseScreen) {
    const QByteArray old = Bytes({Rec("A"), AddressRecord::Deleted(), Rec("C")});
    Write(old);
    // Another workstation's guard handle, and one only reading the file.
    for (const char* access : {"RW", "R"}) {
        ProbeHolder other(path(), access, "none");
        ASSERT_EQ(other.outcome(), "opened");
        sharedAsked = 0;
        EXPECT_EQ(Compact({true}).outcome, CompactionResult::Cancelled) << access;
        EXPECT_EQ(Read(), old) << access;
        EXPECT_EQ(sharedAsked, 2) << "asked again after Retry, " << access;
    }

    // The other screen closes while the question is up; Retry then compacts.
    auto screen = std::make_unique<ProbeHolder>(path(), "RW", "none");
    ASSERT_EQ(screen->outcome(), "opened");
    sharedAsked = 0;
    // The callback drops the other handle before answering Retry, so the retry finds the file free
    // and compacts after one question.
    const CompactionResult result = store.CompactDatabase([&] {
        ++sharedAsked;
        screen.reset();
        return true;
    });
    EXPECT_EQ(result.outcome, CompactionResult::Compacted);
    EXPECT_EQ(sharedAsked, 1);
    EXPECT_EQ(Read(), Bytes({Rec("A"), Rec("C")}));
}

// The guard's own handle counts as a user of the file too: asked once, cancelled, and all 644
// bytes kept.
TEST_F(DatabaseTest, OwnGuardHandleBlocksCompactionToo) {
    Write(Bytes({Rec("A"), AddressRecord::Deleted()}));
    ASSERT_TRUE(guard.Open(store));
    EXPECT_EQ(Compact().outcome, CompactionResult::Cancelled);
    EXPECT_EQ(Read().size(), 644);
    EXPECT_EQ(sharedAsked, 1);
    guard.Close();
}

// Four processes each append 500 records. All 2001 entries load, counting the blank-lines entry.
// Each address starts with its own name, so no record is mixed with another, and 2000 distinct
// names mean no append overwrote another.
TEST_F(DatabaseTest, ConcurrentAppendsFromFourProcesses) {
    constexpr int kProcesses = 4, kRecords = 500;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int p = 0; p < kProcesses; ++p)
        procs.push_back(
            StartProbe({"dbappend", dir.path(), QString("ws%1").arg(p), QString::number(kRecords)}));
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    ASSERT_TRUE(store.LoadAllRecords());
    ASSERT_EQ(store.LoadedRecords().size(), size_t(kProcesses * kRecords + 1));
    QSet<QString> names;
    for (size_t n = 1; n < store.LoadedRecords().size(); ++n) {
        const AddressRecord& r = store.LoadedRecords()[n];
        EXPECT_EQ(r.FullAddress(), r.DisplayName() + "\r\n1 Main St\r\nAnytown, ST 12345")
            << "record " << n << " whole";
        names.insert(r.DisplayName());
    }
    EXPECT_EQ(names.size(), kProcesses * kRecords);
}

// Workstations saving the same entry at once: every edit is either written
// or met as a conflict, and no written edit is overwritten unseen, so the
// written ones form one chain from the first version to the last.
TEST_F(DatabaseTest, ConcurrentEditsOfOneEntryLoseNothing) {
    // Each process prints "W new previous" for an edit it wrote, and any other line for a
    // conflict.
    constexpr int kProcesses = 8, kEdits = 150;
    Write(Bytes({AddressRecord::FromFields("start", "", "", "", "*")}));
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int p = 0; p < kProcesses; ++p)
        procs.push_back(StartProbe({"dbedit", dir.path(), QString("ws%1").arg(p), QString::number(kEdits)}));
    std::map<QString, QString> previousOf;
    int conflicts = 0;
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString& line : QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(' ');
            if (parts[0] == "W") {
                ASSERT_EQ(parts.size(), 3);
                // Names are unique per edit, so a repeated key would mean an edit was reported
                // twice.
                EXPECT_TRUE(previousOf.emplace(parts[1], parts[2]).second);
            } else {
                ++conflicts;
            }
        }
    }
    EXPECT_EQ(int(previousOf.size()) + conflicts, kProcesses * kEdits);
    ASSERT_TRUE(store.LoadAllRecords());
    ASSERT_EQ(store.LoadedRecords().size(), 2u);
    int chain = 0;
    // Walks back from the final name to "start". If the walk reaches every written edit, none was
    // overwritten without a conflict. The ASSERT_LE stops a loop.
    for (QString name = store.LoadedRecords()[1].DisplayName(); name != "start"; ++chain) {
        const auto found = previousOf.find(name);
        ASSERT_NE(found, previousOf.end()) << name.toStdString() << " was never reported written";
        name = found->second;
        ASSERT_LE(chain, kProcesses * kEdits);
    }
    EXPECT_EQ(chain, int(previousOf.size())) << "written edits overwritten unseen: " << previousOf.size() - chain;
    EXPECT_GT(chain, 0);
}

TEST_F(DatabaseTest, KilledCompactionLeavesOldOrCompactedFileWhole) {
    std::vector<AddressRecord> records, kept;
    // 20000 records with every odd one deleted, so the compacted file is half the size.
    for (int i = 0; i < 20000; ++i) {
        records.push_back(i % 2 ? AddressRecord::Deleted() : Rec(QString("R%1").arg(i)));
        if (i % 2 == 0) kept.push_back(records.back());
    }
    const QByteArray old = Bytes(records), compacted = Bytes(kept);
    const auto describe = [&](const QByteArray& now) {
        return now == old         ? std::string("the old file")
               : now == compacted ? std::string("the compacted file")
                                  : std::to_string(now.size()) + " bytes of neither";
    };

    // Killed by its first write, half-way through and by its last byte: the
    // old file is still there, whole.
    for (qint64 limit : {qint64(0), compacted.size() / 2, compacted.size() - 1}) {
        Write(old);
        auto p = StartProbe({"compact", dir.path(), "limit", QString::number(limit)});
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::CrashExit) << "killed after " << limit << " bytes";
        EXPECT_EQ(describe(Read()), "the old file") << "killed after " << limit << " bytes";
    }

    // Killed once it reports the compaction done: the compacted file is there.
    Write(old);
    // In hold mode the child prints "compacted" and waits, to be killed once the new file is in
    // place.
    auto done = StartProbe({"compact", dir.path(), "hold", "x"});
    ASSERT_TRUE(done->waitForReadyRead(120000));
    EXPECT_EQ(done->readLine().trimmed(), "compacted");
    ::kill(pid_t(done->processId()), SIGKILL);
    done->waitForFinished(10000);
    EXPECT_EQ(describe(Read()), "the compacted file");

    // Killed at arbitrary moments: one or the other, never a mixture.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMs(0, 60);
    for (int round = 0; round < 40; ++round) {
        Write(old);
        auto p = StartProbe({"compact", dir.path(), "x", "x"});
        QThread::msleep(delayMs(random));
        ::kill(pid_t(p->processId()), SIGKILL);
        p->waitForFinished(10000);
        const QByteArray now = Read();
        ASSERT_TRUE(now == old || now == compacted) << "round " << round << ": " << describe(now);
    }
}

// A 40 GB file, sparse on disk: a damaged or mistaken file, not a database.
TEST_F(DatabaseTest, AFileTooLargeToLoadIsReportedAndLeftAlone) {
    // 40 << 30 bytes is 40 GiB; resize extends the file sparsely after the first record.
    const qint64 huge = qint64(40) << 30;
    Write(Bytes({Rec("A")}));
    ASSERT_TRUE(QFile(path()).resize(huge));
    const auto expectUntouched = [&](const char* after) {
        QFile file(path());
        EXPECT_EQ(file.size(), huge) << after;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(AddressRecord::kSize), Bytes({Rec("A")})) << after;
    };
    const auto expectReported = [&](const char* after) {
        ASSERT_EQ(reactions.tooLarge.size(), 1u) << after;
        EXPECT_EQ(reactions.tooLarge[0].path, path()) << after;
        EXPECT_EQ(reactions.tooLarge[0].bytes, huge) << after;
        EXPECT_TRUE(reactions.failedSteps.empty()) << after;
        reactions.tooLarge.clear();
    };

    // Loading, appending and compacting each report the size once, through tooLarge rather than as
    // a failed step. None of them touches the file: append returns 0, and compaction is cancelled.
    EXPECT_FALSE(store.LoadAllRecords());
    EXPECT_EQ(store.LoadedRecords().size(), 1u);
    expectReported("loading");
    expectUntouched("loading");

    EXPECT_EQ(store.AppendRecord("B", "addr", "", "", "*"), 0);
    expectReported("appending");
    expectUntouched("appending");

    EXPECT_EQ(Compact().outcome, CompactionResult::Cancelled);
    expectReported("compacting");
    expectUntouched("compacting");
}

// A compaction killed before its rename leaves its new file beside the
// database; the next compaction removes it, and only such files.
TEST_F(DatabaseTest, CompactionRemovesTheNewFilesOfKilledCompactions) {
    // The matched files are "Envelope.dat." plus six characters, an hour or more old. Kept are one
    // made just now, five- and seven-character suffixes, one with a dash, "bak", other base names,
    // and a link and a directory whose names do match.
    Write(Bytes({Rec("A"), AddressRecord::Deleted()}));
    const QDir folder(dir.path());
    const auto make = [&](const QString& name, qint64 ageSeconds) {
        const QString file = folder.filePath(name);
        ASSERT_TRUE(WriteBytes(file, "half a database"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFile::FileModificationTime));
    };
    const qint64 hour = 3600;
    make("Envelope.dat.Ab12Cd", hour);     // left by a killed compaction
    make("Envelope.dat.xY9zQ0", 2 * hour); // another one
    const QStringList kept = {
        "Envelope.dat.Zz9Yy8", // written a moment ago: a compaction may still be writing it
        "Envelope.dat.Ab12C",  // not the pattern: five characters
        "Envelope.dat.Ab12Cde", "Envelope.dat.ab-cde", "Envelope.dat.bak",
        "Envelope.cat.Ab12Cd",  "Envelope.def.Ab12Cd",
    };
    make(kept[0], 0);
    for (const QString& name : kept.mid(1)) make(name, hour);
    // The link points at a file that exists, so both checks below pass while the link itself is
    // still there.
    ASSERT_TRUE(QFile::link(folder.filePath("Envelope.cat.Ab12Cd"), folder.filePath("Envelope.dat.Link00")));
    ASSERT_TRUE(folder.mkdir("Envelope.dat.Fold00"));

    // While a database screen keeps the file open nothing is removed.
    ASSERT_TRUE(guard.Open(store));
    // While the guard is open, the compaction is cancelled before anything is removed.
    EXPECT_EQ(Compact().outcome, CompactionResult::Cancelled);
    EXPECT_TRUE(folder.exists("Envelope.dat.Ab12Cd"));
    guard.Close();

    EXPECT_EQ(Compact().outcome, CompactionResult::Compacted);
    EXPECT_EQ(Read(), Bytes({Rec("A")}));
    EXPECT_FALSE(folder.exists("Envelope.dat.Ab12Cd"));
    EXPECT_FALSE(folder.exists("Envelope.dat.xY9zQ0"));
    for (const QString& name : kept + QStringList{"Envelope.dat.Link00", "Envelope.dat.Fold00"})
        EXPECT_TRUE(QFileInfo(folder.filePath(name)).isSymLink() || folder.exists(name))
            << name.toStdString();
}

// Two users of the office group share a folder without the setgid bit. After
// one compacts, the other appends as before: the new file keeps the old one's
// group and permission bits (needs root to act as the two users).
TEST_F(DatabaseTest, AfterOneUserCompactsAnotherStillAppends) {
    // Share is owned by root with the office group id, mode 0770 and no setgid bit. The file
    // belongs to the first user and the office group, mode 0664. The parent is 0755, so both users
    // can reach the share.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    constexpr gid_t kOffice = 61000;
    const ProbeUser first{61001, 61001, kOffice}, second{61002, 61002, kOffice};
    const QString share = dir.path() + "/share";
    const QByteArray shareName = QFile::encodeName(share), file = QFile::encodeName(share + "/Envelope.dat");
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkdir(share));
    ASSERT_EQ(chown(shareName.constData(), 0, kOffice), 0);
    ASSERT_EQ(chmod(shareName.constData(), 0770), 0);
    ASSERT_TRUE(WriteBytes(share + "/Envelope.dat", Bytes({Rec("A"), AddressRecord::Deleted()})));
    ASSERT_EQ(chown(file.constData(), first.uid, kOffice), 0);
    ASSERT_EQ(chmod(file.constData(), 0664), 0);

    const auto run = [&](const ProbeUser& user, const QStringList& arguments) {
        auto p = StartProbeAs(user, dir.path(), arguments);
        EXPECT_TRUE(p->waitForFinished(20000));
        return QString::fromLocal8Bit(p->readAllStandardError()).trimmed() +
               QString(" (exit %1)").arg(p->exitCode());
    };
    // The second user compacts, which replaces the file. An empty stderr and exit 0 give exactly "
    // (exit 0)".
    ASSERT_EQ(run(second, {"compact", share, "x", "x"}), " (exit 0)");
    ASSERT_EQ(ReadBytes(share + "/Envelope.dat"), Bytes({Rec("A")})) << "the file was replaced";
    struct stat st {};
    ASSERT_EQ(stat(file.constData(), &st), 0);
    // The replacement keeps the office group and mode 0664, so the first user can still append a
    // second record.
    EXPECT_EQ(st.st_gid, kOffice);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(run(first, {"dbappend", share, "first", "1"}), " (exit 0)");
    EXPECT_EQ(ReadBytes(share + "/Envelope.dat").size(), 2 * AddressRecord::kSize);
}

// A folder on a read-only mount: its addresses load, the user is told once
// that the folder is read-only, and every write fails with the system's
// reason and leaves the file as it was.
TEST_F(DatabaseTest, AReadOnlyFolderIsReadAndRefusesWrites) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount";
    Write(Bytes({Rec("A"), Rec("B")}));
    const QString view = dir.path() + "/view";
    ASSERT_TRUE(QDir().mkdir(view));
    // A read-only view of the temporary folder; the store follows `files` to it.
    const TestMount mount = TestMount::ReadOnlyView(dir.path(), view);
    ASSERT_TRUE(mount.mounted());
    files.SetFolder(view);
    ASSERT_TRUE(store.LoadAllRecords());
    EXPECT_EQ(store.LoadedRecords().size(), 3u);
    // A second load does not repeat the read-only notice.
    ASSERT_TRUE(store.LoadAllRecords());
    EXPECT_EQ(reactions.readOnlyFolders, QStringList{view}) << "told once";
    ASSERT_TRUE(guard.Open(store)) << "the database screen opens";
    AddressRecord read;
    ASSERT_TRUE(store.ReadRecord(2, read));
    EXPECT_EQ(read, Rec("B"));

    // Append returns 0 and WriteRecord false, each recording one failed step with the system's
    // text and the file's path; the file underneath is unchanged.
    EXPECT_EQ(store.AppendRecord(Rec("C")), 0);
    EXPECT_FALSE(store.WriteRecord(guard, 1, Rec("X")));
    ASSERT_EQ(reactions.failedSteps.size(), 2u);
    for (const auto& step : reactions.failedSteps) {
        EXPECT_EQ(step.description, "Read-only file system");
        EXPECT_EQ(step.path, view + "/Envelope.dat");
    }
    EXPECT_EQ(Read(), Bytes({Rec("A"), Rec("B")}));
    EXPECT_EQ(reactions.readOnlyFolders.size(), 1);
}

// A folder whose file system refuses locks: the address operations and the
// other data files go on, and the user is told once that this folder cannot
// keep two workstations from writing at the same moment.
TEST_F(DatabaseTest, AddressOperationsGoOnWhereTheFolderRefusesLocks) {
    Write(Bytes({Rec("A"), Rec("B")}));
    ASSERT_TRUE(WriteBytes(dir.path() + "/Envelope.cat", "Clients\r\nVendors\r\n"));
    // While `refused` exists, locks fail with EOPNOTSUPP.
    const RefusedLocks refused(EOPNOTSUPP);
    ASSERT_TRUE(store.LoadAllRecords());
    EXPECT_EQ(store.LoadedRecords().size(), 3u);
    EXPECT_EQ(store.AppendRecord("C", "C addr", "", "", "*"), 3);
    ASSERT_TRUE(guard.Open(store));
    EXPECT_TRUE(store.WriteRecord(guard, 1, Rec("X")));
    AddressRecord read;
    ASSERT_TRUE(store.ReadRecord(1, read));
    EXPECT_EQ(read, Rec("X"));
    // The file holds X, B and C with nothing deleted, so compaction keeps 3 * 322 bytes.
    EXPECT_EQ(Compact().outcome, CompactionResult::Compacted);
    EXPECT_EQ(Read().size(), 3 * AddressRecord::kSize);
    categories::CategoryTable table;
    table.LoadCategories(dir.path() + "/Envelope.cat");
    // Index 1 is the second line of the category file.
    EXPECT_EQ(table.Descriptions()[1], "Vendors");

    EXPECT_TRUE(reactions.failedSteps.empty()) << "no file error";
    // The folder is reported once, and no failed step is recorded.
    EXPECT_EQ(reactions.locksRefused, QStringList{dir.path()}) << "told once";
}
