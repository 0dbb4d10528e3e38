#pragma once
// A main window over a temporary database folder with three envelope sizes,
// its seams standing in for the other components' screens.
#include "database/screens/DatabasePrompts.h"
#include "envelope/screens/frmMain.h"
#include "support/TestDefinitions.h"
#include "support/TestServices.h"

#include <QApplication>

#include <gtest/gtest.h>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.SetDatabaseFolder(t.dir());
        SaveDefinitions({TestDefinition("COM-10", "HP"), TestDefinition("C5", "[Ask Each Time]"),
                         TestDefinition("Monarch", "Brother")});
    }
    void SaveDefinitions(const std::vector<EnvelopeDefinition>& defs) {
        EnvelopeDefinitions list;
        for (const auto& d : defs) list.Append(d);
        ASSERT_TRUE(list.SaveDefinitions(t.files.definitionsFile()));
    }
    // A queue taking Letter only, as the default printer.
    void InstallPrinter(const QString& name, bool isDefault = true) {
        t.printers.list.queues.push_back({name, {}, {}, isDefault});
        platform::PrintQueueDetails details;
        details.sizes = {{"Letter", "Letter", QSize(12240, 15840), {}}};
        details.defaultSize = "Letter";
        details.choosesOrientation = true;
        t.printers.details[name] = details;
    }
    // Seams whose screens are cancelled at once; a test sets the ones it uses.
    static ComposerSeams StandInSeams(frmMain&) {
        ComposerSeams seams;
        seams.selectAddresses = [](const QString&, int) { return std::vector<AddressRecord>{}; };
        seams.saveAddress = [](const AddressRecord&) { return std::optional<AddressRecord>{}; };
        seams.selectDrakeClients = [](int, int&) { return std::vector<AddressRecord>{}; };
        seams.quickGrab = [] { return QString(); };
        seams.verifyAddress = [](const QString& address, const QString&) { return VerifiedAddress{address, {}}; };
        seams.uspsSettings = [] {};
        seams.fileLocations = [] {};
        seams.checkForUpdate = [](bool) {};
        return seams;
    }
    std::unique_ptr<frmMain> Make() {
        return std::make_unique<frmMain>(t.services, t.files, store, mainSettings,
                                         &MainWindowTest::StandInSeams);
    }
    std::unique_ptr<frmMain> Open() {
        auto w = Make();
        w->Load(false);
        QApplication::setActiveWindow(w.get());
        return w;
    }
    template <class T> static T* Child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TestServices t;
    // The program's settings, which the window fills when it loads.
    MainSettings mainSettings;
    PromptingStoreReactions reactions{t.services};
    AddressStore store{t.files, reactions};
};
