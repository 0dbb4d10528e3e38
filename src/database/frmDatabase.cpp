/*
 * Runs the address-book screen. It lists the store's loaded records in a filterable list and shows
 * the current record's five fields in boxes. From there the user can add, edit, remove,
 * categorize, export or select entries. The list model maps rows to record numbers. Each keystroke
 * in a box writes into the loaded record, while m_snapshot keeps the file's copy so a save can
 * detect changes made elsewhere. The guard opened at construction is closed by done, and every
 * store failure goes through Abandon, which rejects the dialog. An application-wide event filter
 * drives the hand-placed twip layout and the screen's keys and focus handling.
 */
#include "frmDatabase.h"

#include "app/DataFiles.h"
#include "app/MainSettings.h"
#include "database/Categories.h"
#include "database/NameSuggestions.h"
#include "database/frmCatDefine.h"
#include "database/frmCategorize.h"
#include "database/frmEditConflict.h"
#include "database/frmExport.h"
#include "envelope/basPostNet.h"
#include "platform/AnsiCodec.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "ui/CListSearch.h"
#include "ui/KeyboardFocusSelect.h"
#include "ui/TextBoxMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// List font sizes in points, in the order of the size menu items. SetTextSize only ever produces
// one of these, so exactly one item ends up checked.
constexpr int kSizes[5] = {9, 11, 13, 15, 17};
// Maps box index 0..4 to the record field it edits. txtData, lblData and this array must agree:
// box 1 is the multi-line address and box 4 the categories.
constexpr RecordField kFields[5] = {RecordField::DisplayName, RecordField::FullAddress,
                                    RecordField::PostnetBarcode, RecordField::EnvelopeTagline,
                                    RecordField::Categories};

// Converts twips (1440 per inch) to pixels at the widget's logical DPI on the chosen axis. For
// example, 120 twips at 96 dpi is 120*96/1440 = 8 pixels, and 60 twips is 4.
int Twips(const QWidget* w, double twips, Qt::Orientation orientation = Qt::Horizontal) {
    const int dpi = orientation == Qt::Horizontal ? w->logicalDpiX() : w->logicalDpiY();
    return qRound(twips * dpi / 1440.0);
}

// Remembers whether the chooser was asked: a conflict was found.
class NotingChooser : public ConflictChooser {
public:
    // Holds the wrapped chooser by reference without owning it, so the wrapped chooser must
    // outlive this one.
    explicit NotingChooser(ConflictChooser& chooser) : m_chooser(chooser) {}
    // Passes every choice through unchanged and only records that a choice was needed.
    Choice Choose(const AddressRecord& mine, const AddressRecord& other) override {
        asked = true;
        return m_chooser.Choose(mine, other);
    }
    // FinishEdit reads this after the checked write and skips the categorize step when a conflict
    // was shown.
    bool asked = false;

private:
    ConflictChooser& m_chooser;
};

// The characters of the text that the address file cannot hold, each once.
QString Unstorable(const QString& text) {
    // Tests characters one at a time with FitsAnsi and keeps them in order of first appearance. A
    // failing character that occurs three times appears once, and text with no failing character
    // gives an empty string.
    QString found;
    for (QChar c : text)
        if (!platform::FitsAnsi(QString(c)) && !found.contains(c)) found += c;
    return found;
}

} // namespace

// Initialisation order matters here. The guard opens before anything reads the store, and
// BuildMenus needs the menu bar that BuildControls creates.
frmDatabase::frmDatabase(DatabaseScreenContext& context, QWidget* mainWindow)
    : QDialog(mainWindow), m_context(context), m_services(context.services), m_store(context.store),
      m_mainWindow(mainWindow) {
    setObjectName("frmDatabase");
    setWindowTitle("Address Database");
    // Cleared at once, so a caller never reads record numbers left over from an earlier use of the
    // screen.
    SelectedRecordNumbers.clear();
    // A failed open cannot close a dialog that is not shown yet. It only sets m_abandoned, and
    // FirstActivation acts on it once the screen is up.
    if (!m_guard.Open(m_store)) m_abandoned = true;
    // The model refers to the store's loaded table. It has no rows until FirstActivation loads the
    // records and calls FillList.
    m_model = new AddressListModel(m_store.LoadedRecords(), this);
    BuildControls();
    BuildMenus();
    // Type-to-find search over the list; its callback sounds the platform beep.
    m_search = new CListSearch([this] { m_services.Beep(); });
    m_search->setParent(this);
    lstNames->setProperty("sorted", true);
    m_search->SetClient(lstNames);

    // Both boxes start disabled. showEvent enables the filter box from the stored state, and each
    // check box's toggle enables its own box.
    txtFilter->setEnabled(false);
    txtSearch->setEnabled(false);

    // Normalised and written back before use, so the setting and the checked size item agree from
    // the start.
    m_context.settings.ListFontSize = settings::NormaliseListFontSize(m_context.settings.ListFontSize);
    SetTextSize(m_context.settings.ListFontSize);
    // The screen takes over the main window's minimum size, geometry and maximised state.
    if (m_mainWindow) {
        setMinimumSize(m_mainWindow->minimumSize());
        setGeometry(m_mainWindow->geometry());
        if (m_mainWindow->isMaximized()) setWindowState(Qt::WindowMaximized);
    }
    // An application-wide filter lets eventFilter see keys and focus changes of every child,
    // including the line edits' own handling. Widgets in other windows are passed on untouched,
    // and the destructor removes the filter.
    qApp->installEventFilter(this);
    // With no current row this shows record 0, which disables the entry controls.
    ShowEntry();
}

// Removes the filter so the application never calls into a destroyed screen. It also closes the
// guard for the case where done never ran.
frmDatabase::~frmDatabase() {
    qApp->removeEventFilter(this);
    m_guard.Close();
}

// Creates the widgets and wires their signals. Except for the address frame's grid and the edit
// frame, positions come from LayOut, which runs on each resize of the client area.
void frmDatabase::BuildControls() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("menuBar");
    m_client = new QWidget(this);
    m_client->setObjectName("clientArea");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setMenuBar(bar);
    outer->addWidget(m_client);
    // Resize events of the client area reach eventFilter, which calls LayOut.
    m_client->installEventFilter(this);

    // A 1x1 button that LayOut lowers under the middle of the list. It only holds a place in the
    // tab order: on focus, eventFilter passes focus on to Cancel or the list.
    cmdHideUnderList = new QPushButton(m_client);
    cmdHideUnderList->setObjectName("cmdHideUnderList");
    cmdHideUnderList->setAutoDefault(false);
    cmdHideUnderList->installEventFilter(this);

    lstNames = new QListView(m_client);
    lstNames->setObjectName("lstNames");
    lstNames->setModel(m_model);
    lstNames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstNames->setUniformItemSizes(true);
    // Top-to-bottom flow, with wrapping turned on by SetColumns, fills each column downwards and
    // scrolls sideways.
    lstNames->setFlow(QListView::TopToBottom);
    lstNames->setResizeMode(QListView::Adjust);
    lstNames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstNames->setContextMenuPolicy(Qt::CustomContextMenu);
    lstNames->installEventFilter(this);
    // A new current row refreshes the boxes, except while FillList or Add repopulates (m_filling)
    // or an edit is open, whose boxes must not be overwritten.
    connect(lstNames->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_filling && !m_editing) ShowEntry();
    });
    // Double-clicking makes the clicked row the only selection and selects it.
    connect(lstNames, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        MakeCurrent(index.row());
        Select();
    });
    // Right-clicking opens the same Options menu as the menu bar, at the clicked point.
    connect(lstNames, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuOptions->popup(lstNames->viewport()->mapToGlobal(at)); });

    // Shown over the list while records load or the list refills. LoadingCount sets its text.
    cmdLoading = new QPushButton("Loading Names . . .", m_client);
    cmdLoading->setObjectName("cmdLoading");
    cmdLoading->setAutoDefault(false);
    cmdLoading->hide();

    fraAddr = new QFrame(m_client);
    fraAddr->setObjectName("fraAddr");
    fraAddr->setFrameShape(QFrame::StyledPanel);
    // Each ampersand gives a mnemonic, and setBuddy sends that mnemonic's focus to the field's
    // box.
    const char* labels[5] = {"&Display Name:", "Full &Address (including Name):", "Postnet &Barcode:",
                             "Envelope &Tagline:", "&Category(s):"};
    auto* grid = new QGridLayout(fraAddr);
    for (int i = 0; i < 5; ++i) {
        lblData[size_t(i)] = new QLabel(labels[i], fraAddr);
        lblData[size_t(i)]->setObjectName(QString("lblData%1").arg(i));
        QWidget* box;
        // Only the address box is multi-line. It has no length limit of its own, so BoxEdited
        // trims it to the field width.
        if (i == 1) {
            txtAddress = new QPlainTextEdit(fraAddr);
            txtAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            txtAddress->setTabChangesFocus(true);
            const int lines = 4;
            // Four lines tall plus 12 pixels for frame and margins. For example, a line spacing of
            // 16 gives 16*4+12 = 76 pixels.
            txtAddress->setFixedHeight(txtAddress->fontMetrics().lineSpacing() * lines + 12);
            connect(txtAddress, &QPlainTextEdit::textChanged, this, [this] { BoxEdited(1); });
            box = txtAddress;
        } else {
            auto* line = new QLineEdit(fraAddr);
            // Caps typing at the record field's width, so one-line fields never need trimming.
            line->setMaxLength(AddressRecord::Width(kFields[i]));
            // Each box reports its own index. BoxEdited copies the text into the loaded record at
            // once.
            connect(line, &QLineEdit::textChanged, this, [this, i] { BoxEdited(i); });
            box = line;
        }
        box->setObjectName(QString("txtData%1").arg(i));
        lblData[size_t(i)]->setBuddy(box);
        txtData[size_t(i)] = box;
        // Focus events from the boxes let eventFilter start an edit when a box is clicked or
        // tabbed into.
        box->installEventFilter(this);
        KeyboardFocusSelect::Attach(box);
        auto* menu = clsTBMenu::Attach(box);
        // NoCaseChange is set for the barcode and categories boxes only.
        menu->NoCaseChange = i == 2 || i == 4;
    }
    // Only one of imgSuggest and imgDisabled is visible at a time: the button while editing, the
    // greyed label otherwise. ShowEditState swaps them.
    imgSuggest = new QToolButton(fraAddr);
    imgSuggest->setObjectName("imgSuggest");
    imgSuggest->setText("...");
    imgSuggest->setToolTip("Select Display Name from list of suggestions");
    // Clicking it leaves focus, and so the help text, on the box being edited.
    imgSuggest->setFocusPolicy(Qt::NoFocus);
    connect(imgSuggest, &QToolButton::clicked, this, &frmDatabase::Suggest);
    imgDisabled = new QLabel("...", fraAddr);
    imgDisabled->setObjectName("imgDisabled");
    imgDisabled->setEnabled(false);
    cmdUSPS = new QPushButton("&Zip+4", fraAddr);
    cmdUSPS->setObjectName("cmdUSPS");
    cmdUSPS->setToolTip("Verify address and Zip+4 through USPS");
    cmdUSPS->setAutoDefault(false);
    connect(cmdUSPS, &QPushButton::clicked, this, &frmDatabase::VerifyZip);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(txtData[0], 1);
    nameRow->addSpacing(Twips(this, 60));
    nameRow->addWidget(imgSuggest);
    nameRow->addWidget(imgDisabled);
    auto* addressHead = new QHBoxLayout;
    addressHead->addWidget(lblData[1]);
    addressHead->addStretch();
    addressHead->addWidget(cmdUSPS);
    grid->addWidget(lblData[0], 0, 0);
    grid->addLayout(nameRow, 1, 0);
    grid->addLayout(addressHead, 2, 0);
    grid->addWidget(txtData[1], 3, 0);
    // Fields 2..4 take grid rows 4/5, 6/7 and 8/9, since 2+2*(i-1) gives 4, 6 and 8 for label
    // rows. Rows 0..3 hold the name and address parts.
    for (int i = 2; i < 5; ++i) {
        grid->addWidget(lblData[size_t(i)], 2 + 2 * (i - 1), 0);
        grid->addWidget(txtData[size_t(i)], 3 + 2 * (i - 1), 0);
    }

    chkFilter = new QCheckBox("Category &Filter:", m_client);
    chkFilter->setObjectName("chkFilter");
    chkFilter->setToolTip("Turn category filtering on/off. (Hotkey: F11)");
    txtFilter = new QLineEdit(m_client);
    txtFilter->setObjectName("txtFilter");
    txtFilter->setMaxLength(20);
    txtFilter->installEventFilter(this);
    KeyboardFocusSelect::Attach(txtFilter);
    // Toggling stores the new on state into whichever filter this screen uses and keeps the
    // current record selected while the list refills.
    connect(chkFilter, &QCheckBox::toggled, this, [this](bool on) {
        txtFilter->setEnabled(on);
        mnuFilter->setChecked(on);
        // Filter returns a copy: only its on flag changes and the stored text is kept.
        CategoryFilterState state = Filter();
        state.on = on;
        StoreFilter(state);
        FillList(m_current);
    });
    connect(txtFilter, &QLineEdit::textChanged, this, &frmDatabase::FilterEdited);

    chkSearch = new QCheckBox("&Search Filter:", m_client);
    chkSearch->setObjectName("chkSearch");
    chkSearch->setToolTip("Turn search filtering on/off.");
    txtSearch = new QLineEdit(m_client);
    txtSearch->setObjectName("txtSearch");
    txtSearch->setToolTip(
        "Text to search for within Full Address. (After typing search text, press Enter to search.)");
    txtSearch->installEventFilter(this);
    KeyboardFocusSelect::Attach(txtSearch);
    clsTBMenu::Attach(txtSearch);
    // Refills only when the box has non-blank text, and clears the pending-change mark because the
    // refill uses the current text.
    connect(chkSearch, &QCheckBox::toggled, this, [this](bool on) {
        txtSearch->setEnabled(on);
        if (!txtSearch->text().trimmed().isEmpty()) {
            m_searchChanged = false;
            FillList(m_current);
        }
    });
    // Typing only marks the search as changed. The list refills on Enter (ScreenKey) or when the
    // box loses focus (SearchLeft).
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { m_searchChanged = true; });

    // Every button has auto-default off, so only cmdSelect, made the default at the end, answers a
    // plain Enter.
    const auto button = [](const QString& caption, const char* name, const QString& tip, QWidget* parent) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(name);
        if (!tip.isEmpty()) b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    fraButtons = new QFrame(m_client);
    fraButtons->setObjectName("fraButtons");
    cmdEdit = button("&Edit  (Alt-Enter)", "cmdEdit", "Edit selected entry", fraButtons);
    cmdRemove = button("&Remove  (Del)", "cmdRemove", "Delete highlighted entry(s)", fraButtons);
    cmdAdd = button("Add &New  (Ins)", "cmdAdd", "Create new address-book entry", fraButtons);
    cmdSelect = button("Select  (Enter)", "cmdSelect", {}, fraButtons);
    cmdCancel = button("Cancel  (Esc)", "cmdCancel", {}, fraButtons);
    // Same placeholder as cmdHideUnderList, lowered under Cancel. On focus it hands focus to the
    // list, or to Cancel when the list is disabled.
    cmdHideUnderCancel = new QPushButton(fraButtons);
    cmdHideUnderCancel->setObjectName("cmdHideUnderCancel");
    cmdHideUnderCancel->setAutoDefault(false);
    cmdHideUnderCancel->installEventFilter(this);
    connect(cmdEdit, &QPushButton::clicked, this, [this] { BeginEdit(); });
    connect(cmdRemove, &QPushButton::clicked, this, &frmDatabase::Remove);
    connect(cmdAdd, &QPushButton::clicked, this, &frmDatabase::Add);
    connect(cmdSelect, &QPushButton::clicked, this, &frmDatabase::Select);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDatabase::reject);

    fraEdit = new QFrame(m_client);
    fraEdit->setObjectName("fraEdit");
    cmdFinishedEdit =
        button("&Finished Editing  (Alt-F)", "cmdFinishedEdit", "Save changes to this entry", fraEdit);
    cmdCancelEdit = button("Cancel  (Esc)", "cmdCancelEdit", "Do not save changes to this entry", fraEdit);
    txtHelpInfo = new QPlainTextEdit(fraEdit);
    txtHelpInfo->setObjectName("txtHelpInfo");
    txtHelpInfo->setReadOnly(true);
    txtHelpInfo->setFocusPolicy(Qt::NoFocus);
    // The help boxes take tooltip colours so they read as hints rather than input.
    QPalette tip = txtHelpInfo->palette();
    tip.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    txtHelpInfo->setPalette(tip);
    connect(cmdFinishedEdit, &QPushButton::clicked, this, &frmDatabase::FinishEdit);
    connect(cmdCancelEdit, &QPushButton::clicked, this, &frmDatabase::CancelEdit);
    auto* editLayout = new QVBoxLayout(fraEdit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    auto* editButtons = new QHBoxLayout;
    editButtons->addWidget(cmdFinishedEdit);
    editButtons->addWidget(cmdCancelEdit);
    editLayout->addLayout(editButtons);
    editLayout->addWidget(txtHelpInfo, 1);

    // Floats over the screen while the filter box has focus. ShowCategoryHelp fills, sizes and
    // places it.
    txtCatHelp = new QPlainTextEdit(m_client);
    txtCatHelp->setObjectName("txtCatHelp");
    txtCatHelp->setReadOnly(true);
    txtCatHelp->setFocusPolicy(Qt::NoFocus);
    txtCatHelp->setPalette(tip);
    txtCatHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCatHelp->hide();

    // On each focus change inside this dialog, Highlight All is enabled only for the list outside
    // editing, and during an edit the help text follows the focused widget.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || now->window() != this) return;
        mnuHighlightAll->setEnabled(!m_editing && now == lstNames);
        if (m_editing) ShowHelpInfo(now);
    });
    // Enter presses Select whenever no other default is set. ShowEditState turns this off during
    // an edit.
    cmdSelect->setDefault(true);
}

void frmDatabase::BuildMenus() {
    auto* bar = findChild<QMenuBar*>("menuBar");
    mnuOptions = bar->addMenu("&Options");
    mnuOptions->setObjectName("mnuOptions");
    // The key name after the tab is only a label. Real shortcuts are given separately with
    // setShortcut.
    const auto item = [this](const QString& caption, const char* name, const QString& key,
                             std::function<void()> act) {
        auto* a = mnuOptions->addAction(key.isEmpty() ? caption : caption + "\t" + key);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(act));
        return a;
    };
    // Enter, Esc, Ins, Alt+Enter and Del only show their keys: the screen
    // handles those keys itself, where the editing state allows them.
    mnuSelect = item("&Select Current Entry(s)", "mnuSelect", "Enter", [this] {
        // Each action rechecks its button's enabled state, so menu and button obey the same rules.
        if (cmdSelect->isEnabled()) Select();
    });
    mnuCancel = item("&Cancel", "mnuCancel", "Esc", [this] {
        if (cmdCancel->isEnabled()) reject();
    });
    mnuOptions->addSeparator();
    mnuAdd = item("Add &New Entry", "mnuAdd", "Ins", [this] {
        if (cmdAdd->isEnabled()) Add();
    });
    mnuEdit = item("&Edit Current Entry", "mnuEdit", "Alt+Enter", [this] {
        if (cmdEdit->isEnabled()) BeginEdit();
    });
    mnuRemove = item("&Remove Highlighted Entry(s)", "mnuRemove", "Del", [this] {
        if (cmdRemove->isEnabled()) Remove();
    });
    mnuOptions->addSeparator();
    // Selects every row but restores the current index with NoUpdate, so the shown entry does not
    // change.
    mnuHighlightAll = item("Highlight &All Entries", "mnuHighlightAll", {}, [this] {
        const QModelIndex current = lstNames->currentIndex();
        lstNames->selectAll();
        lstNames->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    });
    mnuHighlightAll->setShortcut(QKeySequence("Ctrl+A"));
    // Enabled only while the list has focus and no edit is open, through the focusChanged handler
    // and ShowEditState.
    mnuHighlightAll->setEnabled(false);
    mnuExport = item("E&xport Highlighted Entry(s) to CSV File", "mnuExport", {}, [this] { Export(); });
    mnuImport = item("&Import Addresses from CSV File", "mnuImport", {}, [this] {
        // Import only shows an information message.
        platform::Message m;
        m.title = "Not Available Yet";
        m.text = "Importing addresses from a CSV file is not part of this version of Tolvane yet.";
        m.icon = platform::MsgIcon::Information;
        m_services.messages->Show(m);
    });
    mnuOptions->addSeparator();
    // Goes through the check box, whose toggle handler also sets this item's check mark, so both
    // stay in step.
    mnuFilter = item("Category &Filter", "mnuFilter", {}, [this] { chkFilter->toggle(); });
    mnuFilter->setCheckable(true);
    mnuFilter->setShortcut(QKeySequence(Qt::Key_F11));
    mnuCategorize = item("Categorize &Highlighted Entry(s)", "mnuCategorize", {}, [this] { Categorize(); });
    mnuCategorize->setShortcut(QKeySequence(Qt::Key_F12));
    mnuDefine = item("&Define Category Names", "mnuDefine", {}, [this] { DefineCategories(); });
    mnuDefine->setShortcut(QKeySequence("Ctrl+D"));
    mnuOptions->addSeparator();
    mnuRefresh = item("Refresh &List", "mnuRefresh", {}, [this] {
        // Reloads every record from the store. A failed load abandons the screen; otherwise the
        // list refills on the same record.
        if (!m_store.LoadAllRecords()) return Abandon();
        FillList(m_current);
    });
    mnuRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // Window context lets the shortcuts fire wherever focus sits in the dialog.
    for (QAction* a : mnuOptions->actions()) a->setShortcutContext(Qt::WindowShortcut);

    mnuTextSize = bar->addMenu("&List Text Size");
    mnuTextSize->setObjectName("mnuTextSize");
    auto* bigger = mnuTextSize->addAction("&Bigger\tCtrl+Plus");
    bigger->setObjectName("mnuBigger");
    // Steps of two keep the size odd, for example 11 to 13. SetTextSize clamps at 9 and 17.
    connect(bigger, &QAction::triggered, this, [this] { SetTextSize(m_context.settings.ListFontSize + 2); });
    auto* smaller = mnuTextSize->addAction("&Smaller\tCtrl+Minus");
    smaller->setObjectName("mnuSmaller");
    connect(smaller, &QAction::triggered, this, [this] { SetTextSize(m_context.settings.ListFontSize - 2); });
    mnuTextSize->addSeparator();
    const char* names[5] = {"&Fine", "&Small", "&Medium", "&Large", "&Jumbo"};
    // The group makes the five size items exclusive.
    auto* group = new QActionGroup(this);
    for (int i = 0; i < 5; ++i) {
        mnuSize[size_t(i)] = mnuTextSize->addAction(names[i]);
        mnuSize[size_t(i)]->setObjectName(QString("mnuSize%1").arg(kSizes[i]));
        mnuSize[size_t(i)]->setCheckable(true);
        group->addAction(mnuSize[size_t(i)]);
        connect(mnuSize[size_t(i)], &QAction::triggered, this, [this, i] { SetTextSize(kSizes[i]); });
    }
}

// WhichFilter 1 uses the RetCatFilter settings, 2 the MailCatFilter settings, and any other value
// the context's saveFilter. Callers change the returned copy and hand it to StoreFilter.
CategoryFilterState frmDatabase::Filter() const {
    const MainSettings& s = m_context.settings;
    if (WhichFilter == 1) return {s.RetCatFilterOn, s.RetCatFilter};
    if (WhichFilter == 2) return {s.MailCatFilterOn, s.MailCatFilter};
    return m_context.saveFilter;
}

// Writes back to the same place Filter reads, chosen by the same WhichFilter values.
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
    // Runs only on the first show; later shows, such as after a restore, change nothing.
    if (m_activated) return;
    m_activated = true;
    // The caller sets the purpose after construction: show its filter state.
    const CategoryFilterState filter = Filter();
    // The blockers keep toggled and textChanged from storing the state back or refilling the list
    // before records are loaded.
    const QSignalBlocker a(chkFilter), b(txtFilter);
    chkFilter->setChecked(filter.on);
    txtFilter->setText(filter.text);
    txtFilter->setEnabled(filter.on);
    mnuFilter->setChecked(filter.on);
    // Queued, so loading starts from the event loop after the show event has finished.
    QMetaObject::invokeMethod(this, &frmDatabase::FirstActivation, Qt::QueuedConnection);
}

void frmDatabase::FirstActivation() {
    // A guard that failed to open at construction closes the screen here, once it can be closed.
    if (m_abandoned) return Abandon();
    // LoadAllRecords blocks, so the wait cursor and loading button are set up around it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdLoading->show();
    LoadingCount(0);
    const bool loaded = m_store.LoadAllRecords();
    QApplication::restoreOverrideCursor();
    if (!loaded) return Abandon();
    // Reselect 0 asks for no particular record, so the first row becomes current.
    FillList(0);
    RenewCategoryTips();
    // When DefinedSet gives just "*", the marker shown as "*=Always", and the reminder is on, the
    // user is offered to define categories.
    if (m_context.categories.DefinedSet() == "*" && !m_context.settings.NoCategoryReminder)
        AskToDefineCategories();
    // With WhichFilter 0 the screen goes straight into adding the pending record.
    if (WhichFilter == 0) Add();
}

// Yes opens the define dialog. Cancel offers to turn the reminder off, with No as the default. A
// plain No changes nothing, so the reminder comes back next time.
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
    q.helpTopic = 35;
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
    // The categories box tip ends with "*=Always" after a three-space gap, or is only "*=Always"
    // when the legend is empty. The filter box tip is the bare legend.
    const QString legend = m_context.categories.Legend();
    txtData[4]->setToolTip(legend + (legend.isEmpty() ? "" : "   ") + "*=Always");
    txtFilter->setToolTip(legend);
}

void frmDatabase::LoadingCount(int count) {
    // A count of zero or less shows no number. The repaint is immediate because loading blocks the
    // event loop.
    cmdLoading->setText(count <= 0 ? QString("Loading Names...")
                                   : "Loading Names... " + QString::number(count));
    if (cmdLoading->isVisible()) cmdLoading->repaint();
}

// Reselect is a record number, not a row. Zero, or a record the filter hides, makes the first row
// current.
void frmDatabase::FillList(int reselect) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdLoading->show();
    cmdLoading->raise();
    LoadingCount(0);
    // m_filling stops the currentChanged handler during the refill; ShowEntry runs once at the end
    // instead.
    m_filling = true;
    const CategoryFilterState state = Filter();
    RecordFilter filter{state.on, state.text, chkSearch->isChecked(), txtSearch->text()};
    // Fill returns true when the display limit was reached. The message waits until the cursor is
    // restored and the list is shown.
    const bool limited = m_model->Fill(filter);
    LoadingCount(m_model->rowCount() - 1);
    // The widest name depends on which records pass the filter, so it is measured again before
    // SetColumns uses it.
    m_widest = WidestItem();
    int row = 0;
    if (reselect != 0) {
        const int at = m_model->RowOf(reselect);
        if (at >= 0) row = at;
    }
    MakeCurrent(row);
    m_filling = false;
    const int count = m_model->rowCount();
    // The title counts the rows, for example " - 1 Entry" or " - 3 Entries".
    setWindowTitle(DesiredCaption + " - " + QString::number(count) + " Entr" + (count == 1 ? "y" : "ies"));
    SetColumns();
    cmdLoading->hide();
    QApplication::restoreOverrideCursor();
    // During an edit the boxes hold the user's changes, so they are not refreshed.
    if (!m_editing) ShowEntry();
    if (limited) {
        platform::Message m;
        m.title = "Display Limit Reached";
        m.text = "You have reached the display limit for address entries.\r\n\r\n"
                 "There may be more addresses in the database but only 32,767 can be displayed.";
        m.icon = platform::MsgIcon::Information;
        m_services.messages->Show(m);
    }
}

// Each width is estimated from the advances of single characters; only the
// few items near the widest estimate are measured exactly, so that a long
// list costs one pass over its bytes.
int frmDatabase::WidestItem() const {
    const QFontMetrics metrics(lstNames->font());
    // One advance per byte value through FromAnsi. Each name's estimate is then a sum of table
    // lookups over its stored bytes.
    std::array<int, 256> advance{};
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        advance[size_t(b)] = metrics.horizontalAdvance(platform::FromAnsi(&c, 1));
    }
    const auto& table = m_store.LoadedRecords();
    const auto& rows = m_model->Rows();
    std::vector<int> estimate(rows.size());
    int most = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const AddressRecord& r = table[size_t(rows[i])];
        // The display name is a fixed-width byte field. Trailing spaces are trimmed before
        // summing, so padding does not count.
        int length = AddressRecord::Width(RecordField::DisplayName), width = 0;
        while (length > 0 && r.bytes[size_t(length - 1)] == ' ') --length;
        for (int k = 0; k < length; ++k) width += advance[(unsigned char)r.bytes[size_t(k)]];
        estimate[i] = width;
        most = std::max(most, width);
    }
    int widest = 0, measured = 0;
    for (size_t i = 0; i < rows.size() && measured < 64; ++i) {
        // Only items at or above 80% of the largest estimate are measured as whole strings, in
        // list order, with at most 64 of them. For example, a largest estimate of 500 measures
        // only items of 400 or more. An empty list returns 0.
        if (estimate[i] < most * 8 / 10) continue;
        widest = std::max(widest, metrics.horizontalAdvance(table[size_t(rows[i])].DisplayName()));
        ++measured;
    }
    return widest;
}

void frmDatabase::SetColumns() {
    // Columns scroll sideways: the width is the list's without a vertical bar.
    const int width = lstNames->width() - 2 * lstNames->frameWidth();
    const int column = m_widest + Twips(this, 60);
    const int rowHeight = QFontMetrics(lstNames->font()).height() + 2;
    // Several columns only when the list is at least as wide as the widest name. Each column is
    // that width plus a 60-twip gap. For example, width 800 and widest 180 with a 4-pixel gap give
    // 800/184 = 4 columns of 200 pixels.
    const int columns = width >= m_widest && column > 0 ? std::max(1, width / column) : 1;
    // With wrapped columns the list scrolls sideways, so the vertical bar is always off.
    lstNames->setVerticalScrollBarPolicy(columns > 1 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (columns > 1) {
        lstNames->setWrapping(true);
        lstNames->setGridSize(QSize(width / columns, rowHeight));
    } else {
        lstNames->setWrapping(false);
        lstNames->setGridSize(QSize());
    }
    lstNames->setProperty("columns", columns);
}

void frmDatabase::SetTextSize(int points) {
    // Even sizes move up to the next odd one and the result is clamped. So 10 becomes 11, 8
    // becomes 9, and 18 becomes 19 and then 17, which always matches one of kSizes.
    if (points % 2 == 0) ++points;
    points = std::clamp(points, 9, 17);
    m_context.settings.ListFontSize = points;
    QFont font = lstNames->font();
    font.setPointSize(points);
    lstNames->setFont(font);
    for (int i = 0; i < 5; ++i) mnuSize[size_t(i)]->setChecked(kSizes[i] == points);
    // A new font changes every width, so the widest name is measured again before LayOut
    // recomputes the columns.
    m_widest = WidestItem();
    LayOut();
}

void frmDatabase::LayOut() {
    // Skipped while minimised and before the client area exists.
    if (isMinimized() || !m_client) return;
    const int w = m_client->width(), h = m_client->height();
    const auto x = [this](double t) { return Twips(this, t); };
    const auto y = [this](double t) { return Twips(this, t, Qt::Vertical); };
    const int frameHeight = fraAddr->sizeHint().height();
    // The address frame keeps its natural height and sits 120 twips above the bottom. The list
    // fills the space above it with 120-twip margins.
    const int frameTop = h - y(120) - frameHeight;
    lstNames->setGeometry(x(120), y(120), std::max(0, w - x(240)),
                          std::max(0, h - (y(225) + frameHeight + y(120))));
    // The placeholder sits at the list's centre and is lowered so the list covers it.
    cmdHideUnderList->setGeometry(lstNames->geometry().center().x(), lstNames->geometry().center().y(), 1, 1);
    cmdHideUnderList->lower();
    // The width left after the 120-twip margins and the 105-twip gap (345 twips in all) is split
    // 56/44 between the address frame and the button column. For example, 1000 spare pixels give
    // 560 and 440.
    const int frameWidth = int(0.56 * (w - x(345)));
    fraAddr->setGeometry(x(120), frameTop, std::max(0, frameWidth), frameHeight);
    const int buttonsLeft = x(120) + frameWidth + x(105);
    const int buttonsWidth = int(0.44 * (w - x(345)));
    // The buttons start 900 twips below the frame top, below the filter and search rows. fraEdit
    // covers the same column from the frame top because those rows hide during an edit.
    const int buttonsTop = frameTop + y(900);
    fraButtons->setGeometry(buttonsLeft, buttonsTop, std::max(0, buttonsWidth),
                            std::max(0, h - buttonsTop - y(120)));
    fraEdit->setGeometry(buttonsLeft, frameTop, std::max(0, buttonsWidth), frameHeight);

    const int boxLeft = buttonsLeft + chkFilter->sizeHint().width() + x(60);
    chkFilter->setGeometry(buttonsLeft, frameTop + y(120), chkFilter->sizeHint().width(),
                           chkFilter->sizeHint().height());
    // The filter and search boxes sit 45 twips above their check boxes and stretch to 120 twips
    // from the right edge.
    txtFilter->setGeometry(boxLeft, chkFilter->y() - y(45), std::max(0, w - x(120) - boxLeft),
                           txtFilter->sizeHint().height());
    chkSearch->setGeometry(buttonsLeft, chkFilter->geometry().bottom() + y(195),
                           chkSearch->sizeHint().width(), chkSearch->sizeHint().height());
    txtSearch->setGeometry(boxLeft, chkSearch->y() - y(45), std::max(0, w - x(120) - boxLeft),
                           txtSearch->sizeHint().height());

    const int bw = fraButtons->width(), bh = cmdEdit->sizeHint().height();
    // The top row splits the width into thirds with two 105-twip gaps, the second row into halves
    // with one gap. For example, 440 pixels with a 7-pixel gap give thirds of 142 and halves of
    // 216.
    const int third = (bw - 2 * x(105)) / 3, half = (bw - x(105)) / 2;
    cmdEdit->setGeometry(0, 0, third, bh);
    cmdRemove->setGeometry(third + x(105), 0, third, bh);
    cmdAdd->setGeometry(bw - third, 0, third, bh);
    const int second = bh + y(105);
    cmdSelect->setGeometry(0, second, half, bh);
    cmdCancel->setGeometry(bw - half, second, half, bh);
    cmdHideUnderCancel->setGeometry(cmdCancel->geometry().center().x(), cmdCancel->geometry().center().y(), 1,
                                    1);
    cmdHideUnderCancel->lower();
    cmdLoading->adjustSize();
    // The loading button is sized to its text and centred on the list.
    cmdLoading->move(lstNames->geometry().center() - cmdLoading->rect().center());
    SetColumns();
}

bool frmDatabase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_client && event->type() == QEvent::Resize) {
        LayOut();
        // Returns false so the resize still reaches the client area.
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // Objects in other windows, such as message boxes and popup menus, go to the default handling.
    if (!widget || widget->window() != this) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // A key ScreenKey handles is consumed and never reaches the focused control.
        if (ScreenKey(static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::FocusIn:
        // Tabbing onto either placeholder moves focus to a real control, so the placeholders never
        // keep focus.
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
                // Focusing a box outside an edit starts one, unless SetBoxText is running
                // (m_showing). BeginEdit moves focus to the name box, so focus goes back to the
                // box the user chose.
                if (!m_editing && !m_showing) {
                    QWidget* box = txtData[size_t(i)];
                    if (BeginEdit()) box->setFocus();
                } else if (i == 2 && m_editing) {
                    EnterBarcodeBox();
                }
            }
        }
        break;
    case QEvent::FocusOut:
        if (watched == txtFilter) ShowCategoryHelp(false);
        // Leaving the search box refills if the text changed and clears the check when the text is
        // blank.
        if (watched == txtSearch) SearchLeft();
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// Keys the screen sees before its controls.
bool frmDatabase::ScreenKey(QKeyEvent* key) {
    QWidget* focus = QApplication::focusWidget();
    // Enter in the search box refills only if the text changed. It is always consumed, so it never
    // reaches the default Select button.
    if (focus == txtSearch && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (m_searchChanged) {
            m_searchChanged = false;
            FillList(m_current);
        }
        return true;
    }
    // During an edit, or with focus in the filter or search box, every other key goes to the
    // control itself.
    if (m_editing || focus == txtFilter || focus == txtSearch) return false;
    // The keypad flag is removed, so keypad Enter, plus and minus act like the main keys.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int k = key->key();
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
    // Ctrl alone or with Shift is accepted, along with the = and _ keys, because the plus and
    // minus characters need Shift on some keyboards.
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
    if (focus == lstNames && !key->text().isEmpty()) {
        const int c = key->text().at(0).unicode();
        // Codes 1 to 26 come from Ctrl with a letter. These are consumed while Ctrl is held,
        // except Ctrl+A, which goes on to the list.
        if (c >= 1 && c <= 26) return (mods & Qt::ControlModifier) && k != Qt::Key_A;
        // Printable characters typed into the list without Ctrl or Alt feed the type-to-find
        // search. The key is consumed when KeyPress returns 0.
        if (c >= 32 && mods != Qt::ControlModifier && mods != Qt::AltModifier)
            return m_search->KeyPress(c) == 0;
    }
    return false;
}

// Indexes the store's loaded table by record number with no range check, so n must be a valid
// record number.
AddressRecord& frmDatabase::Loaded(int n) { return m_store.LoadedRecords()[size_t(n)]; }

QString frmDatabase::BoxText(int field) const {
    // The address box holds "\n" line breaks while the record keeps "\r\n". For example, "A\nB" is
    // returned as "A\r\nB", and SetBoxText converts back.
    if (field == 1) return txtAddress->toPlainText().replace("\n", "\r\n");
    return static_cast<QLineEdit*>(txtData[size_t(field)])->text();
}

void frmDatabase::SetBoxText(int field, const QString& text) {
    const bool showing = m_showing;
    // Sets m_showing around the change so BoxEdited and the focus-to-edit handling ignore it. The
    // earlier value is restored so nested calls keep it set.
    m_showing = true;
    if (field == 1)
        txtAddress->setPlainText(QString(text).replace("\r\n", "\n"));
    else
        static_cast<QLineEdit*>(txtData[size_t(field)])->setText(text);
    m_showing = showing;
}

int frmDatabase::CurrentRow() const {
    const QModelIndex current = lstNames->currentIndex();
    // Returns -1 when the list has no current index, such as when it is empty.
    return current.isValid() ? current.row() : -1;
}

std::vector<int> frmDatabase::HighlightedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : lstNames->selectionModel()->selectedRows()) rows.push_back(i.row());
    // Rows are returned in ascending order whatever order the user picked them in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void frmDatabase::MakeCurrent(int row) {
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect leaves this row as the only selection. The currentChanged handler then shows
    // it unless m_filling is set.
    lstNames->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    lstNames->scrollTo(index);
}

void frmDatabase::ShowEntry() {
    const int row = CurrentRow();
    // Record number 0 stands for no entry. Its contents fill the boxes, and the entry controls are
    // disabled below.
    m_current = row >= 0 ? m_model->RecordAt(row) : 0;
    const AddressRecord& r = Loaded(m_current);
    for (int i = 0; i < 5; ++i)
        SetBoxText(i, i == 4 ? categories::NormaliseCategories(r.Categories()) : r.Field(kFields[i]));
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
    // Red and bold when the barcode text differs from the ZIP derived from the address, including
    // when the barcode box is empty and the address has a ZIP.
    const bool differs = BoxText(2) != ZipFromAddress(BoxText(1));
    QPalette p = txtData[2]->palette();
    p.setColor(QPalette::Text, differs ? QColor(Qt::red) : palette().color(QPalette::Text));
    txtData[2]->setPalette(p);
    QFont f = txtData[2]->font();
    f.setBold(differs);
    txtData[2]->setFont(f);
}

void frmDatabase::ShowEditState() {
    const bool editing = m_editing;
    lstNames->setEnabled(!editing);
    for (QWidget* w : {static_cast<QWidget*>(chkFilter), static_cast<QWidget*>(txtFilter),
                       static_cast<QWidget*>(chkSearch), static_cast<QWidget*>(txtSearch)})
        w->setVisible(!editing);
    fraButtons->setVisible(!editing);
    fraEdit->setVisible(editing);
    // During an edit Select is no longer the default, so Enter in a box does not close the screen.
    cmdSelect->setDefault(!editing);
    imgSuggest->setVisible(editing);
    imgDisabled->setVisible(!editing);
    for (QWidget* box : txtData) {
        QPalette p = box->palette();
        // Outside an edit the boxes take the button colour to look read-only.
        p.setColor(QPalette::Base,
                   editing ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
        box->setPalette(p);
    }
    for (QAction* a : mnuOptions->actions())
        if (a != mnuDefine) a->setEnabled(!editing);
    mnuHighlightAll->setEnabled(!editing && QApplication::focusWidget() == lstNames);
    mnuTextSize->setEnabled(!editing);
    cmdHideUnderList->setEnabled(!editing);
}

// Returns true only when an edit begins. No current entry, an edit already open, a failed read or
// a declined undelete all return false.
bool frmDatabase::BeginEdit() {
    if (m_current == 0 || m_editing) return false;
    AddressRecord inFile;
    if (!m_store.ReadRecord(m_current, inFile)) {
        Abandon();
        return false;
    }
    // The file's copy becomes the snapshot. FinishEdit's checked write compares against it, and
    // CancelEdit restores from it.
    m_snapshot = inFile;
    AddressRecord& mine = Loaded(m_current);
    if (!SameRecord(inFile, mine, false)) {
        platform::Message m;
        if (!inFile.IsDeleted()) {
            m.title = "Updated Entry";
            m.text = "Another user has modified this entry.\r\n\r\nYou may edit the updated version.";
            m.icon = platform::MsgIcon::Information;
            m_services.messages->Show(m);
            // The loaded copy takes the other user's version before editing starts.
            mine = inFile;
        } else {
            m.title = "Deleted Entry";
            m.text = "Another user has deleted this entry.\r\n\r\nDo you want to un-delete and edit it?";
            m.buttons = platform::MsgButtons::YesNo;
            m.icon = platform::MsgIcon::Question;
            // Declining leaves the loaded copy deleted, as the file holds it, and refills on a
            // neighbour. Accepting edits the loaded contents, which FinishEdit later writes back.
            if (m_services.messages->Show(m) != platform::MsgAnswer::Yes) {
                mine = inFile;
                FillListAtNeighbour();
                lstNames->setFocus();
                return false;
            }
        }
    }
    m_editing = true;
    ShowEntry();
    txtData[0]->setFocus(Qt::OtherFocusReason);
    // Set directly because focusChanged does not fire when the name box already had focus.
    ShowHelpInfo(txtData[0]);
    return true;
}

void frmDatabase::FinishEdit() {
    if (!m_editing) return;
    const int n = m_current;
    DialogConflictChooser dialogs(m_services, this);
    NotingChooser chooser(dialogs);
    // The checked write compares the snapshot with the file and may ask through the chooser.
    // Cancelled abandons the whole screen.
    const WriteOutcome outcome = m_store.WriteRecordChecked(m_guard, n, m_snapshot, Loaded(n), chooser);
    if (outcome == WriteOutcome::Cancelled) return Abandon();
    m_snapshot = Loaded(n);
    // The categorize dialog opens only for a new entry written without a conflict, whose
    // categories the user never changed, when any categories are defined.
    if (outcome == WriteOutcome::Written && !chooser.asked && m_newEntry && !m_categoriesTouched &&
        m_context.categories.DefinedSet() != "*") {
        frmCategorize categorize(m_store, m_guard, m_context.categories, {n}, dialogs, this);
        categorize.exec();
        if (!categorize.Completed()) return Abandon();
        m_snapshot = Loaded(n);
    }
    m_editing = false;
    m_newEntry = false;
    FillList(n);
    ShowEntry();
    lstNames->setFocus();
    // In pending-record mode the saved record goes back to the caller and the screen closes
    // accepted.
    if (WhichFilter == 0) {
        PendingRecord = Loaded(n);
        m_pendingSaved = true;
        done(Accepted);
    }
}

void frmDatabase::CancelEdit() {
    if (!m_editing) return;
    const int n = m_current;
    if (m_newEntry) {
        m_editing = false;
        m_newEntry = false;
        ShowEntry();
        lstNames->setFocus();
        // The new entry is made the only selection so Remove deletes just it, after asking the
        // user.
        const int row = m_model->RowOf(n);
        if (row >= 0) MakeCurrent(row);
        Remove();
        // Kept: the list shows the entry as the file holds it.
        if (!Loaded(n).IsDeleted()) {
            Loaded(n) = m_snapshot;
            FillList(n);
        }
        // In pending-record mode, cancelling the new entry also closes the screen.
        if (WhichFilter == 0) done(Rejected);
        return;
    }
    // Only the loaded copy ever held the edits, since BoxEdited never writes the file. Restoring
    // the snapshot discards them.
    Loaded(n) = m_snapshot;
    m_editing = false;
    FillList(n);
    ShowEntry();
}

void frmDatabase::Add() {
    QString name = "- NEW ENTRY -", address, barcode, tagline;
    if (WhichFilter == 0) {
        name = PendingRecord.DisplayName();
        address = PendingRecord.FullAddress();
        barcode = PendingRecord.PostnetBarcode();
        tagline = PendingRecord.EnvelopeTagline();
    }
    // AppendRecord returns the new record number, with 0 meaning failure. New entries start with
    // the "*" category.
    const int n = m_store.AppendRecord(name, address, barcode, tagline, "*");
    if (n == 0) return Abandon();
    // The loaded copy is built from the same fields the file was given, so BeginEdit's comparison
    // finds them equal.
    const AddressRecord added = AddressRecord::FromFields(name, address, barcode, tagline, "*");
    m_store.PutLoadedRecord(n, added);
    // m_filling stops ShowEntry from running while the model inserts the row in sorted order and
    // it becomes current.
    m_filling = true;
    MakeCurrent(m_model->InsertSorted(n));
    m_filling = false;
    const int count = m_model->rowCount();
    setWindowTitle(DesiredCaption + " - " + QString::number(count) + " Entr" + (count == 1 ? "y" : "ies"));
    ShowEntry();
    m_snapshot = added;
    m_newEntry = true;
    m_categoriesTouched = false;
    // The new entry goes straight into an edit. m_newEntry makes Cancel delete it rather than
    // restore it.
    BeginEdit();
}

void frmDatabase::Remove() {
    const std::vector<int> rows = HighlightedRows();
    platform::Message q;
    q.title = "Verify";
    q.buttons = platform::MsgButtons::YesNo;
    // Button 2, No, is the default answer.
    q.defaultButton = 2;
    // With one or no highlighted rows the current entry is removed. Several highlighted rows get a
    // single question with their count.
    if (rows.size() <= 1) {
        if (m_current == 0) return;
        q.text = "Delete this entry?\r\n\r\n" + Loaded(m_current).DisplayName();
        q.icon = platform::MsgIcon::Question;
        if (m_services.messages->Show(q) == platform::MsgAnswer::Yes) {
            // The loaded copy is marked deleted before the write. A failed write abandons the
            // screen.
            Loaded(m_current) = AddressRecord::Deleted();
            if (!m_store.WriteRecord(m_guard, m_current, AddressRecord::Deleted())) return Abandon();
            // The neighbour is picked from the current row before the refill drops the deleted
            // entry.
            FillListAtNeighbour();
        }
    } else {
        q.text = "Delete " + QString::number(rows.size()) + " highlighted entries?";
        if (m_services.messages->Show(q) == platform::MsgAnswer::Yes) {
            for (int row : rows) {
                const int n = m_model->RecordAt(row);
                // Rows whose record number is 0 are skipped.
                if (n == 0) continue;
                Loaded(n) = AddressRecord::Deleted();
                if (!m_store.WriteRecord(m_guard, n, AddressRecord::Deleted())) return Abandon();
            }
            FillList(0);
        }
    }
    lstNames->setFocus();
}

// The record below the current row, else the one above, else 0. For example, with rows 0 to 4 and
// row 4 current, the record at row 3 is chosen.
void frmDatabase::FillListAtNeighbour() {
    const int row = CurrentRow();
    int neighbour = 0;
    if (row >= 0 && row + 1 < m_model->rowCount())
        neighbour = m_model->RecordAt(row + 1);
    else if (row > 0)
        neighbour = m_model->RecordAt(row - 1);
    FillList(neighbour);
}

void frmDatabase::Select() {
    if (m_editing) return;
    // With nothing highlighted the current row is selected, so Enter on the list still returns the
    // current entry.
    if (!lstNames->selectionModel()->hasSelection() && CurrentRow() >= 0)
        lstNames->selectionModel()->select(lstNames->currentIndex(), QItemSelectionModel::Select);
    SelectedRecordNumbers.clear();
    // Record numbers are collected in ascending row order.
    for (int row : HighlightedRows()) SelectedRecordNumbers.push_back(m_model->RecordAt(row));
    done(Accepted);
}

void frmDatabase::reject() {
    // During an edit, Esc or Cancel cancels the edit instead of closing the screen.
    if (m_editing) return CancelEdit();
    SelectedRecordNumbers.clear();
    done(Rejected);
}

void frmDatabase::closeEvent(QCloseEvent* event) {
    // Closing the window cancels any edit first. The close itself is always accepted.
    if (m_editing) CancelEdit();
    if (isVisible()) {
        SelectedRecordNumbers.clear();
        done(Rejected);
    }
    event->accept();
}

void frmDatabase::done(int result) {
    // Every way out of the screen passes through here, so the guard is closed on each of them.
    m_guard.Close();
    QDialog::done(result);
}

void frmDatabase::Abandon() {
    // Every store failure ends here. Edit state and selections are dropped and the screen closes
    // rejected.
    m_abandoned = true;
    m_editing = false;
    SelectedRecordNumbers.clear();
    done(Rejected);
}

void frmDatabase::Export() {
    if (CurrentRow() < 0) return;
    if (m_current == 0 && HighlightedRows().size() <= 1) return;
    // The export routine calls this to fetch entries. The shared vector stays alive for the at
    // function after the callback returns, and records are read from the loaded table when
    // fetched.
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
    // Works on the highlighted records, or on the current one when none are highlighted. An
    // incomplete categorize run abandons the screen.
    if (m_current == 0 && HighlightedRows().size() <= 1) return;
    std::vector<int> numbers;
    for (int row : HighlightedRows()) numbers.push_back(m_model->RecordAt(row));
    if (numbers.empty()) numbers.push_back(m_current);
    DialogConflictChooser chooser(m_services, this);
    m_services.CloseHelpWindows();
    frmCategorize dialog(m_store, m_guard, m_context.categories, numbers, chooser, this);
    dialog.exec();
    if (!dialog.Completed()) return Abandon();
    ShowEntry();
}

void frmDatabase::DefineCategories() {
    m_services.CloseHelpWindows();
    frmCatDefine dialog(m_context.categories, m_context.files.LocalCategoryFile(), this);
    dialog.exec();
    // The legend may have changed, so the tips and any open edit help are rebuilt.
    RenewCategoryTips();
    if (m_editing) ShowHelpInfo(QApplication::focusWidget());
}

void frmDatabase::VerifyZip() {
    // Starts an edit if none is open; a failed start ends here.
    if (!m_editing && !BeginEdit()) return;
    txtAddress->setFocus();
    if (m_context.verifyAddress) {
        m_services.CloseHelpWindows();
        // verifyAddress is optional. The address is replaced only when the check returned
        // something different, and BoxEdited then stores it.
        const QString checked = m_context.verifyAddress(BoxText(1), BoxText(0));
        if (checked != BoxText(1)) txtAddress->setPlainText(QString(checked).replace("\r\n", "\n"));
    }
    // Focus passes through the barcode box so the barcode is taken from the checked address, then
    // returns to the address.
    txtData[2]->setFocus();
    EnterBarcodeBox();
    txtAddress->setFocus();
}

void frmDatabase::Suggest() {
    if (!m_editing) return;
    // Suggestions are built from the address text, and an empty list shows nothing.
    const QStringList items = DisplayNameSuggestions(BoxText(1));
    if (items.isEmpty()) return;
    QMenu menu(this);
    menu.setObjectName("mnuSuggest");
    menu.addAction("Suggested Display Names:")->setEnabled(false);
    for (const QString& item : items) {
        QAction* a = menu.addAction(item);
        connect(a, &QAction::triggered, this, [this, item] {
            // Suggestions arrive with doubled ampersands for the menu, so they are undoubled
            // before going into the name box. The text change then updates the record and the list
            // row.
            static_cast<QLineEdit*>(txtData[0])->setText(QString(item).replace("&&", "&"));
        });
    }
    menu.exec(imgSuggest->mapToGlobal(imgSuggest->rect().center()));
}

void frmDatabase::BoxEdited(int field) {
    // Runs only for the user's own typing during an edit. Its steps run in order: drop unstorable
    // characters, trim the address, normalise categories, then store the text in the loaded
    // record.
    if (m_showing || !m_editing) return;
    QString text = BoxText(field);
    const QString refused = Unstorable(text);
    if (!refused.isEmpty()) {
        // Never turned into something else: the characters are left out, and
        // the user is told which.
        for (QChar c : refused) text.remove(c);
        if (field == 1) {
            // The caret stays where it was, clipped to the shorter text.
            QTextCursor cursor = txtAddress->textCursor();
            const int at = cursor.position();
            SetBoxText(1, text);
            cursor.setPosition(std::min(at, int(txtAddress->toPlainText().size())));
            txtAddress->setTextCursor(cursor);
        } else {
            auto* line = static_cast<QLineEdit*>(txtData[size_t(field)]);
            const int at = line->cursorPosition();
            SetBoxText(field, text);
            line->setCursorPosition(std::min(at, int(text.size())));
        }
        platform::Message m;
        m.title = "Characters Not Stored";
        m.text = "The address database cannot store these characters:\r\n\r\n" + refused +
                 "\r\n\r\nThey have been left out; the rest of the text is kept.";
        m.icon = platform::MsgIcon::Exclamation;
        m_services.messages->Show(m);
    }
    const int width = AddressRecord::Width(kFields[field]);
    // The address is trimmed to the field width, counting each "\r\n" as two characters, and a
    // half line break is dropped. For example, with a width of 10, "ABCDEFGHI\r\nJ" becomes
    // "ABCDEFGHI\r" and then "ABCDEFGHI".
    if (field == 1 && text.size() > width) {
        text.truncate(width);
        if (text.endsWith('\r')) text.chop(1);
        SetBoxText(1, text);
        txtAddress->moveCursor(QTextCursor::End);
    }
    if (field == 4) {
        const QString normal = categories::NormaliseCategories(text);
        if (normal != text) {
            SetBoxText(4, normal);
            text = normal;
        }
        // The caret goes to the end after normalising.
        static_cast<QLineEdit*>(txtData[4])->end(false);
        // A touched categories box makes FinishEdit skip the categorize step for a new entry.
        m_categoriesTouched = true;
    }
    AddressRecord& r = Loaded(m_current);
    // Only the loaded copy changes here; the file is written when the edit finishes.
    r.SetField(kFields[field], text);
    if (field == 0) {
        const int row = m_model->RowOf(m_current);
        // A name change repaints its row. The list is not re-sorted until the next FillList.
        if (row >= 0) m_model->RowChanged(row);
    }
    if (field == 1 || field == 2) ShowBarcodeMatch();
}

void frmDatabase::EnterBarcodeBox() {
    // Overwrites the barcode with the ZIP from the address each time. The text change then goes
    // through BoxEdited into the record.
    static_cast<QLineEdit*>(txtData[2])->setText(ZipFromAddress(BoxText(1)));
    ShowBarcodeMatch();
}

void frmDatabase::FilterEdited() {
    const QString normal = categories::NormaliseCategories(txtFilter->text());
    if (normal != txtFilter->text()) {
        // Signals are blocked so setting the normalised text does not run this handler again.
        const QSignalBlocker block(txtFilter);
        txtFilter->setText(normal);
    }
    txtFilter->end(false);
    CategoryFilterState state = Filter();
    state.text = normal;
    StoreFilter(state);
    // The list refills only while the filter is on. Focus and caret then go back to the filter box
    // so typing can continue.
    if (chkFilter->isChecked()) {
        FillList(m_current);
        txtFilter->setFocus();
        txtFilter->end(false);
    }
}

void frmDatabase::SearchLeft() {
    if (m_searchChanged) {
        m_searchChanged = false;
        FillList(m_current);
    }
    // Leaving a blank search box turns the search off.
    if (txtSearch->text().trimmed().isEmpty() && chkSearch->isChecked()) chkSearch->setChecked(false);
}

void frmDatabase::ShowCategoryHelp(bool show) {
    if (!show) {
        txtCatHelp->hide();
        return;
    }
    // The legend's three-space gaps become tabs so the entries line up in the help box.
    const QString legend = QString(m_context.categories.Legend()).replace("   ", "\t");
    txtCatHelp->setPlainText("Choose a category or multiple categories to display from the list below. "
                             "Uncheck the Category Filter box to display all names.\r\n\r\n" +
                             legend);
    const auto place = [this](int width) {
        txtCatHelp->setFixedWidth(width);
        // In a plain text document the height counts lines. The box is (lines + 0.5) times the
        // height of an "X", plus both frames. For example, 6 lines with an X 12 pixels high give
        // 78 plus the frames.
        const int lines =
            txtCatHelp->document()->size().height() > 0 ? int(txtCatHelp->document()->size().height()) : 1;
        const int xHeight = QFontMetrics(txtCatHelp->font()).boundingRect('X').height();
        return int((lines + 0.5) * xHeight) + 2 * txtCatHelp->frameWidth();
    };
    // First tried at the Edit button's width, just above the address frame. If that would go above
    // the top of the client area, it widens to the list's width so it needs fewer lines.
    int height = place(cmdEdit->width());
    int left = chkFilter->x(), top = fraAddr->y() - height;
    if (top < 0) {
        height = place(lstNames->width());
        left = lstNames->x();
        top = fraAddr->y() - height;
    }
    txtCatHelp->setGeometry(left, top, txtCatHelp->width(), height);
    txtCatHelp->show();
    txtCatHelp->raise();
}

void frmDatabase::ShowHelpInfo(QWidget* focused) {
    QString text;
    if (focused == txtData[0]) {
        text = "Enter the name as you want it to appear in the selection list.";
    } else if (focused == txtData[1]) {
        text = "Enter the full address, including the full name.";
    } else if (focused == txtData[2]) {
        text =
            "Enter the ZIP Code to be printed as a barcode when this address is used as the mailing address "
            "of an envelope.";
    } else if (focused == txtData[3]) {
        text =
            "Enter an optional tagline to be printed when this address is used as the mailing address of an "
            "envelope.";
    } else if (focused == txtData[4]) {
        const QString legend = m_context.categories.Legend();
        text =
            "Choose a category or multiple categories for this address from the list below (press Ctrl-D to "
            "define categories):\r\n\r\n" +
            QString(legend + (legend.isEmpty() ? "" : "   ") + "*=Always").replace("   ", "\t");
    } else if (focused == cmdFinishedEdit) {
        text = "Click the 'Finished Editing' button to save the address record.";
    } else if (focused == cmdCancelEdit) {
        text = m_newEntry
                   ? "Click the 'Cancel' button (or press ESC) to delete this newly added address record."
                   : "Click the 'Cancel' button (or press ESC) to discard the changes to this address "
                     "record.";
    } else {
        // Any other widget leaves the previous help text in place.
        return;
    }
    txtHelpInfo->setPlainText(text);
}
