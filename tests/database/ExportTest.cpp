/*
 * Tests CSV export at three levels: the field quoting helper, the ExportEntries writer fed by an
 * index accessor, and the export dialog reached from the database screen's menu. The screen tests
 * script the modal dialog through ModalScreen, which has to be set up before the menu action
 * fires. They queue answers for the message boxes the export raises, then compare the written
 * bytes with kHeader plus the expected lines. The last test reads each exported file back through
 * the CSV import to check that both encodings give back the same record.
 */
#include "DatabaseScreenFixture.h"
#include "database/CsvExport.h"
#include "database/CsvImport.h"
#include "database/screens/frmExport.h"
#include "support/ModalScreen.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::MsgAnswer;

namespace {

// Every export starts with this line, even when no entry is written, and it ends in CR/LF
// whichever line-break option is chosen.
const QByteArray kHeader =
    "\"DISPLAY_NAME\",\"FULL_ADDRESS\",\"POSTNET_BARCODE\",\"ENV_TAGLINE\",\"CATEGORY\"\r\n";

// Returns an empty array when the file cannot be opened, so a missing export shows up as a byte
// mismatch rather than an error.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Only CR/LF pairs become the chosen line break; the last case keeps a lone CR and a lone LF even
// with /n. Inner quotes are doubled, text is trimmed, and blank input still gives an empty quoted
// pair.
TEST(QuoteCsvField, QuotesTrimsAndReplacesLineBreaks) {
    struct Case {
        QString text, lineBreak, expected;
    };
    const Case cases[] = {
        {"John Smith\r\n1 Main St\r\nAnytown, ST 12345", "\n",
         "\"John Smith\n1 Main St\nAnytown, ST 12345\""},
        {"John Smith\r\n1 Main St\r\nAnytown, ST 12345", "/n",
         "\"John Smith/n1 Main St/nAnytown, ST 12345\""},
        {"Bob \"The Builder\"", "\n", "\"Bob \"\"The Builder\"\"\""},
        {"", "\n", "\"\""},
        {"   ", "\n", "\"\""},
        {"  padded  ", "\n", "\"padded\""},
        {"lone\rCR and lone\nLF", "/n", "\"lone\rCR and lone\nLF\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csv::QuoteCsvField(c.text, c.lineBreak), c.expected) << c.text.toStdString();
}

// The comma in "Smith, John" needs no escaping because every field is quoted, CR/LF in the address
// becomes kLineFeed, and empty fields still appear as "".
TEST(CsvExport, WritesTheHeaderAndOneLinePerEntryWithEmptyFieldsQuoted) {
    QTemporaryDir dir;
    const std::vector<AddressRecord> entries = {
        AddressRecord::FromFields("Smith, John", "John Smith\r\n1 Main St\r\nAnytown, ST 12345", "", "", ""),
        AddressRecord::FromFields("O\"Neil", "x", "12345", "Thanks", "*A")};
    const QString path = dir.path() + "/out.csv";
    // The writer gets a count and a by-index accessor; the accessor returns references into
    // entries, which outlives the call.
    const auto result =
        csv::ExportEntries(path, csv::kLineFeed, qsizetype(entries.size()),
                           [&](qsizetype i) -> const AddressRecord& { return entries[size_t(i)]; });
    EXPECT_EQ(result.outcome, csv::ExportResult::Exported);
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(FileBytes(path),
              kHeader + "\"Smith, John\",\"John Smith\n1 Main St\nAnytown, ST 12345\",\"\",\"\",\"\"\r\n"
                        "\"O\"\"Neil\",\"x\",\"12345\",\"Thanks\",\"*A\"\r\n");
}

TEST(CsvExport, AFileThatCannotBeCreatedIsReported) {
    QTemporaryDir dir;
    // The missing subdirectory is never created, so the file cannot be created; a count of 0 and
    // an empty accessor leave only that failure to reach.
    const auto result = csv::ExportEntries(dir.path() + "/missing/out.csv", csv::kLineFeed, 0, {});
    EXPECT_EQ(result.outcome, csv::ExportResult::CreateFailed);
    EXPECT_EQ(result.errorNumber, 53);
}

class ExportScreenTest : public DatabaseScreenTest {
protected:
    // Exports through the menu, answering the dialog with the name and option.
    // `encoding` -1 leaves the encoding as the dialog offers it.
    void ExportVia(frmDatabase& s, const QString& name, int option, int encoding = -1) {
        // The handler runs once the modal dialog appears, so it has to exist before the trigger
        // below; the blanks around the name check that the dialog trims them, since the file is
        // expected at the bare path.
        ModalScreen dialog([&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Export Addresses to CSV File");
            d->findChild<QLineEdit*>("txtExportFile")->setText("  " + name + " ");
            // optCRLF0 writes a line feed for each CR/LF inside a field and optCRLF1 writes the
            // two characters /n.
            d->findChild<QRadioButton*>(QString("optCRLF%1").arg(option))->setChecked(true);
            if (encoding >= 0)
                QTest::mouseClick(d->findChild<QRadioButton*>(QString("optEncoding%1").arg(encoding)),
                                  Qt::LeftButton);
            d->findChild<QPushButton*>("cmdOK")->click();
        });
        Child<QAction>(&s, "mnuExport")->trigger();
    }
};

// Row 0 is the blank-lines entry and adds nothing; the other two come out in list order, Adams
// before Smith, each with category *.
TEST_F(ExportScreenTest, TheHighlightedEntriesAreWrittenInListOrder) {
    WriteFile({Entry("Smith, John", "John Smith\r\n1 Main St\r\nAnytown, ST 12345"), Entry("Adams"),
               Entry("Baker")});
    // Each option gets a freshly opened screen, and the messages are cleared after each pass so
    // back() sees this pass's box.
    for (const int option : {0, 1}) {
        auto s = Open();
        Highlight(*s, {0, RowNamed(*s, "Smith, John"), RowNamed(*s, "Adams")});
        const QString path = t.dir() + QString("/export%1.csv").arg(option);
        t.messages.Answer(MsgAnswer::Ok);
        ExportVia(*s, path, option);
        const QByteArray br = option == 0 ? "\n" : "/n";
        EXPECT_EQ(FileBytes(path), kHeader + "\"Adams\",\"Adams" + br + "1 Main St" + br +
                                       "Anytown, ST 12345\",\"\",\"\",\"*\"\r\n" +
                                       "\"Smith, John\",\"John Smith" + br + "1 Main St" + br +
                                       "Anytown, ST 12345\",\"\",\"\",\"*\"\r\n");
        ASSERT_FALSE(t.messages.shown().empty());
        EXPECT_EQ(t.messages.shown().back().title, "Export Completed");
        EXPECT_EQ(t.messages.shown().back().text, "2 records exported to " + path);
        EXPECT_EQ(t.messages.shown().back().icon, platform::MsgIcon::Information);
        t.messages.clear();
    }
}

TEST_F(ExportScreenTest, OnlyTheBlankLinesEntryHighlightedWritesTheHeaderAlone) {
    WriteFile({Entry("Adams")});
    auto s = Open();
    // Highlighting only row 0 selects just the blank-lines entry, so the file holds the header
    // alone and the count reads 0.
    Click(*s, 1);
    Highlight(*s, {0});
    const QString path = t.dir() + "/blank.csv";
    t.messages.Answer(MsgAnswer::Ok);
    ExportVia(*s, path, 0);
    EXPECT_EQ(FileBytes(path), kHeader);
    EXPECT_EQ(t.messages.shown().back().text, "0 records exported to " + path);
}

TEST_F(ExportScreenTest, CancelWritesNothingAndAFileThatCannotBeCreatedIsReported) {
    WriteFile({Entry("Adams")});
    auto s = Open();
    Click(*s, 1);
    {
        ModalScreen dialog([](QWidget* d) {
            d->findChild<QLineEdit*>("txtExportFile")->setText(QDir::tempPath() + "/never.csv");
            d->findChild<QPushButton*>("cmdCancel")->click();
        });
        Child<QAction>(s.get(), "mnuExport")->trigger();
    }
    EXPECT_TRUE(t.messages.shown().empty());
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/never.csv"));

    t.messages.Answer(MsgAnswer::Ok);
    ExportVia(*s, t.dir() + "/missing/out.csv", 0);
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Error!");
    EXPECT_EQ(t.messages.shown()[0].text,
              "Unable to create export file.\r\n\r\nError 53: No such file or directory");
    EXPECT_EQ(t.messages.shown()[0].icon, platform::MsgIcon::Error);
    // After the error box the screen is enabled again.
    EXPECT_TRUE(s->isEnabled());
}

TEST_F(ExportScreenTest, BrowseAsksForTheFileToWrite) {
    frmExport dialog(t.services);
    t.fileDialogs.answers << t.dir() + "/chosen.csv";
    dialog.findChild<QPushButton*>("cmdBrowse")->click();
    ASSERT_EQ(t.fileDialogs.saveAsked.size(), 1u);
    EXPECT_EQ(t.fileDialogs.saveAsked[0].title, "Export CSV Records To...");
    EXPECT_EQ(t.fileDialogs.saveAsked[0].filters.front(), "CSV Files (*.csv)");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtExportFile")->text(), t.dir() + "/chosen.csv");
    dialog.close();
    EXPECT_TRUE(dialog.ExportFileName.isEmpty()) << "the close box cancels";
}

// Windows-1252 unless UTF-8 with a byte-order mark is chosen; the import reads
// either back into the same records.
TEST_F(ExportScreenTest, TheEncodingIsWindows1252OrUtf8WithAByteOrderMark) {
    // é and € are the single bytes 0xE9 and 0x80 in ansiLine; the UTF-8 case rebuilds that line
    // with both characters re-encoded after a byte-order mark.
    const AddressRecord cafe = Entry("Caf\u00e9 \u20ac", "Jos\u00e9 Caf\u00e9\r\n1 Main St\r\nAnytown, ST 12345");
    WriteFile({cafe});
    const QByteArray ansiLine = "\"Caf\xE9 \x80\",\"Jos\xE9 Caf\xE9\n1 Main St\nAnytown, ST 12345\",\"\",\"\",\"*\"\r\n";
    // The offered case (-1) expects the Windows-1252 bytes, so that is the dialog's default.
    const struct {
        const char* what;
        int encoding;
        QByteArray bytes;
    } cases[] = {
        {"offered", -1, kHeader + ansiLine},
        {"Windows-1252", 0, kHeader + ansiLine},
        {"UTF-8", 1, "\xEF\xBB\xBF" + kHeader + QString::fromLatin1(ansiLine).replace(u'\xE9', u'\u00e9')
                                                     .replace(u'\x80', u'\u20ac').toUtf8()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Open();
        Click(*s, 1);
        const QString path = t.dir() + "/export.csv";
        t.messages.Answer(MsgAnswer::Ok);
        ExportVia(*s, path, 0, c.encoding);
        EXPECT_EQ(FileBytes(path), c.bytes);
        csv::ImportFile file;
        // The line-feed question would be answered Cancel, so Loaded also shows that the CR/LF
        // record breaks were found without asking.
        ASSERT_EQ(csv::LoadImportFile(path, file, [] { return csv::LfAnswer::Cancel; },
                                      [](int, const QString&) { return false; }),
                  csv::LoadResult::Loaded);
        ASSERT_GE(file.records.size(), 2);
        // Record 0 is the header; matching cafe exactly means the line feeds written into the
        // address turn back into CR/LF on import.
        EXPECT_EQ(csv::EntryFromRecord(file.Record(1), csv::StandardImport().templates), cafe);
        t.messages.clear();
    }
}
