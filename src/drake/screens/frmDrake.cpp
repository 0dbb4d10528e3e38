/*
 * Modal screen that lists Drake clients from one of three sources (calculated returns, the export
 * list, or filing addresses) and returns those the user highlights. Reload reads the chosen source
 * into m_clients while an application-wide event filter blocks input, shows progress and lets Esc
 * pause or stop the read. RebuildList then fills lstNames from VisibleEntries, each item holding
 * its 1-based entry number in kEntryRole; the address box, tooltips, copy, export and accept all
 * look the entry up in m_clients through that number. Each option change is written at once to the
 * shared settings. SelectDrakeClients runs the screen and turns DrakeSelection into records.
 */
#include "drake/screens/frmDrake.h"

#include "address/AddressText.h"
#include "app/MainSettings.h"
#include "database/Database.h"
#include "drake/ClientSources.h"
#include "drake/CopyToDatabase.h"
#include "drake/VisibleClients.h"
#include "drake/screens/frmDrakeCats.h"
#include "platform/AnsiCodec.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "ui/CListSearch.h"
#include "ui/ListColumns.h"
#include "ui/SortedListItem.h"
#include "ui/TextBoxMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using drake::ListSource;

namespace {

// With no message service the answer is Cancel, so LoadingCount's pause question then counts as No
// and the read is aborted.
platform::MsgAnswer Show(const platform::Services& services, const platform::Message& message) {
    return services.messages ? services.messages->Show(message) : platform::MsgAnswer::Cancel;
}

// The index picks the radio button and menu item in ChooseSource and is the number
// ListSourceNumber hands back; any source other than the export list or filing addresses gives 0.
int SourceIndex(ListSource source) {
    switch (source) {
    case ListSource::ExportList: return 1;
    case ListSource::FilingAddresses: return 2;
    default: return 0;
    }
}

// One day limit per age-box item, in the order BuildControls adds them; DrakePFAge stores the
// item's index, and LoadCalculatedReturns gets the item's data.
constexpr int kAgeDays[] = {drake::kAnyAge, 0, 1, 2, 3, 4, 5, 6, 7, 14, 30};
// Paired by index with kSizeCaptions; Bigger and Smaller move 2 points at a time within 9 to 17.
constexpr int kSizes[] = {9, 11, 13, 15, 17};
const char* const kSizeCaptions[] = {"&Fine", "&Small", "&Medium", "&Large", "&Jumbo"};
constexpr int kEntryRole = Qt::UserRole;

} // namespace

frmDrake::frmDrake(DrakeScreenContext context, int listSource, QWidget* parent)
    : QDialog(parent), m_context(std::move(context)), m_source(drake::ListSourceFromNumber(listSource)) {
    setObjectName("frmDrake");
    setWindowTitle("Select Drake Tax Client");
    setModal(true);
    BuildControls();
    BuildMenus();
    // eventFilter ignores events until this is set, since filters are installed before members it
    // reads, such as cboFAFilter, are created.
    m_built = true;
    if (parent) {
        setGeometry(parent->geometry());
        setWindowState(parent->windowState());
    }

    MainSettings& s = m_context.settings;
    // The normalised size is written back before SetListFontSize, so the settings and the menu
    // check marks agree.
    s.ListFontSize = settings::NormaliseListFontSize(s.ListFontSize);
    SetListFontSize(s.ListFontSize);
    cboDrakeYear->addItems(drake::DrakeYearList(m_context.majorVersion));
    cboDrakeYear->setCurrentText(QString::number(drake::ChosenDrakeYear(s.DrakeYear, m_context.majorVersion)));
    // A stored index outside the age box falls back to 0, the "anytime" item.
    if (s.DrakePFAge < 0 || s.DrakePFAge >= cboPFAge->count()) s.DrakePFAge = 0;
    cboPFAge->setCurrentIndex(s.DrakePFAge);
    // Set before the edit text, so the editTextChanged handler finds them equal and keeps the
    // refresh button hidden.
    m_faFilterInForce = s.DrakeFAFilter;
    cboFAFilter->setEditText(s.DrakeFAFilter);
}

frmDrake::~frmDrake() = default;

void frmDrake::BuildControls() {
    lstNames = new QListWidget(this);
    lstNames->setObjectName("lstNames");
    lstNames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstNames->setUniformItemSizes(true);
    lstNames->setContextMenuPolicy(Qt::CustomContextMenu);
    lstNames->installEventFilter(this);
    // Tooltip and mouse events for list items go to the viewport, so it is filtered as well as the
    // list.
    lstNames->viewport()->installEventFilter(this);
    m_listSearch = new CListSearch([this] { m_context.services.Beep(); });
    m_listSearch->setParent(this);

    txtAddr = new QPlainTextEdit(this);
    txtAddr->setObjectName("txtAddr");
    txtAddr->setReadOnly(true);

    chkSearch = new QCheckBox("&Search Filter:", this);
    chkSearch->setObjectName("chkSearch");
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName("txtSearch");
    txtSearch->setEnabled(false);
    txtSearch->installEventFilter(this);
    clsTBMenu::Attach(txtSearch)->NoCaseChange = true;

    cboDrakeYear = new QComboBox(this);
    cboDrakeYear->setObjectName("cboDrakeYear");
    auto* lblYear = new QLabel("&Drake Year:", this);
    lblYear->setBuddy(cboDrakeYear);

    cboPFAge = new QComboBox(this);
    cboPFAge->setObjectName("cboPFAge");
    cboPFAge->addItem("anytime", kAgeDays[0]);
    cboPFAge->addItem("today only", kAgeDays[1]);
    cboPFAge->addItem("up to 1 day ago", 1);
    for (int d = 2; d <= 7; ++d) cboPFAge->addItem(QString("up to %1 days ago").arg(d), d);
    cboPFAge->addItem("up to 14 days ago", 14);
    cboPFAge->addItem("up to 30 days ago", 30);

    optDrakeCalc = new QRadioButton("&Calc'd", this);
    optDrakeCalc->setObjectName("optDrakeCalc");
    optDrakeExp = new QRadioButton("&Export List", this);
    optDrakeExp->setObjectName("optDrakeExp");
    optDrakeFA = new QRadioButton("&Fed/State Filing Addr", this);
    optDrakeFA->setObjectName("optDrakeFA");

    cboFAFilter = new QComboBox(this);
    cboFAFilter->setObjectName("cboFAFilter");
    cboFAFilter->setEditable(true);
    cboFAFilter->installEventFilter(this);
    // Keys typed into an editable combo box go to its line edit, so both are filtered.
    cboFAFilter->lineEdit()->installEventFilter(this);
    imgFARefresh = new QPushButton(QString(QChar(0x21BB)), this);
    imgFARefresh->setObjectName("imgFARefresh");
    imgFARefresh->setToolTip("Refresh the list");
    imgFARefresh->setFlat(true);
    imgFARefresh->hide();

    cmdOK = new QPushButton("Select  (Enter)", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel  (Esc)", this);
    cmdCancel->setObjectName("cmdCancel");
    // A child of lstNames, so LoadingCount can place it over the middle of the list.
    cmdLoading = new QPushButton("Loading Names . . .", lstNames);
    cmdLoading->setObjectName("cmdLoading");
    cmdLoading->setToolTip("Patience is a virtue!");
    cmdLoading->hide();

    auto* options = new QGroupBox(this);
    auto* grid = new QGridLayout(options);
    grid->addWidget(lblYear, 0, 0);
    grid->addWidget(cboDrakeYear, 0, 1);
    grid->addWidget(optDrakeCalc, 1, 0);
    grid->addWidget(cboPFAge, 1, 1);
    grid->addWidget(optDrakeExp, 2, 0);
    grid->addWidget(optDrakeFA, 3, 0);
    auto* fa = new QHBoxLayout;
    fa->addWidget(cboFAFilter);
    fa->addWidget(imgFARefresh);
    grid->addLayout(fa, 3, 1);
    auto* search = new QHBoxLayout;
    search->addWidget(chkSearch);
    search->addWidget(txtSearch);
    grid->addLayout(search, 4, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* left = new QVBoxLayout;
    left->addWidget(txtAddr);
    left->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(left, 1);
    bottom->addWidget(options);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstNames, 1);
    layout->addLayout(bottom);
    setMinimumSize(560, 400);

    connect(lstNames, &QListWidget::currentItemChanged, this, [this] { ShowCurrentAddress(); });
    connect(lstNames, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(lstNames, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_options->exec(lstNames->viewport()->mapToGlobal(at)); });
    connect(cmdOK, &QPushButton::clicked, this, &frmDrake::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDrake::reject);
    // A blank search text passes every entry, so ticking or clearing the box changes the list only
    // when the text is not blank.
    connect(chkSearch, &QCheckBox::toggled, this, [this](bool on) {
        txtSearch->setEnabled(on);
        if (!txtSearch->text().trimmed().isEmpty()) RebuildList();
    });
    // Typing only marks the search as changed; ApplySearch runs it on Enter or when the box loses
    // focus.
    connect(txtSearch, &QLineEdit::textEdited, this, [this] { m_searchChanged = true; });
    connect(optDrakeCalc, &QRadioButton::clicked, this, [this] { ChooseSource(ListSource::CalculatedReturns); });
    connect(optDrakeExp, &QRadioButton::clicked, this, [this] { ChooseSource(ListSource::ExportList); });
    connect(optDrakeFA, &QRadioButton::clicked, this, [this] { ChooseSource(ListSource::FilingAddresses); });
    // activated fires only on a user choice, so setting the year in the constructor doesn't start
    // a load.
    connect(cboDrakeYear, &QComboBox::activated, this, [this] {
        m_context.settings.DrakeYear = cboDrakeYear->currentText();
        Reload();
    });
    // The age limit applies only to calculated returns, so other sources keep their list.
    connect(cboPFAge, &QComboBox::activated, this, [this] {
        m_context.settings.DrakePFAge = cboPFAge->currentIndex();
        if (m_source == ListSource::CalculatedReturns) Reload();
    });
    connect(cboFAFilter, &QComboBox::activated, this, [this] { ApplyFAFilter(); });
    connect(cboFAFilter, &QComboBox::editTextChanged, this,
            [this](const QString& text) { imgFARefresh->setVisible(text != m_faFilterInForce); });
    connect(imgFARefresh, &QPushButton::clicked, this, [this] { ApplyFAFilter(); });
}

void frmDrake::BuildMenus() {
    auto* bar = new QMenuBar(this);
    // layout() is the one BuildControls made, so BuildMenus must run after it.
    layout()->setMenuBar(bar);
    m_options = bar->addMenu("&Options");
    m_options->setObjectName("mnuOptions");
    const auto item = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    connect(item(m_options, "mnuSelect", "Select Current Entry(s)\tEnter"), &QAction::triggered, this,
            &frmDrake::accept);
    connect(item(m_options, "mnuCancel", "Cancel\tEsc"), &QAction::triggered, this, &frmDrake::reject);
    m_selectAll = item(m_options, "mnuSelectAll", "Highlight &All Entries");
    // As a widget shortcut on an action added to lstNames, Ctrl+A works only while the list has
    // focus.
    m_selectAll->setShortcut(QKeySequence("Ctrl+A"));
    m_selectAll->setShortcutContext(Qt::WidgetShortcut);
    lstNames->addAction(m_selectAll);
    connect(m_selectAll, &QAction::triggered, this, [this] {
        QListWidgetItem* current = lstNames->currentItem();
        lstNames->selectAll();
        // NoUpdate moves the current item back without undoing the selection that selectAll made.
        if (current) lstNames->setCurrentItem(current, QItemSelectionModel::NoUpdate);
    });
    m_options->addSeparator();
    m_export = item(m_options, "mnuExport", "E&xport Highlighted Entry(s) to CSV File");
    // Export needs the export callback, and copy needs both the store and the category table.
    m_export->setEnabled(bool(m_context.exportEntries));
    connect(m_export, &QAction::triggered, this, &frmDrake::ExportEntries);
    m_copy = item(m_options, "mnuCopy", "Copy Highlighted Entry(s) to Address &Database");
    m_copy->setEnabled(m_context.store && m_context.categories);
    connect(m_copy, &QAction::triggered, this, &frmDrake::CopyToDatabase);
    m_options->addSeparator();
    const char* sourceNames[3] = {"mnuUseCalc", "mnuUseExp", "mnuUseFA"};
    const char* sourceCaptions[3] = {"Use &Calculated Returns", "Use &Export List",
                                     "Use &Fed/State Filing Addresses"};
    for (int i = 0; i < 3; ++i) {
        m_sourceItems[i] = item(m_options, sourceNames[i], sourceCaptions[i]);
        m_sourceItems[i]->setCheckable(true);
        connect(m_sourceItems[i], &QAction::triggered, this,
                [this, i] { ChooseSource(drake::ListSourceFromNumber(i == 0 ? 0 : i)); });
    }
    m_options->addSeparator();
    m_ignoreTest = item(m_options, "mnuIgnoreTest", "&Ignore Test Returns");
    m_ignoreTest->setCheckable(true);
    m_ignoreTest->setShortcut(QKeySequence(Qt::Key_F8));
    // Added to the dialog itself, so F8 works from any control.
    addAction(m_ignoreTest);
    connect(m_ignoreTest, &QAction::triggered, this, [this](bool on) {
        m_context.settings.DrakeIgnoreTest = on;
        // Test returns are never filtered from filing addresses, so that list isn't rebuilt.
        if (m_source != ListSource::FilingAddresses) RebuildList();
    });
    QAction* locations = item(m_options, "mnuLocations", "Setup File &Locations");
    locations->setEnabled(bool(m_context.fileLocations));
    connect(locations, &QAction::triggered, this, &frmDrake::SetupFileLocations);
    QAction* refresh = item(m_options, "mnuRefresh", "&Refresh List");
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(refresh);
    connect(refresh, &QAction::triggered, this, &frmDrake::Reload);

    QMenu* size = bar->addMenu("&List Text Size");
    connect(item(size, "mnuBigger", "&Bigger\tCtrl+Plus"), &QAction::triggered, this,
            [this] { SetListFontSize(std::min(17, m_context.settings.ListFontSize + 2)); });
    connect(item(size, "mnuSmaller", "&Smaller\tCtrl+Minus"), &QAction::triggered, this,
            [this] { SetListFontSize(std::max(9, m_context.settings.ListFontSize - 2)); });
    size->addSeparator();
    for (int i = 0; i < 5; ++i) {
        QAction* a = item(size, "mnuSize", kSizeCaptions[i]);
        // Each item is renamed by its size, for example mnuSize13.
        a->setObjectName(QString("mnuSize%1").arg(kSizes[i]));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { SetListFontSize(kSizes[i]); });
        m_sizeItems.emplace_back(kSizes[i], a);
    }

    QMenu* letterCase = bar->addMenu("&Addresss Case");
    const char* caseNames[3] = {"mnuCaseDefault", "mnuCaseUpper", "mnuCaseProper"};
    const char* caseCaptions[3] = {"&Drake Default", "&Upper Case", "&Proper Case"};
    for (int i = 0; i < 3; ++i) {
        m_caseItems[i] = item(letterCase, caseNames[i], caseCaptions[i]);
        m_caseItems[i]->setCheckable(true);
        // The item's index is the DrakeCase value it sets.
        connect(m_caseItems[i], &QAction::triggered, this, [this, i] { SetCase(i); });
    }
}

drake::DrakeAccess frmDrake::Access() const {
    const MainSettings& s = m_context.settings;
    // The year comes from the combo box, so each load reads the year shown there.
    drake::DrakeAccess access{drake::DrakeLocations(s.DrakePFDir, s.DrakeFTDir, cboDrakeYear->currentText().toInt()),
                              m_context.services.drives, m_context.decrypter, s.DrakeCase, QDate::currentDate()};
    return access;
}

int frmDrake::ListSourceNumber() const { return SourceIndex(m_source); }

void frmDrake::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first load waits until the screen is shown, so the loading notice is sized from a list
    // that has been laid out.
    if (!m_activated) {
        m_activated = true;
        FirstActivation();
    }
}

void frmDrake::FirstActivation() {
    MainSettings& s = m_context.settings;
    m_ignoreTest->setChecked(s.DrakeIgnoreTest);
    // A stored case outside 0 to 2 falls back to 0.
    if (s.DrakeCase < 0 || s.DrakeCase > 2) s.DrakeCase = 0;
    for (int i = 0; i < 3; ++i) m_caseItems[i]->setChecked(i == s.DrakeCase);
    ChooseSource(m_source);
    lstNames->setFocus();
}

void frmDrake::ChooseSource(ListSource source) {
    m_source = source;
    const int index = SourceIndex(source);
    for (int i = 0; i < 3; ++i) m_sourceItems[i]->setChecked(i == index);
    QRadioButton* options[3] = {optDrakeCalc, optDrakeExp, optDrakeFA};
    // options[index] relies on SourceIndex giving only 0, 1 or 2.
    options[index]->setChecked(true);
    cboPFAge->setEnabled(source == ListSource::CalculatedReturns);
    cboFAFilter->setEnabled(source == ListSource::FilingAddresses);
    Reload();
}

void frmDrake::Reload() {
    // processEvents inside a load can deliver events that call Reload again; those calls return
    // here.
    if (m_loading) return;
    m_loading = true;
    // Installed on the application, the filter sees input for every widget of this window while
    // the load yields to the event loop.
    qApp->installEventFilter(this);
    // The loader reports counts through LoadingCount and gets the address of AbortLoading, which a
    // No to the pause question sets.
    drake::LoadProgress progress{[this](int count) { LoadingCount(count); }, &AbortLoading};
    // Read once, so the caption and the loader use the same year.
    const drake::DrakeAccess access = Access();
    // The caption names the year and source being read, not the last ones.
    setWindowTitle(drake::SourceCaption(m_source, access.locations.Year()));
    // A count of 0 resets the timer and the pause flags and shows the loading notice.
    LoadingCount(0);
    std::optional<platform::Message> message;
    switch (m_source) {
    case ListSource::CalculatedReturns: {
        const auto result = drake::LoadCalculatedReturns(
            access, cboPFAge->currentData().toInt(), m_clients, progress);
        m_sourceCaption = result.caption;
        message = result.message;
        break;
    }
    case ListSource::ExportList: {
        const auto result = drake::LoadExportList(access, m_clients, progress);
        m_sourceCaption = result.caption;
        message = result.message;
        break;
    }
    case ListSource::FilingAddresses: {
        const auto result = drake::LoadFilingAddresses(access, m_faFilterInForce, m_clients, progress);
        m_sourceCaption = result.caption;
        message = result.message;
        // The filter box is refilled from the loader's items; a valid index selects one, otherwise
        // the typed text is kept, and either way that text becomes the filter in force.
        const QString text = cboFAFilter->currentText();
        cboFAFilter->clear();
        cboFAFilter->addItems(result.filterItems);
        if (result.filterIndex >= 0 && result.filterIndex < cboFAFilter->count())
            cboFAFilter->setCurrentIndex(result.filterIndex);
        else
            cboFAFilter->setEditText(text);
        m_faFilterInForce = cboFAFilter->currentText();
        imgFARefresh->hide();
        break;
    }
    }
    cmdLoading->hide();
    qApp->removeEventFilter(this);
    // Loading ends before any message and before the rebuild, so both take input normally.
    m_loading = false;
    if (message) Show(m_context.services, *message);
    RebuildList();
}

void frmDrake::LoadingCount(int count) {
    if (count == 0) {
        m_sinceYield.start();
        m_pauseRequested = false;
        AbortLoading = false;
        // Half the list's width and a third of its height, centred; a 600 by 300 list gives a 300
        // by 100 notice at 150, 100.
        cmdLoading->resize(lstNames->width() / 2, lstNames->height() / 3);
        cmdLoading->move((lstNames->width() - cmdLoading->width()) / 2,
                         (lstNames->height() - cmdLoading->height()) / 2);
        cmdLoading->show();
        cmdLoading->raise();
    }
    cmdLoading->setText("Reading Names..." + (count > 0 ? QString::number(count) : QString()) +
                        "\n\n\nPress ESC to Cancel");
    // Yielding only every yieldMilliseconds lets the window repaint and Esc reach the filter
    // without handling events after every entry.
    if (m_sinceYield.elapsed() >= yieldMilliseconds) {
        // Input other than Esc is swallowed by the event filter while loading.
        QApplication::processEvents();
        m_sinceYield.restart();
    }
    if (m_pauseRequested) {
        const platform::Message pause{"Continue reading names and addresses?", "Tolvane - Paused",
                                      platform::MsgButtons::YesNo, platform::MsgIcon::Question};
        // Yes goes on reading; No, or no message service, sets AbortLoading.
        if (Show(m_context.services, pause) == platform::MsgAnswer::Yes) {
            m_pauseRequested = false;
        } else {
            AbortLoading = true;
        }
        // The timer restarts so time spent at the question doesn't force a yield at once.
        m_sinceYield.restart();
    }
}

void frmDrake::RebuildList(int currentEntry) {
    // Updates and sorting stay off while items are added, since VisibleEntries has already sorted
    // them and this avoids a repaint or re-sort per item.
    lstNames->setUpdatesEnabled(false);
    lstNames->setSortingEnabled(false);
    lstNames->clear();
    txtAddr->clear();
    const drake::ClientFilter filter{chkSearch->isChecked(), txtSearch->text(),
                                     m_ignoreTest->isChecked() && m_source != ListSource::FilingAddresses};
    const drake::VisibleClients visible = drake::VisibleEntries(m_clients, filter);
    QListWidgetItem* current = nullptr;
    for (int n : visible.entries) {
        auto* item = new SortedListItem(address::TrimRight(m_clients[n].record.DisplayName()));
        item->setData(kEntryRole, n);
        lstNames->addItem(item);
        // currentEntry is the entry to reselect after the rebuild; it matches no entry number when
        // that entry is no longer shown.
        if (n == currentEntry) current = item;
    }
    m_widest = WidestItem();
    // Already in order: sorting on keeps the list sorted for the search by typing.
    lstNames->setSortingEnabled(true);
    m_listSearch->SetClient(lstNames);
    lstNames->setUpdatesEnabled(true);
    // Falls back to the first row.
    if (!current && lstNames->count() > 0) current = lstNames->item(0);
    if (current) {
        lstNames->setCurrentItem(current, QItemSelectionModel::ClearAndSelect);
        lstNames->scrollToItem(current);
    }
    ShowCurrentAddress();
    setWindowTitle(drake::CountedCaption(m_sourceCaption, lstNames->count()));
    LayoutColumns();
    // The limit message comes after the list and caption are shown.
    if (visible.limitReached) Show(m_context.services, drake::DisplayLimitMessage());
}

void frmDrake::ShowCurrentAddress() {
    QListWidgetItem* item = lstNames->currentItem();
    txtAddr->setPlainText(
        item ? m_clients[item->data(kEntryRole).toInt()].record.FullAddress().trimmed().replace("\r\n", "\n")
             : QString());
}

void frmDrake::LayoutColumns() { LayOutListColumns(*lstNames, m_widest); }

void frmDrake::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutColumns();
}

void frmDrake::ApplySearch() {
    if (!m_searchChanged) return;
    m_searchChanged = false;
    // A blank text clears the search; with the box already unticked nothing changes.
    if (txtSearch->text().trimmed().isEmpty()) {
        if (chkSearch->isChecked()) {
            chkSearch->setChecked(false); // rebuilds only for a non-blank text
            RebuildList();
        }
        return;
    }
    RebuildList();
}

void frmDrake::ApplyFAFilter() {
    const QString text = cboFAFilter->currentText();
    // An unchanged filter does nothing; a new one is saved, and it reloads only when filing
    // addresses are on screen, or takes effect the next time that source is loaded.
    if (text == m_faFilterInForce) return;
    m_faFilterInForce = text;
    m_context.settings.DrakeFAFilter = text;
    if (m_source == ListSource::FilingAddresses) Reload();
}

void frmDrake::SetCase(int drakeCase) {
    m_context.settings.DrakeCase = drakeCase;
    for (int i = 0; i < 3; ++i) m_caseItems[i]->setChecked(i == drakeCase);
    // Case changes don't apply to filing addresses; the choice is only saved.
    if (m_source == ListSource::FilingAddresses) return;
    QListWidgetItem* item = lstNames->currentItem();
    // Entry numbers start at 1, so 0 means no current entry.
    const int currentEntry = item ? item->data(kEntryRole).toInt() : 0;
    if (drakeCase == address::DrakeDefault) {
        const AddressRecord before = currentEntry ? m_clients[currentEntry].record : AddressRecord();
        // The other cases overwrite the stored address text, so the default case comes back only
        // by reading the files again.
        Reload();
        // The old entry is reselected only when its number is still in range and holds the same
        // record after the reload.
        if (currentEntry && currentEntry <= m_clients.Count() &&
            SameRecord(m_clients[currentEntry].record, before, true))
            for (int row = 0; row < lstNames->count(); ++row)
                if (lstNames->item(row)->data(kEntryRole).toInt() == currentEntry) {
                    lstNames->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
                    break;
                }
        return;
    }
    for (int n = 1; n <= m_clients.Count(); ++n) {
        AddressRecord& r = m_clients[n].record;
        const QString text = r.FullAddress();
        // Every entry's address is rewritten in place, shown or not, then the list is rebuilt
        // around the same current entry.
        r.SetField(RecordField::FullAddress, drakeCase == address::UpperCase
                                                 ? platform::ToUpperAnsi(text)
                                                 : address::ToProperCase(text, false));
    }
    RebuildList(currentEntry);
}

void frmDrake::SetListFontSize(int size) {
    // Normalised before being stored and checked in the menu.
    size = settings::NormaliseListFontSize(size);
    m_context.settings.ListFontSize = size;
    for (auto& [points, action] : m_sizeItems) action->setChecked(points == size);
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    lstNames->setFont(f);
    // Item widths depend on the font, so the widest item is measured again.
    m_widest = WidestItem();
    LayoutColumns();
}

int frmDrake::WidestItem() const {
    // Measuring every item costs more than the rest of a rebuild; among the
    // longest texts is the widest, near enough for the column layout.
    constexpr int kMeasured = 64;
    // With 1,000 items only the 64 with the most characters are measured; with fewer than 64, all
    // are.
    std::vector<std::pair<int, int>> lengths; // length, row
    lengths.reserve(size_t(lstNames->count()));
    for (int row = 0; row < lstNames->count(); ++row)
        lengths.emplace_back(int(lstNames->item(row)->text().size()), row);
    const auto measured = lengths.begin() + std::min<qsizetype>(kMeasured, qsizetype(lengths.size()));
    // Sorting by length then row, largest first, puts the longest texts in the measured part.
    std::partial_sort(lengths.begin(), measured, lengths.end(), std::greater<>());
    const QFontMetrics metrics(lstNames->font());
    int widest = 0;
    for (auto it = lengths.begin(); it != measured; ++it)
        widest = std::max(widest, metrics.horizontalAdvance(lstNames->item(it->second)->text()));
    return widest;
}

// Entry numbers of selected rows, top to bottom in list order.
std::vector<int> frmDrake::HighlightedEntries() const {
    std::vector<int> entries;
    for (int row = 0; row < lstNames->count(); ++row)
        if (lstNames->item(row)->isSelected()) entries.push_back(lstNames->item(row)->data(kEntryRole).toInt());
    return entries;
}

std::vector<AddressRecord> frmDrake::SelectedRecords() const {
    std::vector<AddressRecord> records;
    // DrakeSelection holds entry numbers into m_clients, so this must run before the list is
    // loaded again.
    for (int n : DrakeSelection) records.push_back(m_clients[n].record);
    return records;
}

void frmDrake::accept() {
    if (m_loading) return;
    QListWidgetItem* current = lstNames->currentItem();
    if (lstNames->count() > 0 && current) {
        // When nothing is highlighted, the current item is selected so the entry under the cursor
        // is returned.
        if (lstNames->selectedItems().isEmpty()) current->setSelected(true);
        DrakeSelection = HighlightedEntries();
    }
    QDialog::accept();
}

void frmDrake::reject() {
    if (m_loading) return; // Esc during a load pauses it instead
    DrakeSelection.clear();
    QDialog::reject();
}

void frmDrake::closeEvent(QCloseEvent* event) {
    // The window can't be closed during a load.
    if (m_loading) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmDrake::CopyToDatabase() {
    const std::vector<int> entries = HighlightedEntries();
    if (entries.empty() || !m_context.store || !m_context.categories) return;
    frmDrakeCats cats(*m_context.categories, int(entries.size()), this);
    cats.exec();
    // Cancel on the category dialog copies nothing.
    if (cats.Cancel) return;
    std::vector<AddressRecord> chosen;
    for (int n : entries) chosen.push_back(m_clients[n].record);
    const drake::CopyResult result =
        drake::CopyToAddressDatabase(*m_context.store, chosen, cats.CatReturnVal);
    const int copied = result.copied, there = result.alreadyThere;
    QString text =
        "Copied " + QString::number(copied) + (copied == 1 ? " entry" : " entries") + " to Address Database";
    // For example, 3 copied and 1 already there give "Copied 3 entries to Address Database"
    // followed by "1 entry was already in the Address Database and was not copied again."
    if (there > 0)
        text += "\r\n\r\n" + QString::number(there) +
                (there == 1 ? " entry was already in the Address Database and was not copied again."
                            : " entries were already in the Address Database and were not copied again.");
    Show(m_context.services,
         {text, "Copy Completed", platform::MsgButtons::Ok, platform::MsgIcon::Information});
}

void frmDrake::ExportEntries() {
    const std::vector<int> entries = HighlightedEntries();
    if (entries.empty() || !m_context.exportEntries) return;
    std::vector<AddressRecord> records;
    // Records go out in list order, top to bottom.
    for (int n : entries) records.push_back(m_clients[n].record);
    m_context.exportEntries(records);
}

void frmDrake::SetupFileLocations() {
    if (!m_context.fileLocations) return;
    const QString before = m_context.settings.DrakePFDir;
    m_context.fileLocations();
    // Only a change to DrakePFDir reloads the list.
    if (m_context.settings.DrakePFDir != before) Reload();
}

bool frmDrake::eventFilter(QObject* watched, QEvent* event) {
    if (!m_built) return QDialog::eventFilter(watched, event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (m_loading && widget && widget->window() == this) {
        // A load takes no input; Esc asks whether to go on.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) m_pauseRequested = true;
            // Every key, Esc included, is swallowed during a load.
            return true;
        }
        // Nor tips and menus: the list still shows the items of the last
        // load while their entries are being read again.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
            event->type() == QEvent::ToolTip || event->type() == QEvent::ContextMenu)
            return true;
    }
    if (watched == lstNames && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A key whose text is one code from 1 to 26 is a Ctrl+letter; Return, Enter, Tab and
        // Backspace also give such codes and are let through.
        const bool ctrlCharacter = text.size() == 1 && text[0].unicode() >= 1 && text[0].unicode() <= 26 &&
                                   key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
                                   key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backspace;
        // Ctrl+letters are swallowed, except Ctrl+A, which the select-all action needs; for
        // example Ctrl+C gives code 3 and is dropped.
        if (ctrlCharacter && !(key->modifiers() & Qt::ControlModifier && key->key() == Qt::Key_A)) return true;
        if (key->modifiers() & Qt::ControlModifier) {
            // Key_Equal also counts, so Ctrl with the unshifted plus key enlarges the text.
            if (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal) {
                SetListFontSize(std::min(17, m_context.settings.ListFontSize + 2));
                return true;
            }
            if (key->key() == Qt::Key_Minus) {
                SetListFontSize(std::max(9, m_context.settings.ListFontSize - 2));
                return true;
            }
        }
    }
    if (watched == lstNames->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (QListWidgetItem* item = lstNames->itemAt(help->pos())) {
            const drake::DrakeClient& c = m_clients[item->data(kEntryRole).toInt()];
            // The tip shows the entry's list text, a blank line and its address.
            QToolTip::showText(help->globalPos(),
                               c.ListText + "\n\n" + c.record.FullAddress().trimmed().replace("\r\n", "\n"),
                               lstNames);
        } else {
            QToolTip::hideText();
        }
        // Handled in every case, so no default tip is shown, even away from any item.
        return true;
    }
    if (watched == txtSearch) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter counts as a change, so it rebuilds even when the text wasn't edited.
                m_searchChanged = true;
                ApplySearch();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            ApplySearch();
        } else if (event->type() == QEvent::FocusIn) {
            // Queued so the selection is made after focus handling and any click that caused it,
            // which would otherwise undo it.
            QMetaObject::invokeMethod(txtSearch, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    }
    if (watched == cboFAFilter || watched == cboFAFilter->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ApplyFAFilter();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // While the filter box has focus, Select isn't the default; leaving it restores that
            // and applies any typed filter.
            cmdOK->setDefault(false);
        } else if (event->type() == QEvent::FocusOut) {
            cmdOK->setDefault(true);
            ApplyFAFilter();
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::vector<AddressRecord> SelectDrakeClients(DrakeScreenContext context, int& listSource, QWidget* parent) {
    frmDrake screen(std::move(context), listSource, parent);
    screen.exec();
    // The source in use when the screen closes is handed back for the next call; a cancel leaves
    // DrakeSelection empty, so no records are returned.
    listSource = screen.ListSourceNumber();
    return screen.SelectedRecords();
}
