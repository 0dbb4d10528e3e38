/*
 * Runs the address database screen: a sorted, filtered list of the loaded records beside five
 * field boxes, with adding, editing, removing, categorizing, importing, exporting and Zip+4
 * checks. The constructor opens m_guard on the store, and the first showEvent queues
 * FirstActivation, which loads every record and fills the list. Any failed read or write, or a
 * cancel at a file-error prompt, ends in Abandon, which closes the guard and rejects. Editing
 * works on the loaded copy: BeginEdit snapshots the record from the file, each keystroke goes
 * through BoxEdited into the loaded record, and FinishEdit writes against that snapshot while
 * CancelEdit restores it. One application-wide event filter routes keys, focus and resizes through
 * ScreenKey and the focus rules.
 */
#include "database/screens/frmDatabase.h"

#include "address/FieldEditing.h"
#include "address/PostnetCode.h"
#include "app/DataFiles.h"
#include "app/HelpTopics.h"
#include "app/MainSettings.h"
#include "database/Categories.h"
#include "database/NameSuggestions.h"
#include "database/screens/frmCatDefine.h"
#include "database/screens/frmCategorize.h"
#include "database/screens/frmEditConflict.h"
#include "database/screens/frmExport.h"
#include "database/screens/frmImport.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "ui/CListSearch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Remembers whether the chooser was asked: a conflict was found.
class NotingChooser : public ConflictChooser {
public:
    explicit NotingChooser(ConflictChooser& chooser) : m_chooser(chooser) {}
    Choice Choose(const AddressRecord& mine, const AddressRecord& other) override {
        asked = true;
        return m_chooser.Choose(mine, other);
    }
    bool asked = false;

private:
    ConflictChooser& m_chooser;
};

// The user put the focus in a box (click, Tab, its label's key); focus that
// comes back with the window, as after a message box, does not begin an edit.
bool UserMovedFocus(const QFocusEvent* event) {
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: return true;
    default: return false;
    }
}

} // namespace

frmDatabase::frmDatabase(DatabaseScreenContext& context, QWidget* mainWindow)
    : QDialog(mainWindow), m_context(context), m_services(context.services), m_store(context.store),
      m_mainWindow(mainWindow) {
    setObjectName("frmDatabase");
    setWindowTitle("Address Database");
    // SelectedRecordNumbers is emptied up front, so a screen closed without Select hands back no
    // entries.
    SelectedRecordNumbers.clear();
    // A guard that cannot open only marks the screen abandoned here; FirstActivation then closes
    // the screen once it has been shown.
    if (!m_guard.Open(m_store)) m_abandoned = true;
    m_model = new AddressListModel(m_store.LoadedRecords(), this);
    BuildControls();
    BuildMenus();
    m_search = new CListSearch([this] { m_services.Beep(); });
    m_search->setParent(this);
    lstNames->setProperty("sorted", true);
    m_search->SetClient(lstNames);

    // showEvent enables txtFilter from the stored filter state, and SetSearchOn enables txtSearch.
    txtFilter->setEnabled(false);
    txtSearch->setEnabled(false);

    // The stored font size is normalised and written back, so the later +2 and -2 steps in
    // ScreenKey start from a value NormaliseListFontSize accepts.
    m_context.settings.ListFontSize = settings::NormaliseListFontSize(m_context.settings.ListFontSize);
    SetTextSize(m_context.settings.ListFontSize);
    // The screen takes the main window's geometry and maximised state, so it opens over that
    // window.
    if (m_mainWindow) {
        setGeometry(m_mainWindow->geometry());
        if (m_mainWindow->isMaximized()) setWindowState(Qt::WindowMaximized);
    }
    // One filter for the whole application sees every event of the screen's
    // widgets once; a second filter on a widget would handle its events twice.
    qApp->installEventFilter(this);
    ShowEntry();
}

frmDatabase::~frmDatabase() {
    // Removes the application-wide filter so that no later event reaches a destroyed screen.
    qApp->removeEventFilter(this);
    m_guard.Close();
}

// WhichFilter picks the filter state: 1 uses the RetCatFilter settings, 2 uses the MailCatFilter
// settings, and any other value uses the context's saveFilter. StoreFilter below makes the same
// choice.
CategoryFilterState frmDatabase::Filter() const {
    const MainSettings& s = m_context.settings;
    if (WhichFilter == 1) return {s.RetCatFilterOn, s.RetCatFilter};
    if (WhichFilter == 2) return {s.MailCatFilterOn, s.MailCatFilter};
    return m_context.saveFilter;
}

void frmDatabase::StoreFilter(const CategoryFilterState& state) {
    MainSettings& s = m_context.settings;
    if (WhichFilter == 1) {
        s.RetCatFilterOn = state.on;
        s.RetCatFilter = state.text;
    } else if (WhichFilter == 2) {
        s.MailCatFilterOn = state.on;
        s.MailCatFilter = state.text;
    } else {
        m_context.saveFilter = state;
    }
}

void frmDatabase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later show events return here, keeping the filter state the user has set since.
    if (m_activated) return;
    // The style has polished the controls now: their sizes are final.
    setMinimumSize(MinimumSizeForControls());
    m_activated = true;
    // The caller sets the purpose after construction: show its filter state.
    const CategoryFilterState filter = Filter();
    // Signals are blocked so that filling these controls runs none of their handlers before the
    // records are loaded.
    const QSignalBlocker a(chkFilter), b(txtFilter);
    chkFilter->setChecked(filter.on);
    txtFilter->setText(filter.text);
    txtFilter->setEnabled(filter.on);
    mnuFilter->setChecked(filter.on);
    // Queued, so the load and any message box come after the show event has finished.
    QMetaObject::invokeMethod(this, &frmDatabase::FirstActivation, Qt::QueuedConnection);
}

void frmDatabase::FirstActivation() {
    if (m_abandoned) return Abandon();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdLoading->show();
    LoadingCount(0);
    const bool loaded = m_store.LoadAllRecords();
    QApplication::restoreOverrideCursor();
    if (!loaded) return Abandon();
    FillList(0);
    RenewCategoryTips();
    // An unreadable file is said so, never taken for no categories.
    if (CategoriesReadable() && m_context.categories.DefinedSet() == "*" &&
        !m_context.settings.NoCategoryReminder)
        AskToDefineCategories();
    // With WhichFilter 0 the screen opens straight into adding PendingRecord as a new entry;
    // FinishEdit then accepts the screen and CancelEdit rejects it.
    if (WhichFilter == 0) Add();
}

void frmDatabase::ShowEntryCount() {
    const int count = m_model->rowCount();
    // For example, a count of 1 gives "... - 1 Entry" and a count of 12 gives "... - 12 Entries".
    setWindowTitle(DesiredCaption + " - " + QString::number(count) + " Entr" + (count == 1 ? "y" : "ies"));
}

void frmDatabase::AskToDefineCategories() {
    platform::Message q;
    q.title = "Define Categories Now?";
    q.text = "You currently do not have any address database categories defined.\r\n\r\n"
             "Categories allow you to filter your list of addresses, to display only certain types of "
             "addresses at a time. This makes it easier to select the address you want without having to "
             "scroll through the entire list of addresses.\r\n\r\n"
             "Would you like to define some categories now?";
    q.buttons = platform::MsgButtons::YesNoCancel;
    q.icon = platform::MsgIcon::Question;
    q.helpTopic = help::kAddressDatabase;
    // Yes opens the definitions and No just goes on. Cancel leads to a second question that can
    // turn the reminder off in the settings.
    const platform::MsgAnswer answer = m_services.messages->Show(q);
    if (answer == platform::MsgAnswer::Yes) {
        DefineCategories();
    } else if (answer == platform::MsgAnswer::Cancel) {
        platform::Message off;
        off.title = "Turn Off Category Reminder?";
        off.text = "Do you want to turn off the reminder about defining address database categories?";
        off.buttons = platform::MsgButtons::YesNo;
        off.icon = platform::MsgIcon::Question;
        off.defaultButton = 2;
        if (m_services.messages->Show(off) == platform::MsgAnswer::Yes)
            m_context.settings.NoCategoryReminder = true;
    }
}

void frmDatabase::RenewCategoryTips() {
    const QString legend = m_context.categories.Legend();
    // The categories box tooltip is the legend plus "*=Always", separated by three spaces only
    // when the legend is not empty.
    txtData[4]->setToolTip(legend + (legend.isEmpty() ? "" : "   ") + "*=Always");
    txtFilter->setToolTip(legend);
}

// reselect is a record number, not a row. The list is rebuilt from ListFilter, and the row holding
// that record becomes current; row 0 is used when reselect is 0 or the record is filtered out.
void frmDatabase::FillList(int reselect) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdLoading->show();
    cmdLoading->raise();
    LoadingCount(0);
    m_filling = true;
    m_model->Fill(ListFilter());
    LoadingCount(m_model->rowCount() - 1);
    m_widest = WidestItem();
    int row = 0;
    if (reselect != 0) {
        const int at = m_model->RowOf(reselect);
        if (at >= 0) row = at;
    }
    MakeCurrent(row);
    m_filling = false;
    ShowEntryCount();
    SetColumns();
    cmdLoading->hide();
    QApplication::restoreOverrideCursor();
    // During an edit the boxes keep the user's text instead of being reloaded from the current
    // row.
    if (!m_editing) ShowEntry();
}

bool frmDatabase::eventFilter(QObject* watched, QEvent* event) {
    // Resizes of m_client re-run the layout but are still passed on.
    if (watched == m_client && event->type() == QEvent::Resize) {
        LayOut();
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only widgets in this screen's own window are handled; message boxes and other dialogs pass
    // through.
    if (!widget || widget->window() != this) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // Returning true swallows the key before the focused control sees it.
        if (ScreenKey(static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::FocusIn:
        // cmdHideUnderList and cmdHideUnderCancel only pass focus on, to cmdCancel or lstNames,
        // whichever can take it.
        if (watched == cmdHideUnderList) {
            (cmdCancel->isEnabled() && cmdCancel->isVisible() ? static_cast<QWidget*>(cmdCancel) : lstNames)
                ->setFocus();
        } else if (watched == cmdHideUnderCancel) {
            (lstNames->isEnabled() ? static_cast<QWidget*>(lstNames) : cmdCancel)->setFocus();
        } else if (watched == txtFilter) {
            ShowCategoryHelp(true);
        } else {
            for (int i = 0; i < 5; ++i) {
                if (watched != txtData[size_t(i)]) continue;
                // A data box that the user enters while browsing starts an edit, then gets the
                // focus back, because BeginEdit moves it to the name box. Focus that arrives while
                // the boxes are being filled (m_showing) is ignored.
                if (!m_editing && !m_showing && UserMovedFocus(static_cast<QFocusEvent*>(event))) {
                    QWidget* box = txtData[size_t(i)];
                    if (BeginEdit()) box->setFocus();
                }
                // Entering the barcode box during an edit, including just after BeginEdit above,
                // rewrites its text through BarcodeOnEntering.
                if (i == 2 && m_editing) EnterBarcodeBox();
            }
        }
        break;
    case QEvent::FocusOut:
        if (watched == txtFilter) ShowCategoryHelp(false);
        if (watched == txtSearch) SearchLeft();
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// Keys the screen sees before its controls.
bool frmDatabase::ScreenKey(QKeyEvent* key) {
    QWidget* focus = QApplication::focusWidget();
    // Enter in the search box refills the list only if the search changed since the last fill. The
    // key is always swallowed, so it cannot press the default Select button.
    if (focus == txtSearch && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (m_searchChanged) {
            m_searchChanged = false;
            FillList(m_current);
        }
        return true;
    }
    // While editing, or while typing in the filter or search box, all other keys go to the
    // control.
    if (m_editing || focus == txtFilter || focus == txtSearch) return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int k = key->key();
    // Alt+Enter edits, Insert adds and Delete removes; each key is swallowed even when its button
    // is disabled.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && mods == Qt::AltModifier) {
        if (cmdEdit->isEnabled()) BeginEdit();
        return true;
    }
    if (k == Qt::Key_Insert && mods == Qt::NoModifier) {
        if (cmdAdd->isEnabled()) Add();
        return true;
    }
    if (k == Qt::Key_Delete && mods == Qt::NoModifier) {
        if (cmdRemove->isEnabled()) Remove();
        return true;
    }
    // Ctrl or Ctrl+Shift with +/= or -/_ changes the list text size by 2, so 10 becomes 12 or 8.
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (k == Qt::Key_Plus || k == Qt::Key_Equal) {
            SetTextSize(m_context.settings.ListFontSize + 2);
            return true;
        }
        if (k == Qt::Key_Minus || k == Qt::Key_Underscore) {
            SetTextSize(m_context.settings.ListFontSize - 2);
            return true;
        }
    }
    // In the list, control characters 1–26 are swallowed when Ctrl is held, except Ctrl+A.
    // Printable characters feed the incremental search, which consumes the key when KeyPress
    // returns 0.
    if (focus == lstNames && !key->text().isEmpty()) {
        const int c = key->text().at(0).unicode();
        if (c >= 1 && c <= 26) return (mods & Qt::ControlModifier) && k != Qt::Key_A;
        if (c >= 32 && mods != Qt::ControlModifier && mods != Qt::AltModifier)
            return m_search->KeyPress(c) == 0;
    }
    return false;
}

const AddressRecord& frmDatabase::Loaded(int n) const { return m_store.LoadedRecords()[size_t(n)]; }

QString frmDatabase::BoxText(int field) const {
    // The address box holds "\n" line breaks while the record keeps "\r\n", so the text is
    // converted here and back again in SetBoxText.
    if (field == 1) return txtAddress->toPlainText().replace("\n", "\r\n");
    return static_cast<QLineEdit*>(txtData[size_t(field)])->text();
}

void frmDatabase::SetBoxText(int field, const QString& text) {
    const bool showing = m_showing;
    // m_showing is saved and restored rather than cleared, so nested calls stay marked; BoxEdited
    // ignores changes made while it is set.
    m_showing = true;
    if (field == 1)
        txtAddress->setPlainText(QString(text).replace("\r\n", "\n"));
    else
        static_cast<QLineEdit*>(txtData[size_t(field)])->setText(text);
    m_showing = showing;
}

int frmDatabase::CurrentRow() const {
    const QModelIndex current = lstNames->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::vector<int> frmDatabase::HighlightedRows() const {
    std::vector<int> rows;
    // Sorted so the rows run top to bottom, whatever order they were highlighted in.
    for (const QModelIndex& i : lstNames->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void frmDatabase::MakeCurrent(int row) {
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect makes the row both the current one and the only highlighted one.
    lstNames->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    lstNames->scrollTo(index);
}

void frmDatabase::ShowEntry() {
    const int row = CurrentRow();
    // With no current row, record 0 is shown, and the entry controls below are disabled.
    m_current = row >= 0 ? m_model->RecordAt(row) : 0;
    const AddressRecord& r = Loaded(m_current);
    for (int i = 0; i < 5; ++i)
        SetBoxText(i, i == 4 ? NormaliseCategories(r.Categories()) : r.Field(RecordField(i)));
    ShowBarcodeMatch();
    const bool entry = m_current != 0;
    fraAddr->setEnabled(entry);
    cmdUSPS->setEnabled(entry);
    cmdEdit->setEnabled(entry);
    cmdRemove->setEnabled(entry);
    for (QLabel* label : lblData) label->setEnabled(entry);
    ShowEditState();
}

void frmDatabase::ShowBarcodeMatch() {
    // The barcode box turns bold red when its barcode disagrees with the Zip in the address box.
    const bool differs = !BarcodeMatchesZip(BoxText(2), ZipFromAddress(BoxText(1)));
    QPalette p = txtData[2]->palette();
    p.setColor(QPalette::Text, differs ? QColor(Qt::red) : palette().color(QPalette::Text));
    txtData[2]->setPalette(p);
    QFont f = txtData[2]->font();
    f.setBold(differs);
    txtData[2]->setFont(f);
}

void frmDatabase::ShowEditState() {
    const bool editing = m_editing;
    // Browsing and editing swap controls: during an edit the list and filters are locked, the edit
    // buttons replace the main ones, and the boxes take the normal base colour instead of the
    // button colour.
    lstNames->setEnabled(!editing);
    for (QWidget* w : {static_cast<QWidget*>(chkFilter), static_cast<QWidget*>(txtFilter),
                       static_cast<QWidget*>(chkSearch), static_cast<QWidget*>(txtSearch)})
        w->setVisible(!editing);
    fraButtons->setVisible(!editing);
    fraEdit->setVisible(editing);
    cmdSelect->setDefault(!editing);
    imgSuggest->setVisible(editing);
    imgDisabled->setVisible(!editing);
    for (QWidget* box : txtData) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base,
                   editing ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
        box->setPalette(p);
    }
    // Every Options item except mnuDefine is disabled during an edit, so categories can still be
    // defined while editing.
    for (QAction* a : mnuOptions->actions())
        if (a != mnuDefine) a->setEnabled(!editing);
    mnuHighlightAll->setEnabled(!editing && QApplication::focusWidget() == lstNames);
    mnuTextSize->setEnabled(!editing);
    cmdHideUnderList->setEnabled(!editing);
}

bool frmDatabase::BeginEdit() {
    // Refuses when there is no entry or an edit is already running; true means the edit has begun.
    if (m_current == 0 || m_editing) return false;
    AddressRecord inFile;
    // The record is re-read from the file rather than taken from the loaded copy, so changes by
    // other users show up; a failed read abandons the screen.
    if (!m_store.ReadRecord(m_current, inFile)) {
        Abandon();
        return false;
    }
    // The file's version is the snapshot that FinishEdit writes against and CancelEdit restores.
    m_snapshot = inFile;
    // A changed entry replaces the loaded copy. A deleted one is edited from the old loaded copy
    // only if the user says Yes; otherwise the list moves to its neighbour.
    if (!SameRecord(inFile, Loaded(m_current), false)) {
        platform::Message m;
        if (!inFile.IsDeleted()) {
            m.title = "Updated Entry";
            m.text = "Another user has modified this entry.\r\n\r\nYou may edit the updated version.";
            m.icon = platform::MsgIcon::Information;
            m_services.messages->Show(m);
            m_store.PutLoadedRecord(m_current, inFile);
        } else {
            m.title = "Deleted Entry";
            m.text = "Another user has deleted this entry.\r\n\r\nDo you want to un-delete and edit it?";
            m.buttons = platform::MsgButtons::YesNo;
            m.icon = platform::MsgIcon::Question;
            if (m_services.messages->Show(m) != platform::MsgAnswer::Yes) {
                m_store.PutLoadedRecord(m_current, inFile);
                FillListAtNeighbour();
                lstNames->setFocus();
                return false;
            }
        }
    }
    m_editing = true;
    ShowEntry();
    // OtherFocusReason is not a user focus reason, so the event filter starts no second edit.
    txtData[0]->setFocus(Qt::OtherFocusReason);
    ShowHelpInfo(txtData[0]);
    return true;
}

void frmDatabase::FinishEdit() {
    if (!m_editing) return;
    const int n = m_current;
    // The dialog chooser is wrapped so that FinishEdit learns whether a conflict came up.
    DialogConflictChooser dialogs(m_services, this);
    NotingChooser chooser(dialogs);
    const AddressRecord mine = Loaded(n);
    // The write gets the snapshot and the loaded record; a Cancelled outcome abandons the screen.
    const WriteOutcome outcome = m_store.WriteRecordChecked(m_guard, n, m_snapshot, mine, chooser);
    if (outcome == WriteOutcome::Cancelled) return Abandon();
    m_snapshot = Loaded(n);
    // The Categorize dialog opens for this one record only when a new entry was written without a
    // conflict, its categories box was never typed in, and the defined set is more than "*".
    // Cancelling in that dialog abandons the screen.
    if (outcome == WriteOutcome::Written && !chooser.asked && m_newEntry && !m_categoriesTouched &&
        m_context.categories.DefinedSet() != "*") {
        frmCategorize categorize(m_store, m_guard, m_context.categories, {n}, dialogs, this);
        categorize.exec();
        if (!categorize.Completed()) return Abandon();
        m_snapshot = Loaded(n);
    }
    m_editing = false;
    const bool added = m_newEntry;
    m_newEntry = false;
    // A new entry goes through ShowSavedEntry, so filters that would hide it are turned off first.
    if (added)
        ShowSavedEntry(n);
    else
        FillList(n);
    ShowEntry();
    lstNames->setFocus();
    // With WhichFilter 0 the saved entry is handed back in PendingRecord, and the screen closes at
    // once.
    if (WhichFilter == 0) {
        PendingRecord = Loaded(n);
        m_pendingSaved = true;
        done(Accepted);
    }
}

// A filter that hides the entry just added is turned off, search first,
// so that the user sees it saved and does not add it again.
void frmDatabase::ShowSavedEntry(int n) {
    const AddressRecord& saved = Loaded(n);
    RecordFilter filter = ListFilter();
    // For example, a saved entry that fails only the search turns the search off and then passes,
    // so the category filter stays on.
    if (!PassesFilter(saved, filter) && filter.searchOn) {
        SetSearchOn(false);
        m_searchChanged = false; // the list below shows the search as it is
        filter.searchOn = false;
    }
    if (!PassesFilter(saved, filter) && filter.categoryOn) SetCategoryFilterOn(false);
    FillList(n);
}

void frmDatabase::SetSearchOn(bool on) {
    const QSignalBlocker block(chkSearch);
    chkSearch->setChecked(on);
    txtSearch->setEnabled(on);
}

void frmDatabase::SetCategoryFilterOn(bool on) {
    {
        const QSignalBlocker block(chkFilter);
        chkFilter->setChecked(on);
    }
    txtFilter->setEnabled(on);
    mnuFilter->setChecked(on);
    CategoryFilterState state = Filter();
    state.on = on;
    StoreFilter(state);
}

RecordFilter frmDatabase::ListFilter() const {
    const CategoryFilterState state = Filter();
    // Combines the stored category filter with the live search check box and text.
    return {state.on, state.text, chkSearch->isChecked(), txtSearch->text()};
}

void frmDatabase::CancelEdit() {
    if (!m_editing) return;
    const int n = m_current;
    // Cancelling a new entry goes through Remove, which asks the user. If they keep the entry, its
    // loaded copy is reset to the snapshot and it stays in the file.
    if (m_newEntry) {
        m_editing = false;
        m_newEntry = false;
        ShowEntry();
        lstNames->setFocus();
        const int row = m_model->RowOf(n);
        if (row >= 0) MakeCurrent(row);
        Remove();
        // Kept: the list shows the entry as the file holds it.
        if (!Loaded(n).IsDeleted()) {
            m_store.PutLoadedRecord(n, m_snapshot);
            FillList(n);
        }
        // With WhichFilter 0 a cancelled add rejects the screen, whether or not the entry was
        // kept.
        if (WhichFilter == 0) done(Rejected);
        return;
    }
    // An existing entry gets back the file's version taken by BeginEdit, undoing every BoxEdited
    // change to the loaded copy.
    m_store.PutLoadedRecord(n, m_snapshot);
    m_editing = false;
    FillList(n);
    ShowEntry();
    lstNames->setFocus();
}

void frmDatabase::Add() {
    // A plain add uses the placeholder name, while WhichFilter 0 takes the fields from
    // PendingRecord; either way the categories start as "*".
    QString name = "- NEW ENTRY -", address, barcode, tagline;
    if (WhichFilter == 0) {
        name = PendingRecord.DisplayName();
        address = PendingRecord.FullAddress();
        barcode = PendingRecord.PostnetBarcode();
        tagline = PendingRecord.EnvelopeTagline();
    }
    const AddressRecord added = AddressRecord::FromFields(name, address, barcode, tagline, "*");
    const int n = m_store.AppendRecord(added);
    // AppendRecord returning 0 abandons the screen. Otherwise the new record goes straight into
    // the sorted model without a full refill.
    if (n == 0) return Abandon();
    m_filling = true;
    MakeCurrent(m_model->InsertSorted(n));
    m_filling = false;
    ShowEntryCount();
    ShowEntry();
    m_snapshot = added;
    // These flags drive FinishEdit's categorize step and CancelEdit's removal of the entry.
    m_newEntry = true;
    m_categoriesTouched = false;
    BeginEdit();
}

void frmDatabase::Remove() {
    const std::vector<int> rows = HighlightedRows();
    platform::Message q;
    q.title = "Verify";
    q.buttons = platform::MsgButtons::YesNo;
    q.defaultButton = 2;
    // With one highlighted row or none, the current entry is deleted; with more, one question
    // covers them all. A Deleted record is written over each entry, and any failed write abandons
    // the screen.
    if (rows.size() <= 1) {
        if (m_current == 0) return;
        q.text = "Delete this entry?\r\n\r\n" + Loaded(m_current).DisplayName();
        q.icon = platform::MsgIcon::Question;
        if (m_services.messages->Show(q) == platform::MsgAnswer::Yes) {
            if (!m_store.WriteRecord(m_guard, m_current, AddressRecord::Deleted())) return Abandon();
            // After a single delete the list reselects a neighbour of the deleted entry.
            FillListAtNeighbour();
        }
    } else {
        q.text = "Delete " + QString::number(rows.size()) + " highlighted entries?";
        if (m_services.messages->Show(q) == platform::MsgAnswer::Yes) {
            for (int row : rows) {
                const int n = m_model->RecordAt(row);
                // Rows mapping to record 0 are skipped.
                if (n == 0) continue;
                if (!m_store.WriteRecord(m_guard, n, AddressRecord::Deleted())) return Abandon();
            }
            FillList(0);
        }
    }
    lstNames->setFocus();
}

void frmDatabase::FillListAtNeighbour() {
    const int row = CurrentRow();
    int neighbour = 0;
    // For example, current row 4 of 10 reselects row 5's record, row 9 of 10 reselects row 8's,
    // and a lone row gives 0, which is the first row.
    if (row >= 0 && row + 1 < m_model->rowCount())
        neighbour = m_model->RecordAt(row + 1);
    else if (row > 0)
        neighbour = m_model->RecordAt(row - 1);
    FillList(neighbour);
}

void frmDatabase::Select() {
    if (m_editing) return;
    // A current row with nothing highlighted counts as highlighted, so Select returns the current
    // entry when there is one.
    if (!lstNames->selectionModel()->hasSelection() && CurrentRow() >= 0)
        lstNames->selectionModel()->select(lstNames->currentIndex(), QItemSelectionModel::Select);
    SelectedRecordNumbers.clear();
    // Record numbers in list order stay in SelectedRecordNumbers, so SelectedRecords can read them
    // after the screen closes.
    for (int row : HighlightedRows()) SelectedRecordNumbers.push_back(m_model->RecordAt(row));
    done(Accepted);
}

std::vector<AddressRecord> frmDatabase::SelectedRecords() const {
    std::vector<AddressRecord> records;
    for (int n : SelectedRecordNumbers) records.push_back(Loaded(n));
    return records;
}

void frmDatabase::reject() {
    // Esc during an edit cancels only the edit; the screen stays open.
    if (m_editing) return CancelEdit();
    SelectedRecordNumbers.clear();
    done(Rejected);
}

void frmDatabase::closeEvent(QCloseEvent* event) {
    if (m_editing) CancelEdit();
    // done runs only while the screen is still visible, so a close that comes after done does not
    // reject a second time.
    if (isVisible()) {
        SelectedRecordNumbers.clear();
        done(Rejected);
    }
    event->accept();
}

void frmDatabase::done(int result) {
    // Every exit through done closes the guard before the dialog ends.
    m_guard.Close();
    QDialog::done(result);
}

void frmDatabase::Abandon() {
    m_abandoned = true;
    m_editing = false;
    SelectedRecordNumbers.clear();
    done(Rejected);
}

void frmDatabase::Import() {
    {
        frmImport dialog(m_services, m_store, m_guard, this);
        dialog.exec();
    }
    // The whole file is reloaded because the import writes to it; failure abandons the screen.
    if (!m_store.LoadAllRecords()) return Abandon();
    FillList(m_current);
}

void frmDatabase::Export() {
    if (CurrentRow() < 0) return;
    if (m_current == 0 && HighlightedRows().size() <= 1) return;
    // The entries are gathered only when ExportToCsvFile calls the lambda; the accessor keeps the
    // shared number vector alive.
    ExportToCsvFile(m_services, this, [this] {
        if (!lstNames->selectionModel()->hasSelection())
            lstNames->selectionModel()->select(lstNames->currentIndex(), QItemSelectionModel::Select);
        auto numbers = std::make_shared<std::vector<int>>();
        for (int row : HighlightedRows())
            if (row != 0) numbers->push_back(m_model->RecordAt(row));
        ExportEntries entries;
        entries.count = qsizetype(numbers->size());
        entries.at = [this, numbers](qsizetype i) -> const AddressRecord& {
            return Loaded((*numbers)[size_t(i)]);
        };
        return entries;
    });
}

void frmDatabase::Categorize() {
    if (m_current == 0 && HighlightedRows().size() <= 1) return;
    std::vector<int> numbers;
    for (int row : HighlightedRows()) numbers.push_back(m_model->RecordAt(row));
    // With nothing highlighted, the current entry is categorized on its own.
    if (numbers.empty()) numbers.push_back(m_current);
    DialogConflictChooser chooser(m_services, this);
    m_services.CloseHelpWindows();
    frmCategorize dialog(m_store, m_guard, m_context.categories, numbers, chooser, this);
    dialog.exec();
    // Completed is false when a file-error prompt was cancelled mid-write, so the screen abandons.
    if (!dialog.Completed()) return Abandon();
    ShowEntry();
}

bool frmDatabase::CategoriesReadable() {
    const QString& error = m_context.categories.ReadError();
    // An empty error means the file was read; otherwise the message names the local category file
    // and the error.
    if (error.isEmpty()) return true;
    m_services.messages->Show(platform::MakeMessage(
        "Categories Cannot Be Read",
        "The category definitions cannot be read from\r\n\r\n" + m_context.files.LocalCategoryFile() +
            "\r\n\r\n" + error + ".\r\n\r\nThey cannot be changed until the file can be read.",
        platform::MsgIcon::Exclamation));
    return false;
}

void frmDatabase::DefineCategories() {
    if (!CategoriesReadable()) return;
    m_services.CloseHelpWindows();
    frmCatDefine dialog(m_context.categories, m_context.files.LocalCategoryFile(), this);
    dialog.exec();
    // Tips are renewed because the dialog changes the shared category table as the user types.
    RenewCategoryTips();
    if (m_editing) ShowHelpInfo(QApplication::focusWidget());
}

void frmDatabase::VerifyZip() {
    // A Zip+4 check first begins an edit when none is running, and stops if the edit cannot begin.
    if (!m_editing && !BeginEdit()) return;
    txtAddress->setFocus();
    QString point;
    // Without verifyAddress the barcode is still rebuilt, with an empty delivery point.
    if (m_context.verifyAddress) {
        m_services.CloseHelpWindows();
        const VerifiedAddress checked = m_context.verifyAddress(BoxText(1), BoxText(0));
        if (checked.address != BoxText(1))
            txtAddress->setPlainText(QString(checked.address).replace("\r\n", "\n"));
        point = checked.deliveryPoint;
    }
    // Focus reaches the barcode box before its text is set, so the filter's EnterBarcodeBox runs
    // first and the checked barcode then replaces its result.
    txtData[2]->setFocus();
    // The delivery point makes the barcode the full routing code.
    static_cast<QLineEdit*>(txtData[2])->setText(BarcodeOfChecked({BoxText(1), point}));
    ShowBarcodeMatch();
    txtAddress->setFocus();
}

void frmDatabase::Suggest() {
    if (!m_editing) return;
    // Suggestions come from the address box; when there are none, no menu opens.
    const QStringList items = DisplayNameSuggestions(BoxText(1));
    if (items.isEmpty()) return;
    QMenu menu(this);
    menu.setObjectName("mnuSuggest");
    menu.addAction("Suggested Display Names:")->setEnabled(false);
    for (const QString& item : items) {
        QAction* a = menu.addAction(item);
        connect(a, &QAction::triggered, this, [this, item] {
            // The menu items show "&" doubled so it is not taken as a shortcut mark; the name box
            // gets it single.
            static_cast<QLineEdit*>(txtData[0])->setText(QString(item).replace("&&", "&"));
        });
    }
    menu.exec(imgSuggest->mapToGlobal(imgSuggest->rect().center()));
}

void frmDatabase::BoxEdited(int field) {
    // Each change made by the user passes through EditField, which may rewrite the text, cut it or
    // refuse characters. The result goes back to the box and into the loaded record.
    if (m_showing || !m_editing) return;
    const QString typed = BoxText(field);
    const EditedField edit = EditField(RecordField(field), typed);
    // The cursor stays where it was, clamped to the new length; for example, a cursor at 12 in a
    // text cut to 10 goes to 10. A cut address puts the cursor at the end.
    if (edit.text != typed) {
        if (field == 1) {
            QTextCursor cursor = txtAddress->textCursor();
            const int at = cursor.position();
            SetBoxText(1, edit.text);
            if (edit.cut) {
                txtAddress->moveCursor(QTextCursor::End);
            } else {
                cursor.setPosition(std::min(at, int(txtAddress->toPlainText().size())));
                txtAddress->setTextCursor(cursor);
            }
        } else {
            auto* line = static_cast<QLineEdit*>(txtData[size_t(field)]);
            const int at = line->cursorPosition();
            SetBoxText(field, edit.text);
            line->setCursorPosition(std::min(at, int(edit.text.size())));
        }
    }
    if (!edit.refused.isEmpty()) {
        platform::Message m;
        m.title = "Characters Not Stored";
        m.text = "The address database cannot store these characters:\r\n\r\n" + edit.refused +
                 "\r\n\r\nThey have been left out; the rest of the text is kept.";
        m.icon = platform::MsgIcon::Exclamation;
        m_services.messages->Show(m);
    }
    // Typing in the categories box keeps its cursor at the end and marks the categories as set by
    // hand, so FinishEdit skips its categorize step.
    if (field == 4) {
        static_cast<QLineEdit*>(txtData[4])->end(false);
        m_categoriesTouched = true;
    }
    // Only the loaded copy changes here; FinishEdit is what writes to the file.
    AddressRecord r = Loaded(m_current);
    r.SetField(RecordField(field), edit.text);
    m_store.PutLoadedRecord(m_current, r);
    // A changed name refreshes only its own row in the model.
    if (field == 0) {
        const int row = m_model->RowOf(m_current);
        if (row >= 0) m_model->RowChanged(row);
    }
    if (field == 1 || field == 2) ShowBarcodeMatch();
}

void frmDatabase::EnterBarcodeBox() {
    static_cast<QLineEdit*>(txtData[2])->setText(BarcodeOnEntering(BoxText(2), BoxText(1)));
    ShowBarcodeMatch();
}

void frmDatabase::FilterEdited() {
    // The filter text is normalised and written back with signals blocked, so this handler does
    // not run again. The stored state takes the normal text, and the list refills only while the
    // filter is on.
    const QString normal = NormaliseCategories(txtFilter->text());
    if (normal != txtFilter->text()) {
        const QSignalBlocker block(txtFilter);
        txtFilter->setText(normal);
    }
    txtFilter->end(false);
    CategoryFilterState state = Filter();
    state.text = normal;
    StoreFilter(state);
    if (chkFilter->isChecked()) {
        FillList(m_current);
        // Focus and cursor go back to the filter box after the refill.
        txtFilter->setFocus();
        txtFilter->end(false);
    }
}

void frmDatabase::SearchLeft() {
    // Leaving the search box applies a changed search, and a search that is empty or only spaces
    // turns the search off.
    if (m_searchChanged) {
        m_searchChanged = false;
        FillList(m_current);
    }
    if (txtSearch->text().trimmed().isEmpty() && chkSearch->isChecked()) chkSearch->setChecked(false);
}
