/*
 * Exercises the CSV import from file to address store. A file is written to disk, then
 * LoadImportFile reads it into the shared csv::ImportFile and may ask about LF-only line ends.
 * PrepareImportFiles checks the import and skipped-lines paths, and ImportRecords merges the
 * loaded records into Envelope.dat, whose raw bytes the tests compare with the records they
 * expect. Before each test the store is opened over a temporary database folder, and one file,
 * store, guard and reactions object serve every Load and Import, so each import works on whatever
 * the last successful load left. PeakMemory and ResetPeakMemory read Linux's process memory
 * figures for the field-limit test.
 */
#include "database/CsvExport.h"
#include "database/CsvImport.h"
#include "database/Database.h"
#include "database/screens/DatabasePrompts.h"
#include "platform/AnsiCodec.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <random>

#include <gtest/gtest.h>

namespace {

// Answers each write failure of the skipped-lines file with the next queued choice and records the
// failure's number and description; when the queue is empty the test fails and the import is told
// to abort, so a question no test expected ends the import.
class ScriptedImportReactions : public csv::ImportReactions {
public:
    std::vector<csv::SkippedWriteChoice> answers; // taken from the front
    std::vector<std::pair<int, QString>> failures;
    // Stays -1 until ImportRecords first reports progress; each report overwrites it, so after an
    // import it holds the last count reported.
    qsizetype lastHandled = -1;
    csv::SkippedWriteChoice SkippedWriteFailed(int errorNumber, const QString& description) override {
        failures.emplace_back(errorNumber, description);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected write failure";
            return csv::SkippedWriteChoice::Abort;
        }
        // Taking the front keeps the answers in the order a test lists them, e.g. Retry, Ignore,
        // Ignore: the first failure is retried and the next two are passed over.
        const auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    // Only the handled count is kept; the total passed as the second argument is not checked.
    void Progress(qsizetype handled, qsizetype) override { lastHandled = handled; }
};

class ImportTest : public ::testing::Test {
protected:
    // The database folder must point at the temporary directory before the guard opens the store,
    // so Envelope.dat and every other data file are made and read there; a failed open stops the
    // test.
    void SetUp() override {
        t.SetDatabaseFolder(t.dir());
        ASSERT_TRUE(guard.Open(store));
    }
    QString dat() const { return t.dir() + "/Envelope.dat"; }
    QString csvPath() const { return t.dir() + "/in.csv"; }
    // Concatenates each record's fixed kSize bytes in order, the exact image an address file
    // holding these records must have; tests compare it with the whole of Envelope.dat.
    static QByteArray Bytes(const std::vector<AddressRecord>& records) {
        QByteArray data;
        for (const auto& r : records) data.append(r.bytes.data(), AddressRecord::kSize);
        return data;
    }
    // A SHA-256 of the whole address file, taken before and after a refused import to show that
    // not one byte changed.
    QByteArray Checksum() const { return QCryptographicHash::hash(ReadBytes(dat()), QCryptographicHash::Sha256); }
    // With the default answer Cancel, a file that raises the line-feed question ends as Cancelled
    // instead of loading unnoticed.
    csv::LoadResult::Outcome Load(const QByteArray& content, csv::LfAnswer lf = csv::LfAnswer::Cancel) {
        EXPECT_TRUE(WriteBytes(csvPath(), content));
        return Load(lf);
    }
    csv::LoadResult::Outcome Load(csv::LfAnswer lf = csv::LfAnswer::Cancel) {
        // Reset on every load so asked counts only this load's line-feed questions, e.g. 1 for
        // LF-only lines and 0 for CR LF.
        asked = 0;
        // The first callback answers the line-feed question with lf and counts it; the second is
        // given an error number and text and always answers false.
        return csv::LoadImportFile(
            csvPath(), file,
            [&] {
                ++asked;
                return lf;
            },
            [](int, const QString&) { return false; });
    }
    // Imports from whatever the last Load left in file, so every import must follow a successful
    // load.
    csv::ImportResult Import(const csv::ImportOptions& options) {
        return csv::ImportRecords(store, guard, file, options, reactions);
    }
    static csv::ImportOptions Custom(csv::DuplicateAction action, MatchField match, QString skipped = {}) {
        csv::ImportOptions o;
        o.templates = {"<1>", "<2>", "<3>", "<4>", "<5>"};
        o.action = action;
        o.match = match;
        o.skippedPath = skipped;
        return o;
    }

    TestServices t;
    // Members are built in declaration order: storeReactions needs t's services and store needs
    // t's files and storeReactions, so t must come first.
    PromptingStoreReactions storeReactions{t.services};
    AddressStore store{t.files, storeReactions};
    DatabaseGuard guard;
    ScriptedImportReactions reactions;
    csv::ImportFile file;
    int asked = 0;
};

} // namespace

TEST_F(ImportTest, TheExportFileComesBackThroughTheStandardImport) {
    // Each entry holds something the CSV form must quote or escape: a comma, CR LF breaks, a
    // double quote, a non-ASCII letter, empty fields.
    const std::vector<AddressRecord> entries = {
        AddressRecord::FromFields("Smith, John", "John Smith\r\n1 Main St\r\nAnytown, ST 12345", "12345-6789",
                                  "Thank you", "*AB"),
        AddressRecord::FromFields("O\"Neil", "Pat O\"Neil\r\n2 Oak", "", "", ""),
        AddressRecord::FromFields("Caf\u00e9", "x", "", "", "Z")};
    const auto exported = csv::ExportEntries(csvPath(), csv::kLineFeed, qsizetype(entries.size()),
                                             [&](qsizetype i) -> const AddressRecord& { return entries[size_t(i)]; });
    ASSERT_EQ(exported.outcome, csv::ExportResult::Exported);
    ASSERT_EQ(Load(), csv::LoadResult::Loaded);
    EXPECT_EQ(asked, 0);
    // The standard import treats the export's first line as a header and appends the three entries
    // to an empty address file, so the file must equal exactly those records.
    const auto result = Import(csv::StandardImport());
    EXPECT_EQ(result.outcome, csv::ImportResult::Finished);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(ReadBytes(dat()), Bytes(entries));
    // The store's loaded list holds one more item than the file, so the file's third record is
    // found at index 3.
    ASSERT_EQ(store.LoadedRecords().size(), 4u);
    EXPECT_EQ(store.LoadedRecords()[3], entries[2]);
    EXPECT_EQ(reactions.lastHandled, 5); // header, three entries, the empty end
}

TEST_F(ImportTest, EachDuplicateModeWithEachMatchingField) {
    const std::vector<AddressRecord> existing = {
        AddressRecord::FromFields("Smith", "Smith\r\n1 Main", "12345", "Tag", "A"), AddressRecord::Deleted(),
        AddressRecord::FromFields("Jones", "Jones\r\n2 Oak", "54321", "", "B")};
    // The second line's address has spaces around it yet matches Jones's under FullAddress, and
    // the fifth line matches the record the first line appended, so duplicates are also sought
    // among records added by the same import.
    const QList<QByteArray> lines = {
        "Smith,\"Other\n9 Elm\",99999,Tag2,c",
        "New,\" Jones\n2 Oak \",,,",
        "New,x,,,",
        "Jones,\"Jones\n2 Oak\",54321,,B",
        "Smith,\"Other\n9 Elm\",99999,Tag2,c", // repeats the first line
    };
    // For each matching field, the record each line duplicates (0 = none),
    // worked out by hand: appends are numbered from 4 on.
    struct Case {
        MatchField match;
        std::array<int, 5> duplicateOf;
    };
    const Case cases[] = {
        {MatchField::DisplayName, {1, 0, 4, 3, 1}},     {MatchField::FullAddress, {0, 3, 0, 3, 4}},
        {MatchField::PostnetBarcode, {0, 0, 5, 3, 4}},  {MatchField::EnvelopeTagline, {0, 3, 3, 3, 4}},
        {MatchField::Categories, {0, 0, 5, 3, 4}},      {MatchField::AllFields, {0, 0, 0, 3, 4}},
    };
    const QString skipped = t.dir() + "/skipped.csv";
    for (const Case& c : cases) {
        for (auto action : {csv::DuplicateAction::AddAll, csv::DuplicateAction::Skip, csv::DuplicateAction::Replace}) {
            SCOPED_TRACE(testing::Message() << "field " << int(c.match) << " action " << int(action));
            // The address file is rewritten for every field and action, so each run starts from
            // the same three records.
            ASSERT_TRUE(WriteBytes(dat(), Bytes(existing)));
            ASSERT_EQ(Load(lines.join("\r\n") + "\r\n"), csv::LoadResult::Loaded);
            int errorNumber = 0;
            QString description;
            // Preparation must report Ready before each import; after it, each run's skipped-lines
            // file is expected to hold only that run's lines.
            ASSERT_EQ(csv::PrepareImportFiles(csvPath(), skipped, t.dir(), errorNumber, description), csv::FileCheck::Ready);
            const auto options = Custom(action, c.match, skipped);
            std::vector<AddressRecord> expected = existing;
            QByteArray expectedSkipped;
            int added = 0, replaced = 0, skippedCount = 0;
            // The numbers in duplicateOf hold in every mode: Skip and Replace append only the
            // lines with no duplicate, just as AddAll does, and for AddAll they are not read.
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // The expected entry comes from the same EntryFromRecord and templates the import
                // uses; the lines are plain ASCII, so Latin-1 reads them exactly.
                const AddressRecord entry = csv::EntryFromRecord(QString::fromLatin1(lines[i]), options.templates);
                const int dup = c.duplicateOf[size_t(i)];
                if (action == csv::DuplicateAction::AddAll || dup == 0) {
                    expected.push_back(entry);
                    ++added;
                } else if (action == csv::DuplicateAction::Skip) {
                    // A skipped line goes to the skipped file as its raw text followed by CR LF.
                    expectedSkipped += lines[i] + "\r\n";
                    ++skippedCount;
                } else {
                    expected[size_t(dup - 1)] = entry;
                    ++replaced;
                }
            }
            const auto result = Import(options);
            EXPECT_EQ(result.outcome, csv::ImportResult::Finished);
            EXPECT_EQ(result.added, added);
            EXPECT_EQ(result.replaced, replaced);
            EXPECT_EQ(result.skipped, skippedCount);
            EXPECT_EQ(ReadBytes(dat()), Bytes(expected));
            EXPECT_EQ(ReadBytes(skipped), expectedSkipped);
        }
    }
}

TEST_F(ImportTest, ASkippedLinesFileOnAFullDiskAsksAbortRetryOrIgnore) {
    // Under DisplayName with Skip, a,1 is added, a,2 and a,3 duplicate it and are skipped, and b,4
    // is added: two of each.
    const QByteArray content = "a,1\r\na,2\r\na,3\r\nb,4\r\n";
    const auto options = Custom(csv::DuplicateAction::Skip, MatchField::DisplayName, "/dev/full");
    int errorNumber = 0;
    QString description;
    ASSERT_EQ(Load(content), csv::LoadResult::Loaded);
    // /dev/full opens for writing, but every write to it fails for lack of space, so preparation
    // passes and the failure comes only when a skipped line is written.
    ASSERT_EQ(csv::PrepareImportFiles(csvPath(), "/dev/full", t.dir(), errorNumber, description), csv::FileCheck::Ready);

    // Three failures follow from these answers: a,2 fails and is retried, fails again and is
    // ignored, then a,3 fails and is ignored.
    reactions.answers = {csv::SkippedWriteChoice::Retry, csv::SkippedWriteChoice::Ignore,
                         csv::SkippedWriteChoice::Ignore};
    auto result = Import(options);
    EXPECT_EQ(result.outcome, csv::ImportResult::Finished);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.skipped, 2);
    ASSERT_EQ(reactions.failures.size(), 3u);
    EXPECT_EQ(reactions.failures[0].first, 61);
    EXPECT_EQ(reactions.failures[0].second, "No space left on device");

    // Abort stops at once; what was added before stays.
    ASSERT_TRUE(WriteBytes(dat(), {}));
    // With the address file emptied and the same file still loaded, Abort at the first write
    // failure (a,2) leaves a,1 as the only record stored.
    reactions.answers = {csv::SkippedWriteChoice::Abort};
    result = Import(options);
    EXPECT_EQ(result.outcome, csv::ImportResult::Aborted);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(ReadBytes(dat()).size(), AddressRecord::kSize);
    // An empty queue shows that exactly one question was asked.
    EXPECT_TRUE(reactions.answers.empty());
}

TEST_F(ImportTest, FilesThatCannotBeImportedLeaveTheDatabaseWhole) {
    ASSERT_TRUE(WriteBytes(dat(), Bytes({AddressRecord::FromFields("Keep", "me", "", "", "")})));
    const QByteArray before = Checksum();
    int errorNumber = 0;
    QString description;

    // An empty import file counts as Missing, and preparation refuses it as missing as well.
    EXPECT_EQ(Load(""), csv::LoadResult::Missing);
    EXPECT_EQ(csv::PrepareImportFiles(csvPath(), "", t.dir(), errorNumber, description), csv::FileCheck::ImportFileMissing);
    // These binary bytes are refused as not text, and the refused load leaves file unloaded.
    EXPECT_EQ(Load(QByteArray("MZ\x90\0\x03\0\0\0", 8)), csv::LoadResult::NotText);
    EXPECT_FALSE(file.IsLoaded());
    {
        QFile sparse(csvPath());
        ASSERT_TRUE(sparse.resize(csv::kMaxImportBytes + 1)); // no disk space taken
    }
    // A file one byte over kMaxImportBytes is refused as TooLarge.
    EXPECT_EQ(Load(), csv::LoadResult::TooLarge);

    // Loaded, then gone before the import.
    ASSERT_EQ(Load("a,b\r\n"), csv::LoadResult::Loaded);
    // Preparation looks at the import file on disk again, so a loaded file removed since is still
    // reported missing.
    ASSERT_TRUE(QFile::remove(csvPath()));
    EXPECT_EQ(csv::PrepareImportFiles(csvPath(), "", t.dir(), errorNumber, description), csv::FileCheck::ImportFileMissing);

    // The import file named as its own skipped-lines file, in any spelling.
    ASSERT_TRUE(WriteBytes(csvPath(), "a,b\r\n"));
    ASSERT_TRUE(QFile::link(csvPath(), t.dir() + "/link.csv"));
    // The whole path in capitals, a symbolic link and a path through ./ all name the import file
    // and are refused as SameFile.
    for (const QString& same : {csvPath().toUpper(), t.dir() + "/link.csv", t.dir() + "/./in.csv"}) {
        EXPECT_EQ(csv::PrepareImportFiles(csvPath(), same, t.dir(), errorNumber, description), csv::FileCheck::SameFile)
            << same.toStdString();
        // The import file keeps its content, so the refusal comes before the skipped-lines file is
        // opened for writing.
        EXPECT_EQ(ReadBytes(csvPath()), "a,b\r\n");
    }
    // A skipped-lines file in a folder that does not exist cannot be made; the failure returns the
    // system's error number in errorNumber.
    EXPECT_EQ(csv::PrepareImportFiles(csvPath(), t.dir() + "/no/such/folder/s.csv", t.dir(), errorNumber, description),
              csv::FileCheck::SkippedFileFailed);
    EXPECT_EQ(errorNumber, 53);
    // None of these refusals touched the address file.
    EXPECT_EQ(Checksum(), before);
}

// The skipped-lines file named as a data file of the database folder, made
// or not yet, in any spelling: refused before anything is emptied.
TEST_F(ImportTest, TheSkippedLinesFileCannotBeADataFile) {
    ASSERT_TRUE(WriteBytes(csvPath(), "a,b\r\n"));
    ASSERT_TRUE(WriteBytes(dat(), Bytes({AddressRecord::FromFields("Keep", "me", "", "", "")})));
    // Other data files of the folder, whose content must survive unchanged.
    ASSERT_TRUE(WriteBytes(t.dir() + "/Envelope.cat", "Clients\r\n"));
    ASSERT_TRUE(WriteBytes(t.dir() + "/HP_LaserJet.pref", "# Tolvane printer preferences\n"));
    const QByteArray before = Checksum();
    QDir().mkpath(t.dir() + "/elsewhere");
    // A link outside the folder with a CSV name, and a link to the folder itself, so the refusal
    // must follow links rather than compare names.
    ASSERT_TRUE(QFile::link(dat(), t.dir() + "/elsewhere/copy.csv"));
    ASSERT_TRUE(QFile::link(t.dir(), t.dir() + "/elsewhere/db"));
    // Existing and unmade files, other letter case, and paths through .. or links are all refused;
    // any .pref name in the folder counts, as the unmade Other Printer.PREF shows.
    const QString spellings[] = {
        dat(),
        t.dir() + "/envelope.DAT",
        t.dir() + "/elsewhere/copy.csv",         // a link to the address file
        t.dir() + "/elsewhere/db/Envelope.dat",  // through a link to the folder
        t.dir() + "/elsewhere/../Envelope.dat",
        t.dir() + "/Envelope.cat",
        t.dir() + "/Envelope.def",               // not made yet
        t.dir() + "/HP_LaserJet.pref",
        t.dir() + "/Other Printer.PREF",         // not made yet
        t.dir() + "/imbserial.CNT",              // the serial counter, not made yet
    };
    for (const QString& skipped : spellings) {
        int errorNumber = 0;
        QString description;
        EXPECT_EQ(csv::PrepareImportFiles(csvPath(), skipped, t.dir(), errorNumber, description),
                  csv::FileCheck::DataFile)
            << skipped.toStdString();
    }
    // Every refusal left the data files as they were, and none made Envelope.def.
    EXPECT_EQ(Checksum(), before);
    EXPECT_EQ(ReadBytes(t.dir() + "/Envelope.cat"), "Clients\r\n");
    EXPECT_EQ(ReadBytes(t.dir() + "/HP_LaserJet.pref"), "# Tolvane printer preferences\n");
    EXPECT_FALSE(QFile::exists(t.dir() + "/Envelope.def"));
    // The same names in another folder are no data files of this database.
    int errorNumber = 0;
    QString description;
    // A data file's name in another folder is accepted, so the refusal depends on the database
    // folder and not on the name alone.
    EXPECT_EQ(csv::PrepareImportFiles(csvPath(), t.dir() + "/elsewhere/Envelope.dat", t.dir(), errorNumber,
                                      description),
              csv::FileCheck::Ready);
}

// The peak memory of this process in bytes, from the last reset on.
qint64 PeakMemory() {
    // Returns -1 when the file cannot be opened or has no VmHWM line.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toLongLong() * 1024;
    return -1;
}
// Writing 5 to clear_refs resets the peak resident size that VmHWM reports; returns true only when
// the file opens and the single byte is written.
bool ResetPeakMemory() {
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// A line of a thousand fields is an address list's; one more is refused
// with its line number, before the import could take many times the line's
// size in memory splitting it.
TEST_F(ImportTest, ALineOfTooManyFieldsIsRefused) {
    // kMaxFieldsPerLine - 1 commas: after one leading field they end a line of exactly
    // kMaxFieldsPerLine fields.
    QByteArray fields(csv::kMaxFieldsPerLine - 1, ',');
    // Lines two and three sit exactly at the limit: c plus kMaxFieldsPerLine - 1 commas, and a
    // quoted field holding a comma and a doubled quote followed by kMaxFieldsPerLine - 1 commas.
    ASSERT_EQ(Load("a,b\r\nc," + fields.left(fields.size() - 1) + "\r\n\"x,\"\"y\"" + fields + "\r\n"),
              csv::LoadResult::Loaded)
        << "commas within quotes separate nothing";
    // With Custom options the first line is an entry too, so all three are added.
    EXPECT_EQ(Import(Custom(csv::DuplicateAction::AddAll, MatchField::DisplayName)).added, 3);

    // The third line has two fields more than the limit: two empty fields and an empty quoted one,
    // then kMaxFieldsPerLine - 1 more commas.
    EXPECT_EQ(Load("a,b\r\nc,d\r\n,,\"\"" + fields + "\r\ne\r\n"), csv::LoadResult::TooManyFields);
    // longLine counts lines from 1 and names the first line over the limit.
    EXPECT_EQ(file.longLine, 3);
    EXPECT_FALSE(file.IsLoaded());

    // 8 MB of one line of fields: the import, had it gone on, took 45 times that.
    const qint64 size = 8 << 20;
    QByteArray many;
    many.reserve(size);
    while (many.size() < size) many += "ab,";
    ASSERT_TRUE(WriteBytes(csvPath(), "a,b\r\n" + many + "\r\n"));
    // The 8 MB buffer is released before the peak is reset and measured.
    many = QByteArray();
    const QByteArray before = Checksum();
    ASSERT_TRUE(ResetPeakMemory());
    const qint64 base = PeakMemory();
    const auto outcome = Load();
    // Import runs only if the load wrongly succeeds, so the measured peak then shows what
    // splitting the line would cost.
    if (outcome == csv::LoadResult::Loaded) Import(Custom(csv::DuplicateAction::AddAll, MatchField::DisplayName));
    const qint64 growth = PeakMemory() - base;
    EXPECT_EQ(outcome, csv::LoadResult::TooManyFields);
    EXPECT_EQ(file.longLine, 2);
    // Growth must stay under four times the file size.
    EXPECT_LT(growth, 4 * size) << "peak memory grew by " << growth / (1 << 20) << " MB";
    EXPECT_EQ(Checksum(), before);
}

TEST_F(ImportTest, LineFeedRecordsAskFirst) {
    const QByteArray content = "a,1\nb,2\n";
    // LF-only line ends ask once; SplitAtLf cuts at each LF, and the LF that ends the file leaves
    // an empty last record.
    ASSERT_EQ(Load(content, csv::LfAnswer::SplitAtLf), csv::LoadResult::Loaded);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(file.records, (QList<QByteArray>{"a,1", "b,2", ""}));
    ASSERT_EQ(Load(content, csv::LfAnswer::OneRecord), csv::LoadResult::Loaded);
    // OneRecord keeps the whole file, LFs included, as a single record.
    EXPECT_EQ(file.records, (QList<QByteArray>{content}));
    EXPECT_EQ(Load(content, csv::LfAnswer::Cancel), csv::LoadResult::Cancelled);
    EXPECT_FALSE(file.IsLoaded());
    // A lone CR stays in its record; no question without LF.
    ASSERT_EQ(Load("a\rb,1\r\nc"), csv::LoadResult::Loaded);
    EXPECT_EQ(asked, 0);
    // With no final line end, no empty record follows c.
    EXPECT_EQ(file.records, (QList<QByteArray>{"a\rb,1", "c"}));
}

TEST_F(ImportTest, TextIsWindows1252UnlessItIsUtf8ThatFitsOrHasAByteOrderMark) {
    struct Case {
        QByteArray bytes;
        bool utf8;
        QString record, unstorable;
    };
    // Without a byte order mark, text is read as UTF-8 only when it is valid UTF-8 and every
    // character fits a record; otherwise the same bytes are read as Windows-1252. With the mark,
    // UTF-8 is always used, the mark is dropped, and characters no record can hold are listed in
    // unstorable.
    const Case cases[] = {
        {"Caf\xe9,\x80", false, QString("Caf\u00e9,\u20ac"), ""},
        {"Caf\xc3\xa9,\xe2\x82\xac", true, QString("Caf\u00e9,\u20ac"), ""},
        // Valid UTF-8, but for characters no record can hold: Windows-1252.
        {"\"JOS\xC9\x92S CAFE\",\"1 Main St\"", false, QString("\"JOS\u00c9\u2019S CAFE\",\"1 Main St\""),
         ""},
        {"\xce\xa9mega \xc3\xa9", false, QString("\u00ce\u00a9mega \u00c3\u00a9"), ""},
        {"\xef\xbb\xbf\xce\xa9mega \xc3\xa9 \xce\xa9", true, QString("\u03a9mega \u00e9 \u03a9"),
         QString("\u03a9")},
        {"\xef\xbb\xbf" "Caf\xc3\xa9", true, QString("Caf\u00e9"), ""},
        {"\xef\xbb\xbfplain", true, "plain", ""},
        {"plain", false, "plain", ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(c.bytes), csv::LoadResult::Loaded);
        EXPECT_EQ(file.utf8, c.utf8);
        // Record(0) is the first record decoded in the chosen encoding.
        EXPECT_EQ(file.Record(0), c.record);
        EXPECT_EQ(file.unstorable, c.unstorable);
    }
}

TEST_F(ImportTest, ALineOfAThousandFieldsImportsItsFirstFive) {
    QByteArrayList values;
    // The values 1 to kMaxFieldsPerLine, with no line end, make one record exactly at the limit.
    for (int i = 1; i <= int(csv::kMaxFieldsPerLine); ++i) values << QByteArray::number(i);
    ASSERT_EQ(Load(values.join(',')), csv::LoadResult::Loaded);
    const auto result = Import(Custom(csv::DuplicateAction::AddAll, MatchField::DisplayName));
    // Only the first five fields reach the record; the rest are ignored.
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(ReadBytes(dat()), Bytes({AddressRecord::FromFields("1", "2", "3", "4", "5")}));
}
// Fields as the program stores them: no leading space (the export trims it),
// categories in capitals (the import puts them in capitals), and in every
// field quotes, commas and CR LF.
TEST_F(ImportTest, ExportThenImportGivesByteIdenticalRecords) {
    // A fixed seed makes every run build the same 300 entries.
    std::mt19937 random(29);
    // Builds a field of at most its record width: it starts from a quote, a comma and CR LF with
    // one letter put in, then makes 40 tries at adding a random piece or letter.
    const auto field = [&](RecordField which, const QString& letters, const QString& accent) {
        const QString pieces[] = {"\"", ",", "\r\n", "\"\"", ", \"", " ", accent, "\u20ac"};
        const int width = AddressRecord::Width(which);
        QString text = "\",\r\n";
        const int at[] = {0, 1, 2, 4}; // never between CR and LF
        text.insert(at[random() % 4], letters[int(random() % letters.size())]);
        for (int tries = 0; tries < 40; ++tries) {
            const QString piece = random() % 2 ? pieces[random() % std::size(pieces)]
                                               : QString(letters[int(random() % letters.size())]);
            // A piece that would pass the field's width is dropped, so the text always fits the
            // width.
            if (text.size() + piece.size() <= width) text += piece;
        }
        return text;
    };
    // Categories use capitals and a capital accented letter, since the import puts categories in
    // capitals and small letters there would not come back byte for byte.
    const QString lower = "abcxyz019", upper = "ABCXYZ*";
    std::vector<AddressRecord> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back(AddressRecord::FromFields(
            field(RecordField::DisplayName, lower, "\u00e9"), field(RecordField::FullAddress, lower, "\u00e9"),
            field(RecordField::PostnetBarcode, lower, "\u00e9"), field(RecordField::EnvelopeTagline, lower, "\u00e9"),
            field(RecordField::Categories, upper, "\u00c9")));
    // Both export encodings must load back to the same bytes; the second pass appends after the
    // first pass's records.
    for (const auto encoding : {csv::Encoding::Windows1252, csv::Encoding::Utf8WithBom}) {
        SCOPED_TRACE(encoding == csv::Encoding::Utf8WithBom ? "UTF-8" : "Windows-1252");
        const auto exported = csv::ExportEntries(
            csvPath(), csv::kLineFeed, qsizetype(entries.size()),
            [&](qsizetype i) -> const AddressRecord& { return entries[size_t(i)]; }, encoding);
        ASSERT_EQ(exported.outcome, csv::ExportResult::Exported);
        ASSERT_EQ(Load(), csv::LoadResult::Loaded);
        // The loaded file must be taken as UTF-8 exactly when it was exported with the byte order
        // mark.
        EXPECT_EQ(file.utf8, encoding == csv::Encoding::Utf8WithBom);
        ASSERT_EQ(file.records.size(), qsizetype(entries.size()) + 2); // header, entries, the empty end
        // On the second pass the address file already holds the first pass's records, so only the
        // bytes after this size are compared.
        const qsizetype before = ReadBytes(dat()).size();
        const auto result = Import(csv::StandardImport());
        EXPECT_EQ(result.added, int(entries.size()));
        const QByteArray stored = ReadBytes(dat()).mid(before);
        ASSERT_EQ(stored.size(), qsizetype(entries.size()) * AddressRecord::kSize);
        // Each record is compared alone so that a failure names its entry.
        for (size_t i = 0; i < entries.size(); ++i)
            ASSERT_EQ(stored.mid(qsizetype(i) * AddressRecord::kSize, AddressRecord::kSize),
                      QByteArray(entries[i].bytes.data(), AddressRecord::kSize))
                << "entry " << i;
    }
}
