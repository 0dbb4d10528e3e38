/*
 * Builds a database screen over an address file in a db subfolder of a temporary folder, which is
 * set as the database folder. Tests write raw records to the file, open the screen non-modally,
 * drive the list selection as a user would, and read records back from the file by number. context
 * bundles the services, store, category table, file paths and settings the screen is built from,
 * so it is declared after all of them.
 */
#pragma once
// A database screen over an address file in a temporary database folder.
#include "app/MainSettings.h"
#include "database/Categories.h"
#include "database/screens/DatabasePrompts.h"
#include "database/screens/frmDatabase.h"
#include "support/TestServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>

#include <gtest/gtest.h>

class DatabaseScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The subfolder is created before it is set as the database folder.
        QDir().mkpath(Folder());
        t.SetDatabaseFolder(Folder());
        settings.NoCategoryReminder = true;
    }
    QString Folder() const { return t.dir() + "/db"; }

    static AddressRecord Entry(const QString& name, const QString& address = {}, const QString& cats = "*",
                               const QString& barcode = {}) {
        // Unless given, the address is three lines starting with the name, the categories are "*",
        // and the tagline is empty.
        return AddressRecord::FromFields(
            name, address.isEmpty() ? name + "\r\n1 Main St\r\nAnytown, ST 12345" : address, barcode, {},
            cats);
    }
    void WriteFile(const std::vector<AddressRecord>& records) {
        QFile f(t.files.LocalAddressFile());
        // WriteOnly truncates, so the file holds exactly these records, laid end to end.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const auto& r : records) f.write(r.bytes.data(), AddressRecord::kSize);
    }
    AddressRecord FileRecord(int n) {
        QFile f(t.files.LocalAddressFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Record numbers start at 1, so record n begins at (n - 1) * kSize.
        f.seek(qint64(n - 1) * AddressRecord::kSize);
        AddressRecord r;
        EXPECT_EQ(f.read(r.bytes.data(), AddressRecord::kSize), AddressRecord::kSize);
        return r;
    }
    // Integer division ignores any partial record at the end of the file.
    qint64 FileRecords() const { return QFile(t.files.LocalAddressFile()).size() / AddressRecord::kSize; }

    // Shown (not modal, so that tests can act on it), after its first activation.
    std::unique_ptr<frmDatabase> Open(int purpose = 1, const QString& caption = "Select Return Address") {
        auto s = std::make_unique<frmDatabase>(context, nullptr);
        s->DesiredCaption = caption;
        s->WhichFilter = purpose;
        s->resize(900, 700);
        s->show();
        // Making the window active and then processing events lets its first activation run before
        // the test acts on it.
        QApplication::setActiveWindow(s.get());
        QApplication::processEvents();
        return s;
    }
    template <class T> static T* Child(QWidget* w, const char* name) {
        // EXPECT rather than ASSERT, so a missing child fails the test but returns null to the
        // caller instead of stopping.
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QStringList Names(const frmDatabase& s) {
        QStringList names;
        const auto& m = s.listModel();
        // Collects the display text of column 0 for each row of the list model, in row order.
        for (int row = 0; row < m.rowCount(); ++row) names << m.index(row, 0).data().toString();
        return names;
    }
    static QListView* List(QWidget* s) { return Child<QListView>(s, "lstNames"); }
    // Gives -1 when no row has that name.
    static int RowNamed(const frmDatabase& s, const QString& name) { return int(Names(s).indexOf(name)); }
    // Makes the row current and the only highlighted one, as a click does.
    static void Click(frmDatabase& s, int row) {
        List(&s)->selectionModel()->setCurrentIndex(s.listModel().index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect);
    }
    // Replaces the highlighted rows with the given ones and leaves the current row unchanged,
    // unlike Click.
    static void Highlight(frmDatabase& s, const std::vector<int>& rows) {
        auto* sel = List(&s)->selectionModel();
        sel->clearSelection();
        for (int row : rows) sel->select(s.listModel().index(row, 0), QItemSelectionModel::Select);
    }

    TestServices t;
    PromptingStoreReactions reactions{t.services};
    AddressStore store{t.files, reactions};
    categories::CategoryTable cats;
    MainSettings settings;
    DatabaseScreenContext context{t.services, store, cats, t.files, settings, {}, {}};
};
