/*
 * A test fixture builds an office on disk and in the fake services, then builds each screen of the
 * program over that office and hands it to a visitor. SetUp writes the envelope definitions,
 * printer details, address records, categories and a Drake client list, maps drives S and C to
 * folders under base, and loads the category table and the address store. ForEachScreen then
 * writes the main window's stored settings and builds the screens one at a time, each in its own
 * block, so each screen is destroyed before the next one is made. The members are declared in the
 * order they must be built: reactions and store take parts of t, so t comes first.
 */
#pragma once
// A small office (its database folder with envelope definitions, addresses
// and categories, a printer, a Drake export list on drive C) and every screen
// of the program over it, each shown to a visitor in turn: the help's
// pictures and the F1 checks go through the same screens.
#include "app/HelpTopics.h"
#include "app/MainSettings.h"
#include "app/screens/frmFileLocations.h"
#include "app/screens/frmFileReplace.h"
#include "app/screens/frmFolderError.h"
#include "app/screens/frmProgress.h"
#include "app/screens/frmUpdate.h"
#include "database/Categories.h"
#include "database/screens/DatabasePrompts.h"
#include "database/screens/UspsChecker.h"
#include "database/screens/frmCatDefine.h"
#include "database/screens/frmCategorize.h"
#include "database/screens/frmDatabase.h"
#include "database/screens/frmEditConflict.h"
#include "database/screens/frmExport.h"
#include "database/screens/frmImport.h"
#include "database/screens/frmUSPSSetup.h"
#include "definitions/screens/frmDefine.h"
#include "definitions/screens/frmDefineAdd.h"
#include "drake/screens/frmDrake.h"
#include "drake/screens/frmDrakeCats.h"
#include "drake/screens/frmPickGrab.h"
#include "envelope/EnvelopeLayout.h"
#include "envelope/Favourites.h"
#include "envelope/screens/frmAbout.h"
#include "envelope/screens/frmFavAdd.h"
#include "envelope/screens/frmFavEdit.h"
#include "envelope/screens/frmFavProps.h"
#include "envelope/screens/frmFonts.h"
#include "envelope/screens/frmGraphic.h"
#include "envelope/screens/frmImbSetup.h"
#include "envelope/screens/frmMain.h"
#include "printing/screens/frmFilterEnvs.h"
#include "printing/screens/frmPickPrinter.h"
#include "printing/screens/frmPrinterPrefs.h"
#include "support/TestDefinitions.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

// Categorising keeps the user's version when another workstation changed it.
class KeepMine : public ConflictChooser {
public:
    // It ignores both records and returns KeepMine for every conflict.
    Choice Choose(const AddressRecord&, const AddressRecord&) override { return KeepMine::Choice::KeepMine; }
};

// A small office: its database folder with envelope definitions, addresses
// and categories, a printer, and the Drake export list of drive C.
class Office : public ::testing::Test {
protected:
    void SetUp() override {
        // The pictures for the help show the same folders each time they are
        // taken; the test suite's runs keep to their own temporary folder.
        base = t.dir();
        // When the variable is set, the office sits at a fixed path under the temporary folder,
        // and anything an earlier run left there is removed first.
        if (qEnvironmentVariableIsSet("TOLVANE_HELP_IMAGES")) {
            base = QDir::tempPath() + "/tolvane-office";
            QDir(base).removeRecursively();
        }
        // The office's share, drive S on every workstation.
        QDir().mkpath(base + "/share/TOLVANE");
        // The share folder made above is what S: points to, so the database folder "S:\TOLVANE"
        // resolves to base/share/TOLVANE.
        t.drives->SetDrive('S', base + "/share");
        t.SetDatabaseFolder(folder);
        // The stored setting names the same folder as the services, so code that reads either one
        // finds the same place.
        t.settings->WriteSetting("Default", "DBFolder", folder);

        EnvelopeDefinition com10 = TestDefinition("COM-10", "Office-Laser");
        // The number 20 matches the "[020]" that opens the size text below.
        com10.PaperSize = 20;
        com10.PaperSizeText = "[020] Envelope #10, 4 1/8 X 9 1/2 in.";
        com10.Orientation = 2;
        // EnvHeight 6 agrees with the 6" in the name.
        EnvelopeDefinition half = TestDefinition("Half Sheet - 6\" X 9\"", kDefaultPrinterChoice, 9);
        half.EnvHeight = 6;
        half.Orientation = 2;
        half.EnvCustom = true;
        for (const EnvelopeDefinition& d : {com10, half}) definitions.Append(d);
        // If the definitions can't be saved, SetUp stops here and the test fails.
        ASSERT_TRUE(definitions.SaveDefinitions(t.files.LocalDefinitionsFile()));

        // This queue name matches the COM-10 definition's printer and the details key set below.
        t.printers.list.queues.push_back({"Office-Laser", {}, {}, true});
        platform::PrintQueueDetails laser;
        // Each size is its inch dimensions times 1440: 4 1/8 × 1440 = 5940 and 9 1/2 × 1440 =
        // 13680 for the envelope, and 8 1/2 × 11 gives 12240 × 15840 for Letter.
        laser.sizes = {{"Env10", "Envelope #10", QSize(5940, 13680), {}},
                       {"Letter", "Letter", QSize(12240, 15840), {}}};
        laser.sources = {{"Auto", "Automatic"}, {"Envelope", "Envelope Feeder"}};
        // The default size and default source are both taken from the lists above.
        laser.defaultSize = "Letter";
        laser.defaultSource = "Auto";
        // The default here is 600dpi, while frmPrinterPrefs below is given 300dpi as the current
        // choice, so the two values differ.
        laser.options = {
            {"Resolution", "Resolution", {{"300dpi", "300 dpi"}, {"600dpi", "600 dpi"}}, "600dpi"}};
        laser.choosesOrientation = true;
        t.printers.details["Office-Laser"] = laser;

        // The file holds four records written one after another, each exactly AddressRecord::kSize
        // bytes long.
        QFile addresses(t.files.LocalAddressFile());
        ASSERT_TRUE(addresses.open(QIODevice::WriteOnly));
        // The last field is the category letter, A or B, matching the category file written below;
        // the first record has "*".
        for (const AddressRecord& r :
             {AddressRecord::FromFields("Acme Tax Service",
                                        "Acme Tax Service\r\n1 Main St\r\nAnytown, ST 12345", "12345",
                                        "Thank you for your business", "*"),
              AddressRecord::FromFields("Doe, Jane", "Jane Doe\r\n2 Oak Ave\r\nSpringfield, IL 62704-1234",
                                        "62704-1234", "", "A"),
              AddressRecord::FromFields("Internal Revenue Service",
                                        "Internal Revenue Service\r\nAustin, TX 73301-0002", "73301-0002", "",
                                        "B"),
              AddressRecord::FromFields("Smith, John", "John Smith\r\n12 Elm St\r\nSpringfield, IL 62701",
                                        "62701", "", "A")})
            addresses.write(r.bytes.data(), AddressRecord::kSize);
        // The file is closed before LoadAllRecords reads it back, so every byte written has
        // reached the file.
        addresses.close();
        WriteBytes(t.files.LocalCategoryFile(), "A=Tax Clients\r\nB=Government Offices\r\n");
        // The category table is loaded from the file just written, and then the store loads the
        // four records.
        table.LoadCategories(t.files.LocalCategoryFile());
        store.LoadAllRecords();

        // These are the in-memory settings passed to the screens, kept apart from the values
        // stored through t.settings.
        settings.DBFolder = folder;
        settings.NoCategoryReminder = true;
        settings.DrakeYear = "2024";
        // The export list lives under C:\DRAKE24\Export once drive C is mapped below; each line
        // ends in CRLF.
        QDir().mkpath(base + "/drive-c/DRAKE24/Export");
        WriteBytes(base + "/drive-c/DRAKE24/Export/CLIENT.TXT",
                   "JOHN,SMITH,123456789,,,,,,,12 ELM ST,SPRINGFIELD,IL,62701\r\n"
                   "MARY,JONES,987654321,,,,,,,1 SMITHY LN,SPRINGFIELD,IL,62701\r\n"
                   "PAT,ADAMS,123004567,,,,,,,5 OAK ST,AUSTIN,TX,73301\r\n");
        t.drives->SetDrive('C', base + "/drive-c");
        settings.DrakePFDir = "C:\\DRAKE#\\PF";
        settings.DrakeFTDir = "C:\\DRAKE#\\FT";
    }

    // Every screen the help shows, in turn, with its object name; the visitor
    // shows it. The update window asks its question once it shows (answered
    // No here), so one message is shown in all.
    void ForEachScreen(const std::function<void(QWidget& screen, const QString& name)>& visit) {
        // Lines in these stored addresses are separated by \f, while the address records use \r\n.
        t.settings->WriteSetting("Default", "RetAddr", "Acme Tax Service\f1 Main St\fAnytown, ST 12345");
        t.settings->WriteSetting("Default", "MailAddr", "Jane Doe\f2 Oak Ave\fSpringfield, IL 62704-1234");
        t.settings->WriteSetting("Default", "PostNet", "62704-1234");
        t.settings->WriteSetting("Default", "EnvTagline", "Thank you for your business");
        // This names the COM-10 definition saved in SetUp together with its printer.
        t.settings->WriteSetting("Default", "EnvSize", "COM-10 on Office-Laser");
        t.settings->WriteSetting("Default", "DrakePFDir", settings.DrakePFDir);
        {
            // Seams whose screens the pictures do not open.
            const auto seams = [](frmMain&) {
                // Each seam returns an empty result or does nothing, so the main window's actions
                // that would open other screens open none.
                ComposerSeams s;
                s.selectAddresses = [](const QString&, int) { return std::vector<AddressRecord>{}; };
                s.saveAddress = [](const AddressRecord&) { return std::optional<AddressRecord>{}; };
                s.selectDrakeClients = [](int, int&) { return std::vector<AddressRecord>{}; };
                s.quickGrab = [] { return QString(); };
                s.verifyAddress = [](const QString& address, const QString&) { return VerifiedAddress{address, {}}; };
                s.uspsSettings = [] {};
                s.fileLocations = [] {};
                s.checkForUpdate = [](bool) {};
                return s;
            };
            // The main window is built inside its own block, so it is destroyed before the next
            // screen is made.
            frmMain main(t.services, t.files, store, settings, seams);
            main.Load(false);
            // A fixed size gives the picture the same size on every run.
            main.resize(900, 600);
            visit(main, "frmMain");
        }
        {
            frmDefine screen(t.services, t.files, definitions);
            // ASSERT_TRUE in this void method returns from ForEachScreen, so a failed Open skips
            // every screen after this one.
            ASSERT_TRUE(screen.Open());
            visit(screen, "frmDefine");
            // The dialog is rejected after the visit, so it closes without keeping changes.
            screen.reject();
        }
        {
            frmDefineAdd screen;
            visit(screen, "frmDefineAdd");
        }
        {
            // The last two members of the context are left empty.
            DatabaseScreenContext context{t.services, store, table, t.files, settings, {}, {}};
            frmDatabase screen(context, nullptr);
            screen.DesiredCaption = "Select Mailing Address";
            screen.WhichFilter = 2;
            screen.resize(760, 560);
            visit(screen, "frmDatabase");
            screen.close();
        }
        {
            frmCatDefine screen(table, t.files.LocalCategoryFile());
            visit(screen, "frmCatDefine");
        }
        {
            const AddressRecord mine = AddressRecord::FromFields(
                "Doe, Jane", "Jane Doe\r\n2 Oak Ave\r\nSpringfield, IL 62704", "62704", "", "A");
            const AddressRecord other = AddressRecord::FromFields(
                "Doe, Jane", "Jane Doe\r\n200 Pine Rd\r\nSpringfield, IL 62711", "62711", "", "A");
            frmEditConflict screen(mine, other);
            visit(screen, "frmEditConflict");
        }
        {
            // The import screen is given a guard that is already open on the store; if opening
            // fails, the remaining screens are skipped.
            DatabaseGuard guard;
            ASSERT_TRUE(guard.Open(store));
            frmImport screen(t.services, store, guard);
            visit(screen, "frmImport");
        }
        {
            DatabaseGuard guard;
            ASSERT_TRUE(guard.Open(store));
            KeepMine chooser;
            // The chooser keeps the user's version, so conflicts met while categorising need no
            // choice from a person.
            frmCategorize screen(store, guard, table, {2, 4}, chooser);
            visit(screen, "frmCategorize");
        }
        {
            frmExport screen(t.services);
            visit(screen, "frmExport");
        }
        {
            UspsChecker checker(t.services);
            frmUSPSSetup screen(t.services, checker);
            visit(screen, "frmUSPSSetup");
        }
        {
            // Indexing [1] needs at least two default fonts.
            FontSpec font = DefaultFonts()[1];
            frmFonts screen(2, font, t.services);
            visit(screen, "frmFonts");
        }
        {
            LogoSettings logo = LogoSettingsOf(settings);
            frmGraphic screen(logo, t.services, folder);
            visit(screen, "frmGraphic");
        }
        {
            ImbSettings imb{{"00", "270", "123456", ""}, true, false};
            frmImbSetup screen(imb, t.services);
            visit(screen, "frmImbSetup");
        }
        {
            // Only the first favourite is filled in fully; the second one has just a name.
            Favourites all;
            all[0].name = "Acme to IRS";
            all[0].retAddr = "Acme Tax Service\r\n1 Main St\r\nAnytown, ST 12345";
            all[0].mailAddr = "Internal Revenue Service\r\nAustin, TX 73301-0002";
            all[1].name = "Acme to Jane Doe";
            // The lambda captures all by reference and returns its first entry.
            frmFavAdd add(
                all, [&] { return all[0]; }, QImage(), t.services);
            visit(add, "frmFavAdd");
            frmFavEdit edit(all, QImage(), t.services);
            visit(edit, "frmFavEdit");
            frmFavProps props(1, all[0], QImage(), t.services);
            visit(props, "frmFavProps");
        }
        {
            // Front-Desk is listed here although SetUp gives the printers no queue of that name.
            frmPickPrinter screen({"Office-Laser", "Front-Desk"}, [] {});
            visit(screen, "frmPickPrinter");
        }
        {
            bool on = true;
            QString list = ",Office-Laser,";
            // The on flag and the list start with Office-Laser enclosed in commas.
            frmFilterEnvs screen(
                {"[Windows Default Printer]", "[Ask Each Time]", "Office-Laser", "Front-Desk"}, on, list);
            visit(screen, "frmFilterEnvs");
        }
        {
            frmPrinterPrefs screen("Office-Laser", t.printers.details["Office-Laser"],
                                   {{"Resolution", "300dpi"}});
            visit(screen, "frmPrinterPrefs");
        }
        {
            frmFileLocations screen(LocationsOf(settings), t.services);
            visit(screen, "frmFileLocations");
        }
        {
            // The backup target is created first, and Run is called before the visitor sees the
            // screen.
            const QString backup = base + "/backup";
            QDir().mkpath(backup);
            frmProgress screen(frmProgress::Backup, t.files.LocalPath(folder), backup, t.services);
            screen.show();
            screen.Run();
            visit(screen, "frmProgress");
        }
        {
            // A fixed date and time give the same picture each run; the second file is two days
            // newer and 394 bytes larger (4 × 394 against 3 × 394).
            const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
            frmFileReplace screen("Envelope.dat", {3 * 394, when}, {4 * 394, when.addDays(2)});
            visit(screen, "frmFileReplace");
        }
        {
            // The folder path and the message are passed as text; the drive doesn't have to be
            // unmapped for the screen to show them.
            frmFolderError screen("S:\\TOLVANE", "Drive S: is not mapped to a folder on this workstation.",
                                  t.services);
            visit(screen, "frmFolderError");
        }
        {
            frmAbout screen(folder, settings, t.services);
            visit(screen, "frmAbout");
        }
        {
            // The context carries the year 2024 and pointers to the store and category table.
            frmDrake screen(DrakeScreenContext{t.services, settings, 2024, nullptr, &store, &table, {}, {}},
                            1);
            screen.resize(760, 560);
            visit(screen, "frmDrake");
        }
        {
            frmDrakeCats screen(table, 3);
            visit(screen, "frmDrakeCats");
        }
        {
            frmPickGrab screen("123-45-6789",
                               {{"JOHN SMITH\r\n12 ELM ST\r\nSPRINGFIELD IL 62701", 'I',
                                 "JOHN SMITH, 12 ELM ST, SPRINGFIELD IL 62701"},
                                {"SMITH FAMILY TRUST\r\n12 ELM ST\r\nSPRINGFIELD IL 62701", 'F',
                                 "K-1: SMITH FAMILY TRUST, 12 ELM ST, SPRINGFIELD IL 62701"}});
            visit(screen, "frmPickGrab");
        }
        {
            // Its question comes once the window shows; the picture is of the window.
            t.messages.Answer(platform::MsgAnswer::No);
            // The update source keeps its files in the test's own temporary folder.
            update::UpdateSource source{"https://updates.tolvane.example", {}, t.dir()};
            const update::UpdateCheckResult offer{
                true,
                "Version 2024.2.0\r\n\r\n- Envelope sizes for every printer of the office.\r\n"
                "- USPS Addresses 3.0.",
                "2024.2.0.1"};
            // The answer No was queued just above, before the window is built; the question it
            // answers is the one message ScreenshotsTest expects to find shown.
            frmUpdate screen(offer, source, t.services);
            visit(screen, "frmUpdate");
        }
    }

    // Members are built in the order they are declared, so t exists before reactions takes
    // t.services and store takes t.files and reactions.
    TestServices t;
    QString base;
    // A Windows-style path, which resolves only through the drive S mapping made in SetUp.
    const QString folder = "S:\\TOLVANE";
    EnvelopeDefinitions definitions;
    categories::CategoryTable table;
    PromptingStoreReactions reactions{t.services};
    AddressStore store{t.files, reactions};
    MainSettings settings;
};
