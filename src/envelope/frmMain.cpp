/*
 * Builds the main envelope window's controls and menus in code, moves saved settings into them and
 * back, and keeps the size list and preview in step with the envelope definitions. Load sets up
 * the window in a fixed order: it loads settings, applies them to the controls, reloads the
 * definitions, fills the size list, then sizes and shows the window. The members m_settings,
 * m_loading, m_windowState and m_normalSize are shared by these steps. closeEvent collects the
 * controls back into m_settings and saves them.
 */
#include "frmMain.h"

#include "app/UpdateSchedule.h"
#include "app/Version.h"
#include "app/ProductInfo.h"
#include "app/basMain.h"
#include "database/Database.h"
#include "envelope/frmAbout.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/UserServices.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Minimum client size in twips. At 96 dpi, Twips turns these into 522 by 327 pixels.
constexpr double kMinClientWidth = 7830, kMinClientHeight = 4905; // twips

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

// The shortcut is set only when a key is given. The object name lets later code find the action
// with findChild.
QAction* Entry(QMenu* menu, const QString& name, const QString& caption,
               const QKeySequence& key = {}, bool checkable = false) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    a->setCheckable(checkable);
    return a;
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle("Tolvane");
    BuildControls();
    BuildMenus();
}

// There are 1440 twips per inch. For example, 105 twips at 96 dpi gives 105 * 96 / 1440 = 7
// pixels.
int frmMain::Twips(double twips, Qt::Orientation orientation) const {
    const int dpi = orientation == Qt::Horizontal ? logicalDpiX() : logicalDpiY();
    return qRound(twips * dpi / 1440.0);
}

void frmMain::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // Index 0 of each array is the return (From) side and index 1 is the mailing (To) side.
    // fontTips has a third entry for the tagline's font button.
    const char* frameCaptions[2] = {"&From:", "&To:"};
    const char* selCaptions[2] = {"&Return Address", "&Mailing Address"};
    const QString selTips[2] = {QString("Select return address from Address") + QChar(0xA0) + "Database",
                                "Select mailing address (plus barcode and envelope tagline) from Address Database"};
    const char* drakeCaptions[2] = {"&Drake", "Dra&ke"};
    const char* drakeTips[2] = {"Select return address from Drake files", "Select mailing address from Drake files"};
    const char* zapTips[2] = {"Grab address from client currently open in Drake. Hotkey = Ctrl+F",
                              "Grab address from client currently open in Drake. Hotkey = Ctrl+T"};
    const char* uspsCaptions[2] = {"Zip+&4", "&Zip+4"};
    const char* fontTips[3] = {"Set font for return address", "Set font for mailing address",
                               "Set font for envelope tagline"};
    const char* saveTips[2] = {"Save this return address to the Address Database",
                               "Save this mailing address to the Address Database"};

    auto* frames = new QHBoxLayout;
    for (int side = 0; side < 2; ++side) {
        // Object names end in 1 for the From side and 2 for the To side.
        const QString n = QString::number(side + 1);
        auto* frame = new QGroupBox(frameCaptions[side], central);
        frame->setObjectName("fraAddr" + n);
        txtAddr[side] = new QPlainTextEdit(frame);
        txtAddr[side]->setObjectName("txtAddr" + n);
        // Tab moves the focus on instead of typing a tab into the address.
        txtAddr[side]->setTabChangesFocus(true);
        cmdSelAddr[side] = Button(frame, "cmdSelAddr" + n, selCaptions[side], selTips[side]);
        cmdDrake[side] = Button(frame, "cmdDrake" + n, drakeCaptions[side], drakeTips[side]);
        cmdDrakeZap[side] = Button(frame, "cmdDrakeZap" + n, QString(QChar(0x21E9)), zapTips[side]);
        cmdUSPS[side] = Button(frame, "cmdUSPS" + n, uspsCaptions[side], "Verify address(es) and Zip+4 through USPS");
        // AddressEdited enables this button once the address has any text.
        cmdUSPS[side]->setEnabled(false);
        cmdFont[side] = Button(frame, "cmdFont" + n, "Font", fontTips[side]);
        cmdSave[side] = Button(frame, "cmdSave" + n, "Save", saveTips[side]);
        // This button stays hidden until AddressEdited sees a user edit with non-blank text.
        cmdSave[side]->hide();

        auto* grid = new QGridLayout(frame);
        auto* top = new QHBoxLayout;
        top->addWidget(cmdSelAddr[side]);
        top->addWidget(cmdDrake[side]);
        top->addWidget(cmdDrakeZap[side]);
        top->addStretch();
        grid->addLayout(top, 0, 0, 1, 2);
        grid->addWidget(txtAddr[side], 1, 0, 5, 1);
        auto* right = new QVBoxLayout;
        right->addWidget(cmdFont[side]);
        // Only the From frame gets the logo check box and button.
        if (side == 0) {
            auto* logoRow = new QHBoxLayout;
            chkLogo = new QCheckBox(frame);
            chkLogo->setObjectName("chkLogo");
            chkLogo->setToolTip("Turn logo on/off (Ctrl+L)");
            cmdLogo = Button(frame, "cmdLogo", "Logo", "Logo setup");
            logoRow->addWidget(chkLogo);
            logoRow->addWidget(cmdLogo);
            right->addLayout(logoRow);
        }
        right->addWidget(cmdUSPS[side]);
        right->addWidget(cmdSave[side]);
        right->addStretch();
        grid->addLayout(right, 1, 1, 5, 1);
        frames->addWidget(frame, 1);
        // The swap button goes between the two frames because it is added right after the first
        // one.
        if (side == 0) {
            cmdSwap = Button(central, "cmdSwap", QString(QChar(0x21C4)), "Swap 'From' and 'To' addresses (Ctrl+S)");
            frames->addWidget(cmdSwap, 0, Qt::AlignVCenter);
        }
        // This also fires when ApplySettings or closeEvent sets the text from code. Those callers
        // set m_loading so that AddressEdited keeps Save hidden.
        connect(txtAddr[side], &QPlainTextEdit::textChanged, this, [this, side] { AddressEdited(side); });
    }

    // The preview and cmdNoEnvelopes share one slot in the lower row. SizeSelected shows exactly
    // one of them once an entry is selected.
    picPreview = new QFrame(central);
    picPreview->setObjectName("picPreview");
    picPreview->setFrameShape(QFrame::Box);
    picPreview->setMinimumSize(300, 200);
    picPreview->setToolTip("Double-click or right-click envelope to select from list of sizes\r\n\r\n"
                           "Double-click stamp to clear all envelope fields");
    cmdNoEnvelopes = new QPushButton(central);
    cmdNoEnvelopes->setObjectName("cmdNoEnvelopes");
    cmdNoEnvelopes->hide();

    // The notice is a child of the window, not of the central widget. ShowNotice disables the
    // central widget and menu bar, and this keeps the notice itself enabled.
    cmdNotice = new QPushButton(this);
    cmdNotice->setObjectName("cmdNotice");
    QFont noticeFont = cmdNotice->font();
    noticeFont.setPointSize(noticeFont.pointSize() + 4);
    noticeFont.setBold(true);
    cmdNotice->setFont(noticeFont);
    cmdNotice->hide();

    auto* column = new QVBoxLayout;
    auto* lblBarcode = new QLabel("Postnet &Barcode:", central);
    lblBarcode->setObjectName("lblBarcode");
    txtBarcode = new QLineEdit(central);
    txtBarcode->setObjectName("txtBarcode");
    txtBarcode->setMaxLength(12);
    txtBarcode->setToolTip("ZIP-Codes should be 5, 9, or 11 digits");
    lblBarcode->setBuddy(txtBarcode);
    cmdBarPos = new QToolButton(central);
    cmdBarPos->setObjectName("cmdBarPos");
    cmdBarPos->setToolTip("Toggle barcode position - above or below mailing address, or none");
    auto* barRow = new QHBoxLayout;
    barRow->addWidget(txtBarcode);
    barRow->addWidget(cmdBarPos);

    auto* lblTagline = new QLabel("En&velope Tagline:", central);
    txtTagline = new QLineEdit(central);
    txtTagline->setObjectName("txtTagline");
    txtTagline->setMaxLength(50);
    txtTagline->setToolTip("Printed below return address");
    lblTagline->setBuddy(txtTagline);
    cmdFont[2] = Button(central, "cmdFont3", "Font", fontTips[2]);
    auto* tagRow = new QHBoxLayout;
    tagRow->addWidget(txtTagline);
    tagRow->addWidget(cmdFont[2]);

    auto* lblSize = new QLabel("Envelope &Size:", central);
    cboSize = new QComboBox(central);
    cboSize->setObjectName("cboSize");
    cboSize->setToolTip("Select envelope size");
    cboSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblSize->setBuddy(cboSize);
    cmdDefine = Button(central, "cmdDefine", "D&efine", "Define envelope sizes");
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(cboSize, 1);
    sizeRow->addWidget(cmdDefine);

    auto* lblCopies = new QLabel("&Copies:", central);
    txtCopies = new QLineEdit("1", central);
    txtCopies->setObjectName("txtCopies");
    txtCopies->setToolTip("Set number of copies to be printed");
    lblCopies->setBuddy(txtCopies);
    cmdPrint = Button(central, "cmdPrint", "&Print  (Ctrl+P)", {});

    // The loop has a single element, so it only adds the barcode label.
    for (QWidget* w : std::initializer_list<QWidget*>{lblBarcode}) column->addWidget(w);
    column->addLayout(barRow);
    column->addWidget(lblTagline);
    column->addLayout(tagRow);
    column->addWidget(lblSize);
    column->addLayout(sizeRow);
    column->addWidget(lblCopies);
    column->addWidget(txtCopies);
    column->addWidget(cmdPrint);
    column->addStretch();

    auto* lower = new QHBoxLayout;
    lower->addWidget(picPreview, 1);
    lower->addWidget(cmdNoEnvelopes, 1);
    lower->addSpacing(Twips(105, Qt::Horizontal));
    lower->addLayout(column);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(frames);
    layout->addLayout(lower, 1);

    // FillSizeList blocks this signal while it refills the list and then calls SizeSelected once
    // itself.
    connect(cboSize, &QComboBox::currentIndexChanged, this, [this] { SizeSelected(); });
    // mnuLogoOnOff is still null here while BuildMenus has not run. setChecked does not emit
    // triggered, so the checkbox and menu do not bounce between each other.
    connect(chkLogo, &QCheckBox::toggled, this, [this](bool on) {
        if (mnuLogoOnOff) mnuLogoOnOff->setChecked(on);
    });
}

void frmMain::BuildMenus() {
    // This must run after BuildControls, because the barcode submenu is attached to cmdBarPos and
    // the lambdas use controls created there.
    QMenu* options = menuBar()->addMenu("&Options");
    options->setObjectName("mnuOptions");
    mnuForceCaps = Entry(options, "mnuForceCaps", "Force &Uppercase", QKeySequence("Ctrl+U"), true);
    mnuLogoOnOff = Entry(options, "mnuLogoOnOff", "&Logo On/Off", QKeySequence("Ctrl+L"), true);
    Entry(options, "mnuLogoSetup", "L&ogo Setup");
    options->addSeparator();
    mnuBarcodePos = options->addMenu("&Barcode Position");
    mnuBarcodePos->setObjectName("mnuBarcodePos");
    const char* positions[3] = {"&Above Mailing Address", "&Below Mailing Address", "&None"};
    // Menu index i selects barcode position i + 1, which matches the 1 to 3 range of
    // SetBarcodePos.
    for (int i = 0; i < 3; ++i) {
        mnuBarPos[size_t(i)] = Entry(mnuBarcodePos, QString("mnuBarPos%1").arg(i + 1), positions[i], {}, true);
        connect(mnuBarPos[size_t(i)], &QAction::triggered, this, [this, i] { SetBarcodePos(i + 1); });
    }
    // The tool button opens the same submenu as the Options menu, so both places show the same
    // checked position.
    cmdBarPos->setMenu(mnuBarcodePos);
    cmdBarPos->setPopupMode(QToolButton::InstantPopup);
    options->addSeparator();
    Entry(options, "mnuSwap", "Swap 'From' and 'To' Addresses", QKeySequence("Ctrl+S"));
    Entry(options, "mnuErase", "&Erase Envelope Fields Now", QKeySequence("Ctrl+E"));
    mnuAutoErase = Entry(options, "mnuAutoErase", "&Auto-Erase Envelope Fields at Exit", {}, true);
    options->addSeparator();
    Entry(options, "mnuFileLocations", "&Setup File Locations");
    connect(Entry(options, "mnuCompact", "&Compact Address Database"), &QAction::triggered, this,
            &frmMain::CompactAddressDatabase);
    options->addSeparator();
    Entry(options, "mnuPrinterSetup", "Pri&nter Setup");
    Entry(options, "mnuDefine", "&Define Envelope Sizes");
    mnuFilter = Entry(options, "mnuFilter", "&Filter Envelope Size List", {}, true);
    options->addSeparator();
    QMenu* copyMethod = options->addMenu("&Multiple Copy Method");
    copyMethod->setObjectName("mnuCopyMethod");
    mnuCopyPrinter = Entry(copyMethod, "mnuCopyPrinter", "&Printer Makes Copies (if supported)", {}, true);
    mnuCopyForce = Entry(copyMethod, "mnuCopyForce", "&Force Program to Make Each Copy", {}, true);
    // The group makes the two copy methods exclusive. ApplySettings checks one of them from
    // ForceCopies.
    auto* copyGroup = new QActionGroup(this);
    copyGroup->addAction(mnuCopyPrinter);
    copyGroup->addAction(mnuCopyForce);
    mnuSuppressWarnings = Entry(options, "mnuSuppressWarnings", "Suppress Printer &Warnings", {}, true);
    options->addSeparator();
    mnuPrint = Entry(options, "mnuPrint", "&Print Envelope", QKeySequence("Ctrl+P"));
    Entry(options, "mnuRefresh", "&Refresh", QKeySequence("F5"));
    connect(findChild<QAction*>("mnuRefresh"), &QAction::triggered, this, &frmMain::Refresh);
    options->addSeparator();
    connect(Entry(options, "mnuExit", "E&xit"), &QAction::triggered, this, &QWidget::close);

    // Triggering the menu entry flips the checkbox. The checkbox's toggled handler then sets the
    // entry's check to match.
    connect(mnuLogoOnOff, &QAction::triggered, this, [this] { chkLogo->toggle(); });

    QMenu* font = menuBar()->addMenu("Fo&nt");
    font->setObjectName("mnuFont");
    Entry(font, "mnuFontRet", "&Return Address");
    Entry(font, "mnuFontMail", "&Mailing Address");
    Entry(font, "mnuFontTag", "&Envelope Tagline");
    font->addSeparator();
    connect(Entry(font, "mnuFontReset", "Reset &Default Fonts"), &QAction::triggered, this,
            [this] { m_settings.Fonts = DefaultFonts(); });

    QMenu* favorites = menuBar()->addMenu("F&avorites");
    favorites->setObjectName("mnuFavorites");
    Entry(favorites, "mnuFavAdd", "&Add to Favorites");
    Entry(favorites, "mnuFavEdit", "&Edit Favorites");

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    // Entry gets no key here, so the F1 action created below gives the key its binding to the same
    // topic.
    QAction* guide = Entry(help, "mnuUserGuide", "&User Guide\tF1");
    Entry(help, "mnuQuickStart", "&Quick Start");
    help->addSeparator();
    QAction* about = Entry(help, "mnuAbout", "&About");
    help->addSeparator();
    QAction* web = Entry(help, "mnuWebSite", "&Tolvane Web-Site");
    QAction* mail = Entry(help, "mnuSendMail", "&Send E-Mail (for support)");
    // The help service may be absent, and each use checks for it first.
    const auto showTopic = [](int topic) {
        if (platform::services().help) platform::services().help->ShowTopic(topic);
    };
    connect(guide, &QAction::triggered, this, [showTopic] { showTopic(10); });
    connect(findChild<QAction*>("mnuQuickStart"), &QAction::triggered, this, [showTopic] { showTopic(15); });
    connect(about, &QAction::triggered, this, &frmMain::ShowAbout);
    connect(web, &QAction::triggered, this, [] {
        if (platform::services().shell) platform::services().shell->OpenUrl(product::kWebSite);
    });
    connect(mail, &QAction::triggered, this, [] {
        if (platform::services().shell)
            platform::services().shell->OpenMail(product::kSupportEmail, product::SupportMailSubject());
    });
    auto* f1 = new QAction(this);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(f1);
    connect(f1, &QAction::triggered, this, [showTopic] { showTopic(10); });

    QAction* howDoI = menuBar()->addAction("How Do I...&?");
    howDoI->setObjectName("mnuHowDoI");
    connect(howDoI, &QAction::triggered, this, [showTopic] { showTopic(300); });

    // Sits at the right end of the menu bar.
    auto* updateBar = new QMenuBar(menuBar());
    // A separate menu bar in the top-right corner holds the update menu apart from the other
    // menus.
    QMenu* update = updateBar->addMenu("Check for &Update");
    update->setObjectName("mnuUpdate");
    menuBar()->setCornerWidget(updateBar, Qt::TopRightCorner);
    Entry(update, "mnuCheckNow", "&Check for Update Now");
    update->addSeparator();
    const char* autoCaptions[4] = {"Auto-Check &Monthly", "Auto-Check &Weekly", "Auto-Check &Daily",
                                   "Auto-Check &Never"};
    auto* autoGroup = new QActionGroup(this);
    // The four auto-check choices are exclusive. The chosen index is stored as AutoUpdateSetting,
    // and ApplySettings uses it directly as an index into mnuAutoUpdate.
    for (int i = 0; i < 4; ++i) {
        mnuAutoUpdate[size_t(i)] = Entry(update, QString("mnuAutoUpdate%1").arg(i), autoCaptions[i], {}, true);
        autoGroup->addAction(mnuAutoUpdate[size_t(i)]);
        connect(mnuAutoUpdate[size_t(i)], &QAction::triggered, this,
                [this, i] { m_settings.AutoUpdateSetting = i; });
    }
}

void frmMain::Load(bool showAbout) {
    auto& s = platform::services();
    setMinimumSize(Twips(kMinClientWidth, Qt::Horizontal), Twips(kMinClientHeight, Qt::Vertical));
    // Settings must be loaded before ApplySettings and FillSizeList read them. The saved EnvSize
    // label is then passed as the preferred size.
    m_settings = settings::LoadMainSettings(*s.settings, {platform::ProgramFolder(), version::kMajor});
    // The database folder always comes from the current data files at load, whatever the settings
    // held.
    m_settings.DBFolder = CurrentDataFiles().folder;
    ApplySettings();
    ReloadDefinitions();
    FillSizeList(m_settings.EnvSize);
    SizeWindow();
    show();
    // The update check runs only when it is due and a callback has been set.
    if (update::IsUpdateCheckDue(m_settings.AutoUpdateSetting, m_settings.LastUpdateCheck,
                                 QDate::currentDate()) &&
        runAutoUpdateCheck)
        runAutoUpdateCheck();
    if (showAbout) ShowAbout();
}

void frmMain::ApplySettings() {
    mnuForceCaps->setChecked(m_settings.ForceCaps);
    mnuCopyForce->setChecked(m_settings.ForceCopies);
    mnuCopyPrinter->setChecked(!m_settings.ForceCopies);
    mnuSuppressWarnings->setChecked(m_settings.NoPtrWarnings);
    SetBarcodePos(m_settings.BarCodePos);
    mnuAutoErase->setChecked(m_settings.AutoClear);

    // m_loading covers only the two address boxes, whose textChanged handler would otherwise treat
    // the loaded text as typed.
    m_loading = true;
    txtAddr[0]->setPlainText(m_settings.RetAddr);
    txtAddr[1]->setPlainText(m_settings.MailAddr);
    m_loading = false;
    txtBarcode->setText(m_settings.PostNet);
    txtTagline->setText(m_settings.EnvTagline);

    chkLogo->setChecked(m_settings.PrintLogo == 1);
    mnuFilter->setChecked(m_settings.EnvFilterOn);
    // This relies on AutoUpdateSetting being 0 to 3, one value per auto-check entry.
    mnuAutoUpdate[size_t(m_settings.AutoUpdateSetting)]->setChecked(true);
    for (int side = 0; side < 2; ++side) {
        cmdDrake[side]->setVisible(!m_settings.NoDrake);
        cmdDrakeZap[side]->setVisible(!m_settings.NoDrake);
    }
}

void frmMain::SizeWindow() {
    // Only the maximized state (2) is restored. A window saved as minimized (1) reopens normal.
    m_windowState = m_settings.WindowState == 2 ? 2 : 0;
    // Width and Height are kept in twips. m_normalSize starts at this size so an unchanged window
    // saves the same values back.
    const QSize size(Twips(m_settings.Width, Qt::Horizontal), Twips(m_settings.Height, Qt::Vertical));
    resize(size);
    m_normalSize = size;
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // The window is centered on the screen's available area, with no position taken from the
        // settings.
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    // The window is maximized after the normal size is set, so un-maximizing returns to the saved
    // size.
    if (m_windowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMain::CollectSettings() {
    // This converts pixels back to twips: 522 pixels at 96 dpi gives 522 * 15 = 7830. The values
    // pass through float as they are stored.
    const double twipsX = 1440.0 / logicalDpiX(), twipsY = 1440.0 / logicalDpiY();
    m_settings.WindowState = m_windowState;
    m_settings.Width = double(float(m_normalSize.width() * twipsX));
    m_settings.Height = double(float(m_normalSize.height() * twipsY));
    m_settings.ForceCaps = mnuForceCaps->isChecked();
    m_settings.ForceCopies = mnuCopyForce->isChecked();
    m_settings.NoPtrWarnings = mnuSuppressWarnings->isChecked();
    m_settings.EnvSize = cboSize->currentText();
    m_settings.AutoClear = mnuAutoErase->isChecked();
    // Line breaks are stored as CR LF.
    m_settings.RetAddr = txtAddr[0]->toPlainText().replace("\n", "\r\n");
    m_settings.MailAddr = txtAddr[1]->toPlainText().replace("\n", "\r\n");
    m_settings.PostNet = txtBarcode->text();
    m_settings.EnvTagline = txtTagline->text();
    m_settings.PrintLogo = chkLogo->isChecked() ? 1 : 0;
    m_settings.EnvFilterOn = mnuFilter->isChecked();
    const QString folder = CurrentDataFiles().folder;
    // A blank folder leaves the earlier DBFolder in place.
    if (!folder.trimmed().isEmpty()) m_settings.DBFolder = folder;
}

// Settings are collected and passed through ApplyAutoErase before anything is cleared. The visible
// fields are emptied only afterwards, and then the settings are saved.
void frmMain::closeEvent(QCloseEvent* event) {
    CollectSettings();
    settings::ApplyAutoErase(m_settings);
    if (m_settings.AutoClear) {
        m_loading = true;
        // m_loading keeps the Save buttons hidden while the boxes are cleared.
        for (auto* box : txtAddr) box->clear();
        m_loading = false;
        txtTagline->clear();
        txtBarcode->clear();
    }
    settings::SaveMainSettings(*platform::services().settings, m_settings);
    event->accept();
    emit Closed();
}

// The state is 1 when minimized, 2 when maximized and 0 otherwise. CollectSettings saves it as
// WindowState.
void frmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized()) m_windowState = 1;
        else if (isMaximized()) m_windowState = 2;
        else m_windowState = 0;
    }
    QMainWindow::changeEvent(event);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Only a visible, normal window updates m_normalSize, so the saved Width and Height are never
    // the maximized size.
    if (!isMaximized() && !isMinimized() && isVisible()) m_normalSize = size();
}

void frmMain::ReloadDefinitions() {
    m_definitions.LoadDefinitions(LocalPath(CurrentDataFiles().definitionsFile));
}

void frmMain::FillSizeList(const QString& preferredLabel) {
    // The previous text is read before the list is cleared, so ChooseSize can find the same label
    // again.
    const QString previous = cboSize->currentText();
    m_sizeItems = SizeListItems(m_definitions, m_settings.EnvFilterOn, m_settings.EnvFilterList);
    const SizeChoice choice = ChooseSize(m_sizeItems, previous, preferredLabel);
    {
        // While signals are blocked, clearing, adding items and setting the index do not reach
        // SizeSelected. An index of -1 leaves nothing selected.
        const QSignalBlocker block(cboSize);
        cboSize->clear();
        // Each item's data is its definition number, which SizeSelected reads back into
        // m_sizeEntry.
        for (const auto& item : m_sizeItems) cboSize->addItem(item.label, item.entry);
        cboSize->setCurrentIndex(choice.index);
    }
    // This is reported only when an earlier non-empty selection was not found and the list fell
    // back to its first entry.
    if (choice.selectionLost) {
        platform::Message m;
        m.title = "Selected Envelope Definition Changed";
        m.text = "Your previously selected envelope definition has been renamed or deleted.\r\n\r\n"
                 "The first envelope size in the list has been selected by default.\r\n\r\n"
                 "You should select the one you want to use from the drop-down list.";
        m.icon = platform::MsgIcon::Information;
        platform::services().messages->Show(m);
    }
    // Printing stays disabled while the filtered list is empty.
    const bool any = !m_sizeItems.empty();
    cmdPrint->setEnabled(any);
    mnuPrint->setEnabled(any);
    SizeSelected();
}

void frmMain::SizeSelected() {
    const int index = cboSize->currentIndex();
    // With no entry selected, m_sizeEntry is 0 and the button explains that no envelopes are
    // defined.
    if (index < 0) {
        m_sizeEntry = 0;
        picPreview->hide();
        cmdNoEnvelopes->setText("No Envelopes Defined.\r\n\r\n"
                                "You currently do not have any envelope sizes defined.\r\n\r\n"
                                "Click here to define the envelope sizes you want to use.");
        cmdNoEnvelopes->show();
        return;
    }
    m_sizeEntry = cboSize->itemData(index).toInt();
    const EnvelopeDefinition& d = m_definitions.Entry(m_sizeEntry);
    // A definition whose width or height is zero cannot be previewed, so the button offers to go
    // to the definitions screen instead.
    const bool bad = d.EnvWidth == 0 || d.EnvHeight == 0;
    if (bad) {
        cmdNoEnvelopes->setText("Bad Envelope Definition.\r\n\r\n"
                                "There is a problem with the selected envelope size.\r\n\r\n"
                                "You can click here to go to the Define Envelopes screen.\r\n\r\n"
                                "Also, please make sure you have a valid printer installed.");
    }
    cmdNoEnvelopes->setVisible(bad);
    picPreview->setVisible(!bad);
    // The tooltip shows the printer from the definition, with surrounding spaces trimmed.
    cmdPrint->setToolTip("Print to " + d.Printer.trimmed());
}

void frmMain::Refresh() {
    ReloadDefinitions();
    FillSizeList();
}

void frmMain::SetBarcodePos(int position) {
    // Any value outside 1 to 3 becomes 2. For example, a saved 0 or 7 selects the below-address
    // position.
    if (position < 1 || position > 3) position = 2;
    m_settings.BarCodePos = position;
    for (int i = 0; i < 3; ++i) mnuBarPos[size_t(i)]->setChecked(i + 1 == position);
    // The button shows an up arrow for 1 and a down arrow for 2, and has no text for 3 (none).
    cmdBarPos->setText(position == 1 ? QString(QChar(0x2191)) : position == 2 ? QString(QChar(0x2193)) : QString());
}

void frmMain::AddressEdited(int side) {
    // Save appears only for user edits with non-blank text. The Zip+4 button checks the untrimmed
    // text, so spaces alone enable it.
    const bool typed = !m_loading && !txtAddr[side]->toPlainText().trimmed().isEmpty();
    cmdSave[side]->setVisible(typed);
    txtAddr[side]->setToolTip({});
    cmdUSPS[side]->setEnabled(!txtAddr[side]->toPlainText().isEmpty());
}

void frmMain::ShowNotice(const QString& text) {
    // This pushes an override cursor that HideNotice pops, so each ShowNotice needs a matching
    // HideNotice.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdNotice->setText(text);
    cmdNotice->adjustSize();
    cmdNotice->resize(cmdNotice->width() + 80, cmdNotice->height() + 40);
    // The notice is centered in the window after being padded 80 pixels wide and 40 pixels high
    // beyond its natural size.
    cmdNotice->move((width() - cmdNotice->width()) / 2, (height() - cmdNotice->height()) / 2);
    cmdNotice->show();
    cmdNotice->raise();
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    // The notice is repainted right away, because the caller's work runs before control returns to
    // the event loop.
    cmdNotice->repaint();
}

void frmMain::HideNotice() {
    cmdNotice->hide();
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void frmMain::CompactAddressDatabase() {
    ShowNotice("Compacting Address Database...");
    // CompactDatabase runs synchronously between the notice's show and hide.
    CompactDatabase();
    HideNotice();
}

void frmMain::ShowAbout() {
    if (platform::services().help) platform::services().help->CloseAll();
    // Settings are collected first so the About dialog receives the window's current state. The
    // dialog runs modally on the stack.
    CollectSettings();
    frmAbout about(CurrentDataFiles().folder, m_settings, this);
    about.exec();
}
