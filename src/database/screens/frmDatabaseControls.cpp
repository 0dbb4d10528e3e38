// The database screen's controls, menus and layout: how it looks, apart
// from what it does (frmDatabase.cpp).
#include "database/screens/frmDatabase.h"

#include "app/MainSettings.h"
#include "database/Categories.h"
#include "platform/AnsiCodec.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "ui/KeyboardFocusSelect.h"
#include "ui/ListColumns.h"
#include "ui/TextBoxMenu.h"
#include "ui/WidgetTwips.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The list text sizes Fine, Small, Medium, Large and Jumbo, in points.
constexpr int kSizes[5] = {9, 11, 13, 15, 17};

} // namespace

// Builds every control under m_client, with the menu bar held by the outer layout rather than by
// m_client. BuildMenus finds that bar by its object name, so this must run first. m_model must
// already exist, because the list is bound to it here. The focus callback at the end uses
// mnuHighlightAll, which only BuildMenus creates, so both must run before focus first moves.
void frmDatabase::BuildControls() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("menuBar");
    m_client = new QWidget(this);
    m_client->setObjectName("clientArea");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The bar sits above the client area and outside it, so LayOut's coordinates, taken from
    // m_client's size, never include the menu height.
    outer->setMenuBar(bar);
    outer->addWidget(m_client);

    // A 1x1 button that LayOut puts at the list's centre and lowers beneath it.
    cmdHideUnderList = new QPushButton(m_client);
    cmdHideUnderList->setObjectName("cmdHideUnderList");
    cmdHideUnderList->setAutoDefault(false);

    lstNames = new QListView(m_client);
    lstNames->setObjectName("lstNames");
    lstNames->setModel(m_model);
    lstNames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstNames->setUniformItemSizes(true);
    lstNames->setFlow(QListView::TopToBottom);
    lstNames->setResizeMode(QListView::Adjust);
    lstNames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstNames->setContextMenuPolicy(Qt::CustomContextMenu);
    // The boxes follow the current item only when the program is not filling the list and no edit
    // is open, so a refill or a move in the list never overwrites boxes being edited.
    connect(lstNames->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_filling && !m_editing) ShowEntry();
    });
    // A double-click first makes that row current, so Select acts on the clicked entry, just as
    // the Select button would.
    connect(lstNames, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        MakeCurrent(index.row());
        Select();
    });
    connect(lstNames, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuOptions->popup(lstNames->viewport()->mapToGlobal(at)); });

    cmdLoading = new QPushButton("Loading Names . . .", m_client);
    cmdLoading->setObjectName("cmdLoading");
    cmdLoading->setAutoDefault(false);
    cmdLoading->hide();

    fraAddr = new QFrame(m_client);
    fraAddr->setObjectName("fraAddr");
    fraAddr->setFrameShape(QFrame::StyledPanel);
    // The labels are in field order (index i is the field number), and setBuddy below sends each
    // label's & mnemonic to its box.
    const char* labels[5] = {"&Display Name:", "Full &Address (including Name):", "Postnet &Barcode:",
                             "Envelope &Tagline:", "&Category(s):"};
    auto* grid = new QGridLayout(fraAddr);
    for (int i = 0; i < 5; ++i) {
        lblData[size_t(i)] = new QLabel(labels[i], fraAddr);
        lblData[size_t(i)]->setObjectName(QString("lblData%1").arg(i));
        QWidget* box;
        // Only field 1, the full address, takes several lines. Tab moves focus instead of typing a
        // tab, so the tab order through the boxes still works.
        if (i == 1) {
            txtAddress = new QPlainTextEdit(fraAddr);
            txtAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            txtAddress->setTabChangesFocus(true);
            const int lines = 4;
            // Four lines plus 12 pixels for frame and margins: a line spacing of 16 gives 76
            // pixels.
            txtAddress->setFixedHeight(txtAddress->fontMetrics().lineSpacing() * lines + 12);
            connect(txtAddress, &QPlainTextEdit::textChanged, this, [this] { BoxEdited(1); });
            box = txtAddress;
        } else {
            auto* line = new QLineEdit(fraAddr);
            // Each single-line box is capped at the record's width for that field.
            line->setMaxLength(AddressRecord::Width(RecordField(i)));
            // The loop index is captured by value, so every box reports its own field number to
            // BoxEdited.
            connect(line, &QLineEdit::textChanged, this, [this, i] { BoxEdited(i); });
            box = line;
        }
        box->setObjectName(QString("txtData%1").arg(i));
        lblData[size_t(i)]->setBuddy(box);
        txtData[size_t(i)] = box;
        KeyboardFocusSelect::Attach(box);
        auto* menu = clsTBMenu::Attach(box);
        // Only the barcode (2) and category (4) boxes set NoCaseChange on their text-box menu.
        menu->NoCaseChange = i == 2 || i == 4;
    }
    // imgSuggest and imgDisabled both show "..." and sit side by side after the name box. NoFocus
    // keeps the button out of the tab order between the boxes.
    imgSuggest = new QToolButton(fraAddr);
    imgSuggest->setObjectName("imgSuggest");
    imgSuggest->setText("...");
    imgSuggest->setToolTip("Select Display Name from list of suggestions");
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
    nameRow->addSpacing(TwipsToPixels(*this, 60));
    nameRow->addWidget(imgSuggest);
    nameRow->addWidget(imgDisabled);
    auto* addressHead = new QHBoxLayout;
    addressHead->addWidget(lblData[1]);
    addressHead->addStretch();
    addressHead->addWidget(cmdUSPS);
    // Grid rows: 0 name label, 1 name row, 2 address heading with the Zip+4 button, 3 address box.
    // Fields 2 to 4 then take rows 2+2(i-1) and 3+2(i-1), so field 2 gets rows 4 and 5, field 3
    // rows 6 and 7, and field 4 rows 8 and 9.
    grid->addWidget(lblData[0], 0, 0);
    grid->addLayout(nameRow, 1, 0);
    grid->addLayout(addressHead, 2, 0);
    grid->addWidget(txtData[1], 3, 0);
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
    KeyboardFocusSelect::Attach(txtFilter);
    // Turning the filter on or off stores the state first and then refills, asking for the entry
    // at m_current to stay current.
    connect(chkFilter, &QCheckBox::toggled, this, [this](bool on) {
        SetCategoryFilterOn(on);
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
    KeyboardFocusSelect::Attach(txtSearch);
    clsTBMenu::Attach(txtSearch);
    // A refill happens only when there is search text. With blank text the search matches
    // everything, so the list would not change. Clearing m_searchChanged records that the list now
    // agrees with the text.
    connect(chkSearch, &QCheckBox::toggled, this, [this](bool on) {
        SetSearchOn(on);
        if (!txtSearch->text().trimmed().isEmpty()) {
            m_searchChanged = false;
            FillList(m_current);
        }
    });
    // Typing only marks the search text as changed. The list is not refilled on each keystroke.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { m_searchChanged = true; });

    // autoDefault is off on every button, so focusing a button never makes it the default.
    // cmdSelect is the only default, set at the end, so Enter goes to Select.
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
    cmdHideUnderCancel = new QPushButton(fraButtons);
    cmdHideUnderCancel->setObjectName("cmdHideUnderCancel");
    cmdHideUnderCancel->setAutoDefault(false);
    connect(cmdEdit, &QPushButton::clicked, this, [this] { BeginEdit(); });
    connect(cmdRemove, &QPushButton::clicked, this, &frmDatabase::Remove);
    connect(cmdAdd, &QPushButton::clicked, this, &frmDatabase::Add);
    connect(cmdSelect, &QPushButton::clicked, this, &frmDatabase::Select);
    // Cancel goes through reject, the same path as Esc and the window's close.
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
    // Both help boxes take the tooltip colours, so they read as hints rather than as input fields.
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
    // The help text takes all the height in the edit frame that its two buttons leave.
    editLayout->addWidget(txtHelpInfo, 1);

    // The category help stays hidden until ShowCategoryHelp(true) sizes and places it. The scroll
    // bar is off because that method fits the height to the text.
    txtCatHelp = new QPlainTextEdit(m_client);
    txtCatHelp->setObjectName("txtCatHelp");
    txtCatHelp->setReadOnly(true);
    txtCatHelp->setFocusPolicy(Qt::NoFocus);
    txtCatHelp->setPalette(tip);
    txtCatHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCatHelp->hide();

    // Highlight All is enabled only while the list has focus and no edit is open. During an edit,
    // each focus change refreshes the help text for the newly focused control.
    m_focusWatch.emplace(this, [this](QWidget* now) {
        mnuHighlightAll->setEnabled(!m_editing && now == lstNames);
        if (m_editing) ShowHelpInfo(now);
    });
    cmdSelect->setDefault(true);
}

// Requires the menu bar that BuildControls added; findChild returns null if it is missing.
void frmDatabase::BuildMenus() {
    auto* bar = findChild<QMenuBar*>("menuBar");
    mnuOptions = bar->addMenu("&Options");
    mnuOptions->setObjectName("mnuOptions");
    // Every Options item has its caption and key text split by a tab, so the key shows in the
    // menu's key column. Each item carries its own action.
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
    // selectAll can move the current index, so the old current index is put back with NoUpdate.
    // The entry shown in the boxes stays the same and the new selection is kept.
    mnuHighlightAll = item("Highlight &All Entries", "mnuHighlightAll", {}, [this] {
        const QModelIndex current = lstNames->currentIndex();
        lstNames->selectAll();
        lstNames->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    });
    mnuHighlightAll->setShortcut(QKeySequence("Ctrl+A"));
    mnuHighlightAll->setEnabled(false);
    mnuExport = item("E&xport Highlighted Entry(s) to CSV File", "mnuExport", {}, [this] { Export(); });
    mnuImport = item("&Import Addresses from CSV File", "mnuImport", {}, [this] { Import(); });
    mnuOptions->addSeparator();
    // The item toggles the checkbox, so its toggled handler does the storing and refilling.
    // SetCategoryFilterOn keeps this item's check mark in step.
    mnuFilter = item("Category &Filter", "mnuFilter", {}, [this] { chkFilter->toggle(); });
    mnuFilter->setCheckable(true);
    mnuFilter->setShortcut(QKeySequence(Qt::Key_F11));
    mnuCategorize = item("Categorize &Highlighted Entry(s)", "mnuCategorize", {}, [this] { Categorize(); });
    mnuCategorize->setShortcut(QKeySequence(Qt::Key_F12));
    mnuDefine = item("&Define Category Names", "mnuDefine", {}, [this] { DefineCategories(); });
    mnuDefine->setShortcut(QKeySequence("Ctrl+D"));
    mnuOptions->addSeparator();
    mnuRefresh = item("Refresh &List", "mnuRefresh", {}, [this] {
        // If reloading fails, the screen is abandoned and the list is not refilled from an
        // incomplete table.
        if (!m_store.LoadAllRecords()) return Abandon();
        FillList(m_current);
    });
    mnuRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // WindowShortcut makes F5, F11, F12, Ctrl+A and Ctrl+D work from any control in this dialog.
    for (QAction* a : mnuOptions->actions()) a->setShortcutContext(Qt::WindowShortcut);

    mnuTextSize = bar->addMenu("&List Text Size");
    mnuTextSize->setObjectName("mnuTextSize");
    auto* bigger = mnuTextSize->addAction("&Bigger\tCtrl+Plus");
    bigger->setObjectName("mnuBigger");
    // Bigger and Smaller step by 2 from the stored size, and SetTextSize keeps the result in
    // range: 13 goes to 15, and 17 stays at 17.
    connect(bigger, &QAction::triggered, this, [this] { SetTextSize(m_context.settings.ListFontSize + 2); });
    auto* smaller = mnuTextSize->addAction("&Smaller\tCtrl+Minus");
    smaller->setObjectName("mnuSmaller");
    connect(smaller, &QAction::triggered, this, [this] { SetTextSize(m_context.settings.ListFontSize - 2); });
    mnuTextSize->addSeparator();
    const char* names[5] = {"&Fine", "&Small", "&Medium", "&Large", "&Jumbo"};
    // The action group lets only one size item be checked at a time.
    auto* group = new QActionGroup(this);
    for (int i = 0; i < 5; ++i) {
        mnuSize[size_t(i)] = mnuTextSize->addAction(names[i]);
        mnuSize[size_t(i)]->setObjectName(QString("mnuSize%1").arg(kSizes[i]));
        mnuSize[size_t(i)]->setCheckable(true);
        group->addAction(mnuSize[size_t(i)]);
        connect(mnuSize[size_t(i)], &QAction::triggered, this, [this, i] { SetTextSize(kSizes[i]); });
    }
}

// A count of zero or less shows no number.
void frmDatabase::LoadingCount(int count) {
    cmdLoading->setText(count <= 0 ? QString("Loading Names...")
                                   : "Loading Names... " + QString::number(count));
    // repaint draws the new text at once instead of waiting for the event loop.
    if (cmdLoading->isVisible()) cmdLoading->repaint();
}

// Each width is estimated from the advances of single characters; only the
// few items with the widest estimates are measured exactly, so that a long
// list costs one pass over its bytes.
int frmDatabase::WidestItem() const {
    // The table holds the width of each of the 256 byte values, each decoded through FromAnsi as a
    // single character.
    const QFontMetrics metrics(lstNames->font());
    std::array<int, 256> advance{};
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        advance[size_t(b)] = metrics.horizontalAdvance(platform::FromAnsi(&c, 1));
    }
    const auto& table = m_store.LoadedRecords();
    const auto& rows = m_model->Rows();
    std::vector<int> estimate(rows.size());
    // Each row's estimate is the sum of the advances over the NameLength(r) bytes of its record.
    for (size_t i = 0; i < rows.size(); ++i) {
        const AddressRecord& r = table[size_t(rows[i])];
        const int length = AddressListModel::NameLength(r);
        int width = 0;
        // The cast to unsigned char keeps the index within 0 to 255 for bytes above 127.
        for (int k = 0; k < length; ++k) width += advance[(unsigned char)r.bytes[size_t(k)]];
        estimate[i] = width;
    }
    // Kerning moves a width by a few pixels, never past a name estimated
    // far shorter.
    constexpr size_t kMeasured = 64;
    std::vector<std::pair<int, size_t>> longest; // estimate, row
    longest.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) longest.emplace_back(estimate[i], i);
    // Only the first min(64, rows) pairs are put in order, highest estimate first. A list of 1000
    // names gets 64 exact measurements; a list of 10 gets all 10.
    const auto end = longest.begin() + qsizetype(std::min(kMeasured, longest.size()));
    std::partial_sort(longest.begin(), end, longest.end(), std::greater<>());
    int widest = 0;
    for (auto it = longest.begin(); it != end; ++it)
        widest = std::max(widest, metrics.horizontalAdvance(table[size_t(rows[it->second])].DisplayName()));
    return widest;
}

void frmDatabase::SetColumns() { LayOutListColumns(*lstNames, m_widest); }

void frmDatabase::SetTextSize(int points) {
    // Even sizes are raised to the next odd size, then clamped to 9 to 17, so every result is one
    // of kSizes. For example 12 becomes 13, 20 becomes 21 then 17, and 8 becomes 9. That is why
    // exactly one size item ends up checked.
    if (points % 2 == 0) ++points;
    points = std::clamp(points, 9, 17);
    m_context.settings.ListFontSize = points;
    QFont font = lstNames->font();
    font.setPointSize(points);
    lstNames->setFont(font);
    for (int i = 0; i < 5; ++i) mnuSize[size_t(i)]->setChecked(kSizes[i] == points);
    m_widest = WidestItem();
    // The minimum height depends on the list font (eight rows), so it is worked out again before
    // the new layout.
    setMinimumSize(MinimumSizeForControls());
    LayOut();
}

void frmDatabase::LayOut() {
    // Nothing is placed while the window is minimized or before BuildControls has made m_client.
    if (isMinimized() || !m_client) return;
    const int w = m_client->width(), h = m_client->height();
    // Positions are in twips, turned into pixels by TwipsToPixels along each axis.
    const auto x = [this](double t) { return TwipsToPixels(*this, t); };
    const auto y = [this](double t) { return TwipsToPixels(*this, t, Qt::Vertical); };
    // The address frame keeps its size-hint height and sits 120 twips above the client's bottom.
    // The list runs from a top margin of 120 down to 105 twips above the frame, because 225 minus
    // 120 leaves 105.
    const int frameHeight = fraAddr->sizeHint().height();
    const int frameTop = h - y(120) - frameHeight;
    lstNames->setGeometry(x(120), y(120), std::max(0, w - x(240)),
                          std::max(0, h - (y(225) + frameHeight + y(120))));
    cmdHideUnderList->setGeometry(lstNames->geometry().center().x(), lstNames->geometry().center().y(), 1, 1);
    cmdHideUnderList->lower();
    // w minus 345 twips is the width between the 120 margins and the 105 gap; the frame gets 56
    // parts and the buttons 44. With 1000 pixels between, the frame is 560 wide and the buttons
    // 440.
    const int frameWidth = int(0.56 * (w - x(345)));
    fraAddr->setGeometry(x(120), frameTop, std::max(0, frameWidth), frameHeight);
    const int buttonsLeft = x(120) + frameWidth + x(105);
    const int buttonsWidth = int(0.44 * (w - x(345)));
    // The edit frame covers the right column at the address frame's top and height, the same area
    // the filter rows and button frame use.
    fraEdit->setGeometry(buttonsLeft, frameTop, std::max(0, buttonsWidth), frameHeight);

    // Both checkboxes share the wider of their widths, so the two boxes start at the same x.
    const int checkWidth = std::max(chkFilter->sizeHint().width(), chkSearch->sizeHint().width());
    const int boxLeft = buttonsLeft + checkWidth + x(60);
    chkFilter->setGeometry(buttonsLeft, frameTop + y(120), checkWidth, chkFilter->sizeHint().height());
    // The filter box starts 45 twips above its checkbox and reaches the right margin.
    txtFilter->setGeometry(boxLeft, chkFilter->y() - y(45), std::max(0, w - x(120) - boxLeft),
                           txtFilter->sizeHint().height());
    // geometry().bottom() is the last pixel row, so the search row starts 150 twips below the
    // lower of the filter checkbox and box.
    const int searchTop = std::max(chkFilter->geometry().bottom(), txtFilter->geometry().bottom()) + y(150);
    chkSearch->setGeometry(buttonsLeft, searchTop + y(45), checkWidth, chkSearch->sizeHint().height());
    txtSearch->setGeometry(boxLeft, searchTop, std::max(0, w - x(120) - boxLeft), txtSearch->sizeHint().height());
    // The buttons begin at least 900 twips below the frame top, and lower when the filter rows
    // reach further down.
    const int buttonsTop = std::max(frameTop + y(900), BelowFilters());
    fraButtons->setGeometry(buttonsLeft, buttonsTop, std::max(0, buttonsWidth),
                            std::max(0, h - buttonsTop - y(120)));

    const int bw = fraButtons->width(), bh = cmdEdit->sizeHint().height();
    // Row one holds three buttons with two 105-twip gaps; row two holds two buttons with one gap.
    // With bw 440 and a gap of 7 pixels, third is 142 and half is 216. The right-hand buttons are
    // aligned to bw, so rounding remainders fall into the gaps.
    const int third = (bw - 2 * x(105)) / 3, half = (bw - x(105)) / 2;
    cmdEdit->setGeometry(0, 0, third, bh);
    cmdRemove->setGeometry(third + x(105), 0, third, bh);
    cmdAdd->setGeometry(bw - third, 0, third, bh);
    const int second = bh + y(105);
    cmdSelect->setGeometry(0, second, half, bh);
    cmdCancel->setGeometry(bw - half, second, half, bh);
    // Like the one under the list, a 1x1 button at Cancel's centre, lowered beneath it.
    cmdHideUnderCancel->setGeometry(cmdCancel->geometry().center().x(), cmdCancel->geometry().center().y(), 1,
                                    1);
    cmdHideUnderCancel->lower();
    cmdLoading->adjustSize();
    // The loading button is sized to its text and centred on the list.
    cmdLoading->move(lstNames->geometry().center() - cmdLoading->rect().center());
    // The columns use m_widest, which SetTextSize refreshes before it calls LayOut.
    SetColumns();
}

int frmDatabase::BelowFilters() const {
    // The bottom of the search row, plus 1 to move past the last pixel row, then a 150-twip gap.
    // This matches the search top that LayOut computes.
    const int bottom = std::max({chkSearch->geometry().bottom(), txtSearch->geometry().bottom()});
    return bottom + 1 + TwipsToPixels(*this, 150, Qt::Vertical);
}

// What the controls need: the address frame and the button rows side by side
// (56 and 44 parts of the width between the margins), every button its whole
// caption, the filter rows above the buttons, and the list some rows.
QSize frmDatabase::MinimumSizeForControls() const {
    const auto x = [this](double t) { return TwipsToPixels(*this, t); };
    const auto y = [this](double t) { return TwipsToPixels(*this, t, Qt::Vertical); };
    const auto hint = [](const QWidget* w) { return w->sizeHint().width(); };
    // Every button in a row gets the widest caption of that row, so no caption is cut.
    const int third = std::max({hint(cmdEdit), hint(cmdRemove), hint(cmdAdd)});
    const int half = std::max(hint(cmdSelect), hint(cmdCancel));
    const int checkWidth = std::max(hint(chkFilter), hint(chkSearch));
    const int buttons = std::max({3 * third + 2 * x(105), 2 * half + x(105), fraEdit->minimumSizeHint().width(),
                                  checkWidth + x(60) + txtFilter->fontMetrics().horizontalAdvance('M') * 12});
    const int frame = fraAddr->minimumSizeHint().width();
    // Both columns must fit at the fixed 56/44 split, so the width between margins is the larger
    // need, rounded up. A frame of 300 needs 536 and buttons of 250 need 569, so 569 is used. The
    // extra 2 pixels absorb LayOut's truncation.
    const int between = std::max(int(std::ceil(frame / 0.56)), int(std::ceil(buttons / 0.44)));
    const int width = x(345) + between + 2;

    const int frameHeight = std::max(fraAddr->sizeHint().height(), fraEdit->minimumSizeHint().height());
    const int bh = cmdEdit->sizeHint().height();
    // From the frame's top: the two filter rows, then the two button rows.
    const int filters = std::max(y(120) - y(45) + txtFilter->sizeHint().height(),
                                 y(120) + chkFilter->sizeHint().height()) +
                        y(150) +
                        std::max(txtSearch->sizeHint().height(), chkSearch->sizeHint().height() + y(45)) +
                        y(150);
    // The space under the list is the taller of the address frame and the right column. The right
    // column is the filter rows or 900 twips, whichever is more, plus two button rows and their
    // 105 gap, as LayOut places them.
    const int below = std::max(frameHeight, std::max(y(900), filters) + 2 * bh + y(105));
    constexpr int kListRows = 8;
    // Eight rows at the font height plus 2 pixels each, with the list's frame on both sides.
    const int list = kListRows * (QFontMetrics(lstNames->font()).height() + 2) + 2 * lstNames->frameWidth();
    const int height = y(120) + list + y(105) + below + y(120);
    // The menu bar lies outside m_client, so its height is added; with no layout or no bar it adds
    // nothing.
    const QSize menu = layout() && layout()->menuBar() ? layout()->menuBar()->sizeHint() : QSize();
    return {width, height + menu.height()};
}

void frmDatabase::ShowCategoryHelp(bool show) {
    if (!show) {
        txtCatHelp->hide();
        return;
    }
    // Runs of three spaces in the legend become tabs, so its entries line up at the box's tab
    // stops.
    const QString legend = QString(m_context.categories.Legend()).replace("   ", "\t");
    txtCatHelp->setPlainText("Choose a category or multiple categories to display from the list below. "
                             "Uncheck the Category Filter box to display all names.\r\n\r\n" +
                             legend);
    // The height the text takes wrapped at the width, laid out as the box lays
    // it out, with the box's margins and frame.
    const auto place = [this](int width) {
        txtCatHelp->setFixedWidth(width);
        QTextDocument text;
        text.setDefaultFont(txtCatHelp->font());
        text.setDocumentMargin(txtCatHelp->document()->documentMargin());
        QTextOption wrap = text.defaultTextOption();
        wrap.setTabStopDistance(txtCatHelp->tabStopDistance());
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        text.setDefaultTextOption(wrap);
        text.setPlainText(txtCatHelp->toPlainText());
        const QMargins margins = txtCatHelp->contentsMargins();
        text.setTextWidth(width - margins.left() - margins.right());
        // place fixes the box's width as a side effect, then lays the text out in a separate
        // document with the box's font, margin, tab stops and wrapping. The 2 extra pixels add
        // room beyond that measured height.
        return int(std::ceil(text.size().height())) + margins.top() + margins.bottom() + 2;
    };
    // Over the filter rows, as wide as they are; over the list when that
    // leaves too little height.
    int height = place(txtFilter->geometry().right() + 1 - chkFilter->x());
    int left = chkFilter->x(), top = fraAddr->y() - height;
    if (top < 0) {
        height = place(lstNames->width());
        left = lstNames->x();
        top = fraAddr->y() - height;
    }
    txtCatHelp->setGeometry(left, top, txtCatHelp->width(), height);
    txtCatHelp->show();
    txtCatHelp->raise();
    // The box lays out its lines a little apart from a document: a line it
    // would still scroll to gets its room.
    const int line = txtCatHelp->fontMetrics().lineSpacing();
    // While the box could still scroll, it grows upward one line at a time, at most four times.
    // The top stops at 0 and the bottom stays on the address frame.
    for (int more = 0; more < 4 && txtCatHelp->verticalScrollBar()->maximum() > 0; ++more) {
        top = std::max(0, top - line);
        height = fraAddr->y() - top;
        txtCatHelp->setGeometry(left, top, txtCatHelp->width(), height);
    }
}

// Focus on any other control returns early and leaves the previous help text showing.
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
        // "*=Always" follows the legend, with three spaces before it only when there is a legend.
        // All triple spaces then become tabs.
        text =
            "Choose a category or multiple categories for this address from the list below (press Ctrl-D to "
            "define categories):\r\n\r\n" +
            QString(legend + (legend.isEmpty() ? "" : "   ") + "*=Always").replace("   ", "\t");
    } else if (focused == cmdFinishedEdit) {
        text = "Click the 'Finished Editing' button to save the address record.";
    } else if (focused == cmdCancelEdit) {
        // The cancel text depends on whether the entry being edited is newly added.
        text = m_newEntry
                   ? "Click the 'Cancel' button (or press ESC) to delete this newly added address record."
                   : "Click the 'Cancel' button (or press ESC) to discard the changes to this address "
                     "record.";
    } else {
        return;
    }
    txtHelpInfo->setPlainText(text);
}
