/*
 * Runs the main envelope window: two address frames, a column of barcode, tagline, size and copies
 * boxes, an envelope preview, and the menus and shortcuts around them. The Composer member holds
 * the envelope's state; controls write into it only while m_showing is false, and its changed
 * signal drives ShowComposer, which copies state back into the widgets and redraws the preview.
 * Definitions, size list and preview follow one chain: ReloadDefinitions, FillSizeList,
 * SizeSelected, SizePreview, RedrawPreview. Load must run before use; closeEvent writes settings
 * and favourites back.
 */
#include "envelope/screens/frmMain.h"

#include "address/AddressText.h"
#include "address/PostnetCode.h"
#include "app/DataFiles.h"
#include "app/HelpTopics.h"
#include "app/ProductInfo.h"
#include "app/UpdateSchedule.h"
#include "app/Version.h"
#include "database/Database.h"
#include "address/AddressText.h"
#include "database/screens/DatabasePrompts.h"
#include "envelope/screens/EnvelopePreview.h"
#include "envelope/screens/frmAbout.h"
#include "envelope/screens/frmFavAdd.h"
#include "envelope/screens/frmFavEdit.h"
#include "envelope/screens/frmFonts.h"
#include "envelope/screens/frmGraphic.h"
#include "envelope/screens/frmImbSetup.h"
#include "platform/MessageBoxes.h"
#include "platform/Pictures.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/UserServices.h"
#include "ui/ComboStepKeys.h"
#include "ui/KeyboardFocusSelect.h"
#include "ui/TextBoxMenu.h"
#include "ui/TextRoom.h"
#include "ui/WidgetTwips.h"

#include "definitions/screens/frmDefine.h"
#include "platform/Printers.h"
#include "printing/PrinterNames.h"
#include "printing/SerialCounter.h"
#include "printing/screens/PrintCommand.h"
#include "printing/screens/frmFilterEnvs.h"
#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Floor for the central area, turned into pixels in MinimumWindowSize; the size the layout itself
// needs wins when it is larger.
constexpr double kMinClientWidth = 7830, kMinClientHeight = 4905; // twips

// The notices that stand in for the preview.
const char* const kNoEnvelopesNotice = "No Envelopes Defined.\r\n\r\n"
                                       "You currently do not have any envelope sizes defined.\r\n\r\n"
                                       "Click here to define the envelope sizes you want to use.";
// MinimumWindowSize measures both notices and keeps the larger, so switching between them never
// needs a bigger window.
const char* const kBadDefinitionNotice = "Bad Envelope Definition.\r\n\r\n"
                                         "There is a problem with the selected envelope size.\r\n\r\n"
                                         "You can click here to go to the Define Envelopes screen.\r\n\r\n"
                                         "Also, please make sure you have a valid printer installed.";

// The size a push button needs to show the text whole.
QSize ButtonSizeFor(const QPushButton* button, const QString& text) {
    // The style computes the whole button around the text's extent, so frame and padding follow
    // the current style; TextShowMnemonic treats '&' as a shortcut marker rather than a drawn
    // character.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    const QSize textSize = button->fontMetrics().size(Qt::TextShowMnemonic, text);
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize, button);
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QAction* Entry(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key = {},
               bool checkable = false) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    // An empty sequence leaves the action without a shortcut, which IsWindowKey skips.
    if (!key.isEmpty()) a->setShortcut(key);
    a->setCheckable(checkable);
    return a;
}

// The composer keeps CRLF line breaks while the text boxes use LF; these two convert at each
// crossing, e.g. "A\r\nB" is shown as "A\nB" and stored back as "A\r\nB".
QString FromBox(const QString& boxText) { return QString(boxText).replace("\n", "\r\n"); }
QString ToBox(const QString& text) { return QString(text).replace("\r\n", "\n"); }

} // namespace

frmMain::frmMain(const platform::Services& services, DataFiles& files, AddressStore& store,
                 MainSettings& settings, const SeamMaker& makeSeams, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_files(files), m_store(store), m_settings(settings),
      m_logo(*services.pictures) {
    setObjectName("frmMain");
    setWindowTitle("Tolvane");
    // Order matters: BuildMenus wires entries to cmdLogo, cmdBarPos and mnuSuppressPopup, which
    // BuildControls creates, and AttachTextBoxes needs the boxes that exist by then.
    BuildControls();
    BuildMenus();
    BuildShortcuts();
    AttachTextBoxes();
    seams = makeSeams(*this);
    connect(&m_composer, &Composer::changed, this, &frmMain::ShowComposer);
    // Called directly as well, so the boxes and menu checks match the composer before it signals
    // any change.
    ShowComposer();
    // The window sees its keys before its controls do: a line edit would
    // otherwise take Ctrl+U or Ctrl+E for its own editing.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Compares the pressed combination with each enabled action and shortcut of the window; only an
// exact match counts, so Ctrl+U matches Force Uppercase but Ctrl+Shift+U does not. Disabled
// entries are skipped, so with NoDrake set the grab keys, and with no sizes the print key, stay
// with the focused control.
bool frmMain::IsWindowKey(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* a : findChildren<QAction*>())
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) return true;
    for (const QShortcut* s : findChildren<QShortcut*>())
        if (s->isEnabled() && s->key() == pressed) return true;
    return false;
}

void frmMain::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // Each array is indexed by side: 0 is the return address (From), 1 the mailing address (To);
    // side + 1 also ends the object names, e.g. txtAddr1 and txtAddr2.
    const char* frameCaptions[2] = {"&From:", "&To:"};
    const char* selCaptions[2] = {"&Return Address", "&Mailing Address"};
    const QString selTips[2] = {
        QString("Select return address from Address") + QChar(0xA0) + "Database",
        "Select mailing address (plus barcode and envelope tagline) from Address Database"};
    const char* drakeCaptions[2] = {"&Drake", "Dra&ke"};
    const char* drakeTips[2] = {"Select return address from Drake files",
                                "Select mailing address from Drake files"};
    const char* zapTips[2] = {"Grab address from client currently open in Drake. Hotkey = Ctrl+F",
                              "Grab address from client currently open in Drake. Hotkey = Ctrl+T"};
    const char* uspsCaptions[2] = {"Zip+&4", "&Zip+4"};
    const char* fontTips[3] = {"Set font for return address", "Set font for mailing address",
                               "Set font for envelope tagline"};
    const char* saveTips[2] = {"Save this return address to the Address Database",
                               "Save this mailing address to the Address Database"};

    auto* frames = new QHBoxLayout;
    for (int side = 0; side < 2; ++side) {
        const QString n = QString::number(side + 1);
        auto* frame = new QGroupBox(frameCaptions[side], central);
        frame->setObjectName("fraAddr" + n);
        txtAddr[side] = new QPlainTextEdit(frame);
        txtAddr[side]->setObjectName("txtAddr" + n);
        txtAddr[side]->setTabChangesFocus(true);
        txtAddr[side]->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The frames keep a fixed height: six lines of address.
        txtAddr[side]->setFixedHeight(txtAddr[side]->fontMetrics().lineSpacing() * 6 + 12);
        cmdSelAddr[side] = Button(frame, "cmdSelAddr" + n, selCaptions[side], selTips[side]);
        cmdDrake[side] = Button(frame, "cmdDrake" + n, drakeCaptions[side], drakeTips[side]);
        cmdDrakeZap[side] = Button(frame, "cmdDrakeZap" + n, QString(QChar(0x21E9)), zapTips[side]);
        cmdUSPS[side] =
            Button(frame, "cmdUSPS" + n, uspsCaptions[side], "Verify address(es) and Zip+4 through USPS");
        // Starts disabled; AddressEdited enables it as soon as its box holds any text.
        cmdUSPS[side]->setEnabled(false);
        cmdFont[side] = Button(frame, "cmdFont" + n, "Font", fontTips[side]);
        cmdSave[side] = Button(frame, "cmdSave" + n, "Save", saveTips[side]);
        QSizePolicy keepRoom = cmdSave[side]->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true); // showing Save must not move anything
        cmdSave[side]->setSizePolicy(keepRoom);
        // Hidden until AddressEdited sees non-blank text typed into an unlocked box; the retained
        // size keeps its place in the column meanwhile.
        cmdSave[side]->hide();

        auto* grid = new QGridLayout(frame);
        auto* top = new QHBoxLayout;
        top->addWidget(cmdSelAddr[side]);
        top->addWidget(cmdDrake[side]);
        top->addWidget(cmdDrakeZap[side]);
        top->addStretch();
        grid->addLayout(top, 0, 0, 1, 2);
        grid->addWidget(txtAddr[side], 1, 0);
        auto* right = new QVBoxLayout;
        right->addWidget(cmdFont[side]);
        // Only the From frame gets the logo check box and button, which is what makes it the
        // taller frame.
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
        grid->addLayout(right, 1, 1);
        // Column 0, the address box, takes all spare width; the button column stays at its own
        // width.
        grid->setColumnStretch(0, 1);
        frames->addWidget(frame, 1);
        if (side == 0) {
            cmdSwap =
                Button(central, "cmdSwap", QString(QChar(0x21C4)), "Swap 'From' and 'To' addresses (Ctrl+S)");
            // Three 'M' advances fixed as its width, so the single-character button neither grows
            // nor shrinks with the frames.
            cmdSwap->setFixedWidth(cmdSwap->fontMetrics().horizontalAdvance("MMM"));
            frames->addWidget(cmdSwap, 0, Qt::AlignVCenter);
        }
        // Each lambda copies side, so both frames share one handler each and pass their own index;
        // the font buttons pass side + 1, leaving 3 for the tagline.
        connect(txtAddr[side], &QPlainTextEdit::textChanged, this, [this, side] { AddressEdited(side); });
        connect(cmdSelAddr[side], &QPushButton::clicked, this, [this, side] { PickAddresses(side, false); });
        connect(cmdDrake[side], &QPushButton::clicked, this, [this, side] { PickAddresses(side, true); });
        connect(cmdDrakeZap[side], &QPushButton::clicked, this, [this, side] { QuickGrab(side); });
        connect(cmdUSPS[side], &QPushButton::clicked, this, [this, side] { VerifyAddresses(side); });
        connect(cmdSave[side], &QPushButton::clicked, this, [this, side] { SaveAddress(side); });
        connect(cmdFont[side], &QPushButton::clicked, this, [this, side] { ChooseFont(side + 1); });
        // Both the box and its viewport are filtered: key presses reach the box while mouse clicks
        // land on the viewport, and eventFilter needs both to unlock a locked box.
        txtAddr[side]->installEventFilter(this);
        txtAddr[side]->viewport()->installEventFilter(this);
    }
    // Both frames keep one fixed height, the taller one's (the logo row makes
    // "From:" taller): a shorter "To:" would sit lower, centred in the row.
    QWidget* fraFrom = txtAddr[0]->parentWidget();
    QWidget* fraTo = txtAddr[1]->parentWidget();
    // Whichever frame's size hint is taller sets one fixed height for both.
    const int frameHeight = std::max(fraFrom->sizeHint().height(), fraTo->sizeHint().height());
    fraFrom->setFixedHeight(frameHeight);
    fraTo->setFixedHeight(frameHeight);

    picPreview = new EnvelopePreview(central);
    // A double click on the stamp erases the fields; a double or right click on the envelope opens
    // mnuPreview at that point, whose items FillSizeList builds.
    connect(picPreview, &EnvelopePreview::StampDoubleClicked, this, &frmMain::Erase);
    connect(picPreview, &EnvelopePreview::EnvelopeDoubleClicked, this,
            [this](QPoint at) { mnuPreview->popup(at); });
    connect(picPreview, &EnvelopePreview::EnvelopeRightClicked, this,
            [this](QPoint at) { mnuPreview->popup(at); });
    // Takes the preview's place when the list is empty or the chosen size is unusable;
    // SizeSelected sets its text and visibility, and its stretch of 1 below lets it fill the room.
    cmdNoEnvelopes = new QPushButton(central);
    cmdNoEnvelopes->setObjectName("cmdNoEnvelopes");
    cmdNoEnvelopes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    cmdNoEnvelopes->hide();
    connect(cmdNoEnvelopes, &QPushButton::clicked, this, [this] { Define(); });

    // Parented to the window rather than the central widget and kept out of every layout, so it
    // floats over the controls and stays enabled while ShowNotice disables the central widget and
    // menus; ShowNotice and resizeEvent centre it.
    cmdNotice = new QPushButton(this);
    cmdNotice->setObjectName("cmdNotice");
    QFont noticeFont = cmdNotice->font();
    noticeFont.setPointSize(noticeFont.pointSize() + 4);
    noticeFont.setBold(true);
    cmdNotice->setFont(noticeFont);
    cmdNotice->hide();

    m_column = new QWidget(central);
    m_column->setObjectName("fraColumn");
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    lblBarcode = new QLabel("Postnet &Barcode:", central);
    lblBarcode->setObjectName("lblBarcode");
    txtBarcode = new QLineEdit(central);
    txtBarcode->setObjectName("txtBarcode");
    txtBarcode->setMaxLength(12);
    txtBarcode->setToolTip("ZIP-Codes should be 5, 9, or 11 digits");
    lblBarcode->setBuddy(txtBarcode);
    txtBarcode->installEventFilter(this);
    connect(txtBarcode, &QLineEdit::textChanged, this, [this](const QString& text) {
        // m_showing is raised while ShowComposer writes the boxes, so only the user's own edits
        // are passed to the composer.
        if (!m_showing) m_composer.TypeBarcode(text);
    });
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
    // A usual tagline shows whole.
    txtTagline->setMinimumWidth(LineEditWidthFor(txtTagline, "Thank You For Your Business"));
    txtTagline->setToolTip("Printed below return address");
    lblTagline->setBuddy(txtTagline);
    connect(txtTagline, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_showing) m_composer.SetTagline(text);
    });
    cmdFont[2] = Button(central, "cmdFont3", "Font", fontTips[2]);
    connect(cmdFont[2], &QPushButton::clicked, this, [this] { ChooseFont(3); });
    auto* tagRow = new QHBoxLayout;
    tagRow->addWidget(txtTagline);
    tagRow->addWidget(cmdFont[2]);

    auto* lblSize = new QLabel("Envelope &Size:", central);
    cboSize = new QComboBox(central);
    cboSize->setObjectName("cboSize");
    cboSize->setToolTip("Select envelope size");
    // Width comes from 12 characters of minimum content rather than from the longest item, so a
    // long size name does not widen the column.
    cboSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboSize->setMinimumContentsLength(12);
    ComboStepKeys::Attach(cboSize);
    lblSize->setBuddy(cboSize);
    cmdDefine = Button(central, "cmdDefine", "D&efine", "Define envelope sizes");
    connect(cmdDefine, &QPushButton::clicked, this, [this] { Define(); });
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(cboSize, 1);
    sizeRow->addWidget(cmdDefine);

    auto* lblCopies = new QLabel("&Copies:", central);
    txtCopies = new QLineEdit("1", central);
    txtCopies->setObjectName("txtCopies");
    txtCopies->setToolTip("Set number of copies to be printed");
    // The right button belongs to the copy method menu instead, popped up in eventFilter.
    txtCopies->setContextMenuPolicy(Qt::NoContextMenu);
    txtCopies->installEventFilter(this);
    connect(txtCopies, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Editing keys, paste and drops change the text directly; the box goes
        // back to the value that will print.
        if (m_composer.EditCopies(text)) m_services.Beep();
        // A true result from EditCopies only sounds a beep; either way the box is rewritten to the
        // composer's copy count whenever the two differ, with the cursor placed after the last
        // digit.
        const QString shown = QString::number(m_composer.Copies().Value());
        if (txtCopies->text() != shown) {
            txtCopies->setText(shown);
            txtCopies->setCursorPosition(int(shown.size()));
        }
    });
    lblCopies->setBuddy(txtCopies);
    // Filtered so that a right click opens mnuPrintPopup instead of pressing the button.
    cmdPrint = Button(central, "cmdPrint", "&Print  (Ctrl+P)", {});
    cmdPrint->installEventFilter(this);
    connect(cmdPrint, &QPushButton::clicked, this, &frmMain::Print);

    // Each group of the column is a label over its row; spare height is shared between them.
    const auto addGroup = [column](QWidget* label, QLayout* row) {
        auto* group = new QVBoxLayout;
        group->addWidget(label);
        group->addLayout(row);
        column->addLayout(group);
        column->addStretch(1);
    };
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(txtCopies);
    addGroup(lblBarcode, barRow);
    addGroup(lblTagline, tagRow);
    addGroup(lblSize, sizeRow);
    addGroup(lblCopies, copiesRow);
    column->addWidget(cmdPrint);

    auto* lower = new QHBoxLayout;
    // The preview gets no stretch of its own; SizePreview gives it its size, and the stretch goes
    // to cmdNoEnvelopes when that stands in.
    lower->addWidget(picPreview, 0, Qt::AlignTop | Qt::AlignLeft);
    lower->addWidget(cmdNoEnvelopes, 1);
    // The same 105-twip gap that MinimumWindowSize and SizePreview reserve between preview and
    // column.
    lower->addSpacing(TwipsToPixels(*this, 105, Qt::Horizontal));
    // Aligned to the top, the column never grows past the cap set next: at 15 twips per pixel, 360
    // twips is 24 pixels, so a 300-pixel minimum gives 300 + 4 × 24 = 396 pixels.
    lower->addWidget(m_column, 1, Qt::AlignTop);
    // The column's spare height is shared by its four gaps, 360 twips each at most.
    m_column->setMaximumHeight(m_column->minimumSizeHint().height() +
                               4 * TwipsToPixels(*this, 360, Qt::Vertical));

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(frames);
    layout->addLayout(lower, 1);

    // Runs SizeSelected; FillSizeList blocks this signal while it refills the combo and calls
    // SizeSelected itself once.
    connect(cboSize, &QComboBox::currentIndexChanged, this, [this] { SizeSelected(); });
    // toggled fires only on a real change, including when ShowComposer sets the box, and then it
    // carries the composer's own value back to it.
    connect(chkLogo, &QCheckBox::toggled, &m_composer, &Composer::SetLogoOn);
    // clicked fires only for the user's click, so focus goes back to the From box only then.
    connect(chkLogo, &QCheckBox::clicked, this, [this] { FocusBox(0); });
    connect(cmdLogo, &QPushButton::clicked, this, [this] {
        m_services.CloseHelpWindows();
        // The dialog edits a copy; Cancel leaves the copy as it was, so SetLogo then stores the
        // same settings and the on/off state is never touched by the dialog.
        LogoSettings logo = m_composer.Logo();
        // The database folder is passed so the dialog can start its file browser in that folder's
        // "Logo" folder.
        frmGraphic setup(logo, m_services, m_files.LocalPath(m_files.folder()), this);
        setup.exec();
        m_composer.SetLogo(logo);
        FocusBox(0);
    });
    connect(cmdSwap, &QPushButton::clicked, this, &frmMain::Swap);

    mnuPreview = new QMenu(this);
    mnuPreview->setObjectName("mnuPreview");
    mnuPrintPopup = new QMenu(this);
    mnuPrintPopup->setObjectName("mnuPrintPopup");
    // Opened by a right click on cmdPrint; it and mnuSuppressWarnings both drive
    // SetSuppressWarnings, and ShowComposer sets both checks from the composer.
    mnuSuppressPopup = Entry(mnuPrintPopup, "mnuSuppressPopup", "Suppress Printer Warnings", {}, true);
}

void frmMain::BuildMenus() {
    QMenu* options = menuBar()->addMenu("&Options");
    options->setObjectName("mnuOptions");
    mnuForceCaps = Entry(options, "mnuForceCaps", "Force &Uppercase", QKeySequence("Ctrl+U"), true);
    connect(mnuForceCaps, &QAction::toggled, &m_composer, &Composer::SetForceCaps);
    mnuLogoOnOff = Entry(options, "mnuLogoOnOff", "&Logo On/Off", QKeySequence("Ctrl+L"), true);
    // Flips the composer's value, not the action's own check, so this entry and chkLogo cannot
    // drift apart; ShowComposer sets both checks from that value.
    connect(mnuLogoOnOff, &QAction::triggered, this, [this] { m_composer.SetLogoOn(!m_composer.LogoOn()); });
    // Clicking cmdLogo runs the same dialog code as the Logo button.
    connect(Entry(options, "mnuLogoSetup", "L&ogo Setup"), &QAction::triggered, cmdLogo, &QPushButton::click);
    options->addSeparator();
    mnuBarcodePos = options->addMenu("&Barcode Position");
    mnuBarcodePos->setObjectName("mnuBarcodePos");
    const char* positions[3] = {"&Above Mailing Address", "&Below Mailing Address", "&None"};
    for (int i = 0; i < 3; ++i) {
        mnuBarPos[size_t(i)] =
            Entry(mnuBarcodePos, QString("mnuBarPos%1").arg(i + 1), positions[i], {}, true);
        // Entry i sets position i + 1, so the three positions are numbered 1 to 3.
        connect(mnuBarPos[size_t(i)], &QAction::triggered, this, [this, i] {
            m_composer.SetBarcodePos(i + 1);
            ShowBarcodePos(); // the checked entry unchecks itself when chosen again
        });
    }
    connect(cmdBarPos, &QToolButton::clicked, this, [this] {
        // The menu's top-left is placed at the button's bottom-right corner moved left by the
        // menu's width, so the menu drops below with right edges lined up.
        const QPoint corner = cmdBarPos->mapToGlobal(QPoint(cmdBarPos->width(), cmdBarPos->height()));
        mnuBarcodePos->popup(corner - QPoint(mnuBarcodePos->sizeHint().width(), 0));
    });
    QMenu* kinds = options->addMenu("Barcode T&ype");
    kinds->setObjectName("mnuBarcodeKind");
    const char* kindCaptions[3] = {"&POSTNET", "&Intelligent Mail", "N&o Barcode"};
    // Unlike the positions, the kinds form an exclusive group; index i goes through BarcodeKindOf,
    // and ShowBarcodePos checks mnuBarKind using Kind() as an index, so both orders must agree.
    auto* kindGroup = new QActionGroup(this);
    for (int i = 0; i < 3; ++i) {
        mnuBarKind[size_t(i)] = Entry(kinds, QString("mnuBarKind%1").arg(i), kindCaptions[i], {}, true);
        kindGroup->addAction(mnuBarKind[size_t(i)]);
        connect(mnuBarKind[size_t(i)], &QAction::triggered, this,
                [this, i] { m_composer.SetKind(BarcodeKindOf(i)); });
    }
    options->addSeparator();
    connect(Entry(options, "mnuSwap", "Swap 'From' and 'To' Addresses", QKeySequence("Ctrl+S")),
            &QAction::triggered, this, &frmMain::Swap);
    connect(Entry(options, "mnuErase", "&Erase Envelope Fields Now", QKeySequence("Ctrl+E")),
            &QAction::triggered, this, &frmMain::Erase);
    mnuAutoErase = Entry(options, "mnuAutoErase", "&Auto-Erase Envelope Fields at Exit", {}, true);
    // Stored straight into the settings; closeEvent reads it to decide whether the texts are
    // cleared.
    connect(mnuAutoErase, &QAction::toggled, this, [this](bool on) { m_settings.AutoClear = on; });
    options->addSeparator();
    connect(Entry(options, "mnuFileLocations", "&Setup File Locations"), &QAction::triggered, this,
            &frmMain::SetupFileLocations);
    connect(Entry(options, "mnuCompact", "&Compact Address Database"), &QAction::triggered, this,
            &frmMain::CompactAddressDatabase);
    connect(Entry(options, "mnuUspsSettings", "USPS &Verification Settings"), &QAction::triggered, this,
            [this] {
                m_services.CloseHelpWindows();
                seams.uspsSettings();
            });
    connect(Entry(options, "mnuImbSettings", "&Intelligent Mail Barcode Settings"), &QAction::triggered, this,
            [this] {
                m_services.CloseHelpWindows();
                ImbSettings imb = m_composer.Imb();
                frmImbSetup setup(imb, m_services, this);
                // Unlike the logo and font dialogs, the composer is updated only when OK was
                // pressed.
                if (setup.exec() == QDialog::Accepted) m_composer.SetImb(imb);
            });
    options->addSeparator();
    connect(Entry(options, "mnuPrinterSetup", "Pri&nter Setup"), &QAction::triggered, this,
            [this] { Define(true); });
    connect(Entry(options, "mnuDefine", "&Define Envelope Sizes"), &QAction::triggered, this,
            [this] { Define(); });
    mnuFilter = Entry(options, "mnuFilter", "&Filter Envelope Size List", {}, true);
    connect(mnuFilter, &QAction::triggered, this, [this] {
        m_services.CloseHelpWindows();
        FilterSizes();
        // Qt has already flipped the check on the click; setting it from EnvFilterOn after the
        // dialog makes it follow the setting rather than the click.
        mnuFilter->setChecked(m_settings.EnvFilterOn);
        FillSizeList();
    });
    options->addSeparator();
    mnuCopyMethod = options->addMenu("&Multiple Copy Method");
    mnuCopyMethod->setObjectName("mnuCopyMethod");
    mnuCopyPrinter = Entry(mnuCopyMethod, "mnuCopyPrinter", "&Printer Makes Copies (if supported)", {}, true);
    mnuCopyForce = Entry(mnuCopyMethod, "mnuCopyForce", "&Force Program to Make Each Copy", {}, true);
    auto* copyGroup = new QActionGroup(this);
    copyGroup->addAction(mnuCopyPrinter);
    copyGroup->addAction(mnuCopyForce);
    // Only the force entry is connected: the exclusive group makes the printer entry its opposite,
    // so one toggled signal covers both.
    connect(mnuCopyForce, &QAction::toggled, &m_composer, &Composer::SetForceCopies);
    mnuSuppressWarnings = Entry(options, "mnuSuppressWarnings", "Suppress Printer &Warnings", {}, true);
    connect(mnuSuppressWarnings, &QAction::toggled, &m_composer, &Composer::SetSuppressWarnings);
    connect(mnuSuppressPopup, &QAction::toggled, &m_composer, &Composer::SetSuppressWarnings);
    options->addSeparator();
    mnuPrint = Entry(options, "mnuPrint", "&Print Envelope", QKeySequence("Ctrl+P"));
    connect(mnuPrint, &QAction::triggered, this, &frmMain::Print);
    mnuPrintPdf = Entry(options, "mnuPrintPdf", "Print &to PDF File...");
    connect(mnuPrintPdf, &QAction::triggered, this, &frmMain::PrintToPdf);
    connect(Entry(options, "mnuRefresh", "&Refresh", QKeySequence("F5")), &QAction::triggered, this,
            &frmMain::Refresh);
    options->addSeparator();
    // Closing goes through closeEvent, which saves settings and favourites.
    connect(Entry(options, "mnuExit", "E&xit"), &QAction::triggered, this, &QWidget::close);

    QMenu* font = menuBar()->addMenu("Fo&nt");
    font->setObjectName("mnuFont");
    connect(Entry(font, "mnuFontRet", "&Return Address"), &QAction::triggered, this,
            [this] { ChooseFont(1); });
    connect(Entry(font, "mnuFontMail", "&Mailing Address"), &QAction::triggered, this,
            [this] { ChooseFont(2); });
    connect(Entry(font, "mnuFontTag", "&Envelope Tagline"), &QAction::triggered, this,
            [this] { ChooseFont(3); });
    font->addSeparator();
    connect(Entry(font, "mnuFontReset", "Reset &Default Fonts"), &QAction::triggered, this,
            [this] { m_composer.SetFonts(DefaultFonts()); });

    QMenu* favorites = menuBar()->addMenu("F&avorites");
    favorites->setObjectName("mnuFavorites");
    connect(Entry(favorites, "mnuFavAdd", "&Add to Favorites"), &QAction::triggered, this,
            &frmMain::AddToFavourites);
    mnuFavEdit = Entry(favorites, "mnuFavEdit", "&Edit Favorites");
    connect(mnuFavEdit, &QAction::triggered, this, &frmMain::EditFavourites);
    favorites->addSeparator();
    // Ten slots captioned "-" until RebuildFavouritesMenu sets each caption and enabled state from
    // m_favourites; slot n recalls favourite n.
    for (int n = 1; n <= 10; ++n) {
        mnuFav[size_t(n - 1)] = Entry(favorites, QString("mnuFav%1").arg(n), "-");
        connect(mnuFav[size_t(n - 1)], &QAction::triggered, this, [this, n] { RecallFavourite(n); });
    }

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    // The tab only shows F1 in the menu; the action gets no shortcut, and the F1 QShortcut below
    // opens the guide.
    QAction* guide = Entry(help, "mnuUserGuide", "&User Guide\tF1");
    QAction* quick = Entry(help, "mnuQuickStart", "&Quick Start");
    help->addSeparator();
    QAction* about = Entry(help, "mnuAbout", "&About");
    help->addSeparator();
    QAction* web = Entry(help, "mnuWebSite", "&Tolvane Web-Site");
    QAction* mail = Entry(help, "mnuSendMail", "&Send E-Mail (for support)");
    const auto showTopic = [this](int topic) { m_services.ShowHelpTopic(topic); };
    connect(guide, &QAction::triggered, this, [showTopic] { showTopic(help::kUserGuide); });
    connect(quick, &QAction::triggered, this, [showTopic] { showTopic(help::kQuickStart); });
    connect(about, &QAction::triggered, this, &frmMain::ShowAbout);
    connect(web, &QAction::triggered, this, [this] {
        // With no shell service the entry does nothing.
        if (m_services.shell) m_services.shell->OpenUrl(product::kWebSite);
    });
    connect(mail, &QAction::triggered, this, [this] {
        if (m_services.shell)
            m_services.shell->OpenMail(product::kSupportEmail, product::SupportMailSubject());
    });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [showTopic] { showTopic(help::kUserGuide); });

    QAction* howDoI = menuBar()->addAction("How Do I...&?");
    howDoI->setObjectName("mnuHowDoI");
    connect(howDoI, &QAction::triggered, this, [showTopic] { showTopic(help::kHowDoI); });

    // Sits at the right end of the menu bar.
    auto* updateBar = new QMenuBar(menuBar());
    QMenu* update = updateBar->addMenu("Check for &Update");
    update->setObjectName("mnuUpdate");
    menuBar()->setCornerWidget(updateBar, Qt::TopRightCorner);
    connect(Entry(update, "mnuCheckNow", "&Check for Update Now"), &QAction::triggered, this, [this] {
        m_services.CloseHelpWindows();
        seams.checkForUpdate(true);
    });
    update->addSeparator();
    const char* autoCaptions[4] = {"Auto-Check &Monthly", "Auto-Check &Weekly", "Auto-Check &Daily",
                                   "Auto-Check &Never"};
    auto* autoGroup = new QActionGroup(this);
    // Index i is stored as AutoUpdateSetting, 0 monthly through 3 never; ApplySettings indexes
    // this array with the stored value, so it must stay within 0 to 3.
    for (int i = 0; i < 4; ++i) {
        mnuAutoUpdate[size_t(i)] =
            Entry(update, QString("mnuAutoUpdate%1").arg(i), autoCaptions[i], {}, true);
        autoGroup->addAction(mnuAutoUpdate[size_t(i)]);
        connect(mnuAutoUpdate[size_t(i)], &QAction::triggered, this,
                [this, i] { m_settings.AutoUpdateSetting = i; });
    }
}

void frmMain::BuildShortcuts() {
    // Favourites on Ctrl+1 .. Ctrl+9 and Ctrl+0, main keyboard or keypad.
    for (int n = 1; n <= 10; ++n) {
        // n % 10 maps favourite 10 to the 0 key: Ctrl+1 recalls favourite 1 and Ctrl+0 favourite
        // 10.
        const int key = Qt::Key_0 + n % 10;
        for (Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::KeypadModifier}) {
            auto* s = new QShortcut(QKeyCombination(modifiers, Qt::Key(key)), this);
            connect(s, &QShortcut::activated, this, [this, n] {
                RecallFavourite(n);
            });
        }
    }
    const auto grab = [this](int side) {
        // Acts only while the grab button is shown and enabled, the same state the button itself
        // would need for a click.
        if (cmdDrakeZap[side]->isVisible() && cmdDrakeZap[side]->isEnabled()) QuickGrab(side);
    };
    for (int side = 0; side < 2; ++side) {
        // Kept in m_grabKeys so ShowDrakeButtons can enable or disable them with NoDrake.
        m_grabKeys[size_t(side)] = new QShortcut(QKeySequence(side == 0 ? "Ctrl+F" : "Ctrl+T"), this);
        connect(m_grabKeys[size_t(side)], &QShortcut::activated, this, [grab, side] { grab(side); });
    }
    // Esc minimises, as the window's hidden cancel button did.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::showMinimized);
}

void frmMain::AttachTextBoxes() {
    // The barcode box gets the text-box menu without its case-change entries and without
    // KeyboardFocusSelect, since its focus selection is handled in eventFilter.
    for (QWidget* box : std::initializer_list<QWidget*>{txtAddr[0], txtAddr[1], txtTagline, txtBarcode}) {
        clsTBMenu* menu = clsTBMenu::Attach(box);
        if (box == txtBarcode) menu->NoCaseChange = true;
        if (box != txtBarcode) KeyboardFocusSelect::Attach(box);
    }
}

void frmMain::Load(bool showAbout) {
    // Settings load first; ApplySettings then pushes them into the composer and menus, and the
    // stamp and definitions must exist before FillSizeList picks the saved size and sizes the
    // preview.
    m_settings = settings::LoadMainSettings(*m_services.settings,
                                            {m_services.DefaultDatabaseFolder(), version::kMajor});
    // The folder in use comes from m_files and replaces whatever the saved settings held.
    m_settings.DBFolder = m_files.folder();
    ApplySettings();
    LoadStamp();
    ReloadDefinitions();
    m_favourites = LoadFavourites(*m_services.settings);
    FillSizeList(m_settings.EnvSize);
    RebuildFavouritesMenu();
    // Sized before show, so the window first appears at its final size and place.
    SizeWindow();
    show();
    // Checked after show so any update prompt appears over a visible window.
    if (update::IsUpdateCheckDue(m_settings.AutoUpdateSetting, m_settings.LastUpdateCheck,
                                 QDate::currentDate()))
        seams.checkForUpdate(false);
    if (showAbout) ShowAbout();
}

void frmMain::ApplySettings() {
    mnuAutoErase->setChecked(m_settings.AutoClear);
    m_composer.Restore(m_settings);
    mnuFilter->setChecked(m_settings.EnvFilterOn);
    mnuAutoUpdate[size_t(m_settings.AutoUpdateSetting)]->setChecked(true);
    ShowDrakeButtons();
}

void frmMain::SetupFileLocations() {
    m_services.CloseHelpWindows();
    // A restore may replace the definitions file without changing its path.
    const auto definitionsStamp = [this] {
        const QFileInfo file(m_files.LocalDefinitionsFile());
        return std::tuple(m_files.definitionsFile(), file.exists(), file.lastModified(), file.size());
    };
    const auto before = definitionsStamp();
    seams.fileLocations();
    ShowDrakeButtons();
    if (definitionsStamp() != before) {
        ReloadDefinitions();
        FillSizeList();
    }
}

void frmMain::ShowDrakeButtons() {
    for (int side = 0; side < 2; ++side) {
        // NoDrake hides both client-file buttons on both sides, together with their grab keys.
        cmdDrake[side]->setVisible(!m_settings.NoDrake);
        cmdDrakeZap[side]->setVisible(!m_settings.NoDrake);
        // With Drake features off, Ctrl+F and Ctrl+T reach the focused control.
        m_grabKeys[size_t(side)]->setEnabled(!m_settings.NoDrake);
    }
}

QSize frmMain::MinimumWindowSize() const {
    // The preview has no minimum of its own (it is sized to the room left),
    // so the room is what the frames, the column and the notice that stands
    // in for the preview need.
    const QLayout* layout = centralWidget()->layout();
    const QMargins margins = layout->contentsMargins();
    // Item 0 is the frames row, added first to the central layout in BuildControls.
    const QSize frames = layout->itemAt(0)->minimumSize();
    const QSize column = m_column->minimumSizeHint();
    const QSize notice = ButtonSizeFor(cmdNoEnvelopes, kNoEnvelopesNotice)
                             .expandedTo(ButtonSizeFor(cmdNoEnvelopes, kBadDefinitionNotice));
    // Example at 15 twips per pixel: frames 700 px, notice 350 + 7 + column 300 = 657 px, so 700
    // px plus margins, which beats the 7830-twip floor of 522 px.
    const int width = std::max(frames.width(),
                               notice.width() + TwipsToPixels(*this, 105, Qt::Horizontal) + column.width()) +
                      margins.left() + margins.right();
    const int height = menuBar()->sizeHint().height() + margins.top() + frames.height() + layout->spacing() +
                       std::max(column.height(), notice.height()) + margins.bottom();
    return QSize(width, height)
        .expandedTo(QSize(TwipsToPixels(*this, kMinClientWidth, Qt::Horizontal),
                          TwipsToPixels(*this, kMinClientHeight, Qt::Vertical)));
}

void frmMain::SizeWindow() {
    setMinimumSize(MinimumWindowSize());
    // Only maximised (2) is restored; a saved minimised state (1) or any other value opens the
    // window normal.
    m_windowState = m_settings.WindowState == 2 ? 2 : 0;
    // Stored sizes are in twips and converted with the current screen's resolution.
    QSize size = QSize(TwipsToPixels(*this, m_settings.Width, Qt::Horizontal),
                       TwipsToPixels(*this, m_settings.Height, Qt::Vertical));
    const QScreen* screen = this->screen();
    // A size remembered on a larger screen still opens the window on this one.
    if (screen) size = size.boundedTo(screen->availableGeometry().size());
    // Bounded to the screen first, then raised to the minimum, so the minimum wins on a small
    // screen.
    size = size.expandedTo(minimumSize());
    resize(size);
    m_normalSize = size; // what the window really got, remembered at exit
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Centred in the screen's available area, which leaves out its taskbars and docks.
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    if (m_windowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMain::RememberWindow() {
    // Pixels back to twips at the current resolution; the float cast keeps single precision, e.g.
    // 800 pixels at 15 twips per pixel is stored as 12000.
    const double twipsX = twips::PerPixel(logicalDpiX()), twipsY = twips::PerPixel(logicalDpiY());
    m_settings.WindowState = m_windowState;
    m_settings.Width = double(float(m_normalSize.width() * twipsX));
    m_settings.Height = double(float(m_normalSize.height() * twipsY));
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Both sides are unlocked first, then the window size and the composer's state go into
    // m_settings; ApplyAutoErase works on the settings before the texts are cleared and everything
    // is written.
    m_composer.Unlock(0);
    m_composer.Unlock(1);
    RememberWindow();
    m_composer.Remember(m_settings);
    const QString folder = m_files.folder();
    // A blank folder keeps the DBFolder already in the settings.
    if (!folder.trimmed().isEmpty()) m_settings.DBFolder = folder;
    settings::ApplyAutoErase(m_settings);
    if (m_settings.AutoClear) m_composer.ClearTexts();
    settings::SaveMainSettings(*m_services.settings, m_settings);
    SaveFavourites(*m_services.settings, m_favourites);
    // The close is always accepted; Closed is emitted after the settings and favourites are
    // written.
    event->accept();
    emit Closed();
}

void frmMain::changeEvent(QEvent* event) {
    // Codes kept in m_windowState: 0 normal, 1 minimised, 2 maximised; RememberWindow stores it
    // and SizeWindow restores only 2.
    if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized())
            m_windowState = 1;
        else if (isMaximized())
            m_windowState = 2;
        else
            m_windowState = 0;
    }
    QMainWindow::changeEvent(event);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Only a normal, visible window updates m_normalSize, so exiting while maximised keeps the
    // size to return to.
    if (!isMaximized() && !isMinimized() && isVisible()) m_normalSize = size();
    // The floating notice is outside any layout, so it has to be centred again by hand.
    if (cmdNotice->isVisible())
        cmdNotice->move((width() - cmdNotice->width()) / 2, (height() - cmdNotice->height()) / 2);
    // The preview is sized to the room left in the window; a minimised window has no room, so the
    // work is skipped.
    if (!isMinimized()) SizeSelected();
}

void frmMain::ReloadDefinitions() {
    const QString path = m_files.LocalDefinitionsFile();
    // Returns quietly on success, and also when there is no message service; otherwise the read
    // error is reported with the file's path.
    if (m_definitions.LoadDefinitions(path) || !m_services.messages) return;
    // Not "No Envelopes Defined.": the office's sizes are there, unreadable.
    m_services.messages->Show(platform::MakeMessage(
        "Envelope Definitions Cannot Be Read",
        "The envelope definitions cannot be read from\r\n\r\n" + path + "\r\n\r\n" +
            m_definitions.ReadError() + ".",
        platform::MsgIcon::Exclamation));
}

void frmMain::FillSizeList(const QString& preferredLabel) {
    // Taken before the combo is cleared, so ChooseSize can try to keep the current selection.
    const QString previous = cboSize->currentText();
    m_sizeItems = SizeListItems(m_definitions, m_settings.EnvFilterOn, m_settings.EnvFilterList);
    const SizeChoice choice = ChooseSize(m_sizeItems, previous, preferredLabel);
    {
        // Blocked so the clear and each addItem do not run SizeSelected; it runs once at the end.
        const QSignalBlocker block(cboSize);
        cboSize->clear();
        for (const auto& item : m_sizeItems) cboSize->addItem(item.label, item.entry);
        cboSize->setCurrentIndex(choice.index);
    }
    // The preview's pop-up menu: fixed entries around one item per size.
    mnuPreview->clear();
    QAction* erase = mnuPreview->addAction("Erase Envelope Fields");
    QFont bold = erase->font();
    bold.setBold(true);
    erase->setFont(bold);
    mnuPreview->setDefaultAction(erase);
    connect(erase, &QAction::triggered, this, &frmMain::Erase);
    QAction* stamp = mnuPreview->addAction("Change Stamp Image");
    stamp->setObjectName("mnuChangeStamp");
    connect(stamp, &QAction::triggered, this, &frmMain::ChangeStampImage);
    mnuPreview->addSeparator();
    for (int i = 0; i < int(m_sizeItems.size()); ++i) {
        QAction* a = mnuPreview->addAction(m_sizeItems[size_t(i)].label);
        a->setCheckable(true);
        // Only size items carry data; SizeSelected uses it to check the entry for the current
        // index and skips the fixed entries, which have none.
        a->setData(i); // the size list index this item selects
        connect(a, &QAction::triggered, this, [this, i] { cboSize->setCurrentIndex(i); });
    }
    mnuPreview->addSeparator();
    connect(mnuPreview->addAction("Define Envelope Sizes"), &QAction::triggered, this, [this] { Define(); });
    QAction* filter = mnuPreview->addAction("Filter Envelope Size List");
    filter->setObjectName("mnuPreviewFilter");
    filter->setCheckable(true);
    filter->setChecked(m_settings.EnvFilterOn);
    // Goes through mnuFilter, so both filter entries share one handler and its check update.
    connect(filter, &QAction::triggered, mnuFilter, &QAction::trigger);

    // selectionLost comes from ChooseSize when the earlier selection could not be kept.
    if (choice.selectionLost) {
        platform::Message m;
        m.title = "Selected Envelope Definition Changed";
        m.text = "Your previously selected envelope definition has been renamed or deleted.\r\n\r\n"
                 "The first envelope size in the list has been selected by default.\r\n\r\n"
                 "You should select the one you want to use from the drop-down list.";
        m.icon = platform::MsgIcon::Information;
        m_services.messages->Show(m);
    }
    // With an empty list printing is disabled in button and menu; Print and PrintToPdf also test
    // cmdPrint, so any other route is refused too.
    const bool any = !m_sizeItems.empty();
    cmdPrint->setEnabled(any);
    mnuPrint->setEnabled(any);
    mnuPrintPdf->setEnabled(any);
    FitComboToEntries(cboSize);
    SizeSelected();
}

void frmMain::SizeSelected() {
    // The combo's index selects the menu check, but the composer gets the item's data, its entry
    // number in the definitions, which need not equal the index.
    const int index = cboSize->currentIndex();
    for (QAction* a : mnuPreview->actions())
        if (a->data().isValid()) a->setChecked(a->data().toInt() == index);
    // An empty list gives index -1: the composer gets entry 0 with an empty label, the preview is
    // hidden and the no-envelopes notice stands in.
    if (index < 0) {
        m_composer.SetSize(0, {});
        SizePreview();
        picPreview->hide();
        cmdNoEnvelopes->setText(kNoEnvelopesNotice);
        cmdNoEnvelopes->show();
        return;
    }
    m_composer.SetSize(cboSize->itemData(index).toInt(), cboSize->itemText(index));
    const EnvelopeDefinition& d = m_definitions.Entry(m_composer.SizeEntry());
    const bool bad = !d.HasUsableGeometry();
    // A definition without usable geometry clears every size check, so no size looks selected, and
    // shows the bad-definition notice in place of the preview.
    if (bad) {
        for (QAction* a : mnuPreview->actions())
            if (a->data().isValid()) a->setChecked(false);
        cmdNoEnvelopes->setText(kBadDefinitionNotice);
    }
    cmdNoEnvelopes->setVisible(bad);
    picPreview->setVisible(!bad);
    cmdPrint->setToolTip("Print to " + d.Printer.trimmed());
    SizePreview();
}

void frmMain::Refresh() {
    RebuildFavouritesMenu();
    ReloadDefinitions();
    FillSizeList();
    // true forces the logo file to be read again instead of reusing the prepared picture.
    RedrawPreview(true);
}

const QImage* frmMain::PreparedLogo(bool forceRebuild) {
    const LogoSettings& logo = m_composer.Logo();
    // Null when the logo is off or no file is set, for both the preview and the print request.
    if (!logo.on || logo.file.isEmpty()) return nullptr;
    return m_logo.Get(logo.file, logo.transparency, forceRebuild);
}

void frmMain::RedrawPreview(bool rebuildLogo) {
    if (!picPreview || !mnuForceCaps || !chkLogo) return; // still being built
    // m_logo caches the faded picture by file and transparency; forceRebuild reads the file again.
    const QImage* logo = PreparedLogo(rebuildLogo);
    const EnvelopeStyle style = m_composer.Style();
    picPreview->SetEnvelope(PreviewPositions(m_definitions.Entry(m_composer.SizeEntry()), style.logo),
                            m_composer.Content(), style, logo);
}

void frmMain::SizePreview() {
    const EnvelopeDefinition& d = m_definitions.Entry(m_composer.SizeEntry());
    const double twipsX = twips::PerPixel(logicalDpiX()), twipsY = twips::PerPixel(logicalDpiY());
    QWidget* central = centralWidget();
    // Bottom of the frames row (layout item 0) converted to twips, plus 120 twips; 0 before the
    // central widget has a layout.
    const int top = central->layout() ? central->layout()->itemAt(0)->geometry().bottom() : 0;
    const double previewTop = std::max(top, 0) * twipsY + 120;
    // The column beside the preview needs at least its own minimum width.
    const double column = std::max(
        2520.0, (m_column->minimumSizeHint().width() + TwipsToPixels(*this, 105, Qt::Horizontal)) * twipsX);
    // What is left beside the column, less 240 twips, is the width the preview may use.
    const double roomWidth = central->width() * twipsX - column - 240;
    const double roomHeight = central->height() * twipsY - (previewTop + 120);
    const bool usable = d.HasUsableGeometry();
    // An unusable definition passes 0 × 0, so the preview is sized without an envelope.
    picPreview->SetGeometry(::SizePreview(usable ? d.EnvWidth : 0, usable ? d.EnvHeight : 0, roomWidth,
                                          roomHeight, m_stamp.size()));
    picPreview->SetStamp(m_stamp);
    RedrawPreview();
}

void frmMain::LoadStamp() {
    m_stamp = QImage();
    // A stored file that does not load is forgotten, so it is not tried again after the settings
    // are saved.
    if (!m_settings.StampImage.isEmpty()) {
        m_stamp = m_services.pictures->LoadPicture(m_settings.StampImage);
        if (m_stamp.isNull()) m_settings.StampImage.clear();
    }
    // The bundled stamp is used when no file is set or the file failed.
    if (m_stamp.isNull()) m_stamp = QImage(":/images/stamp.svg");
}

void frmMain::ChangeStampImage() {
    const auto& s = m_services;
    s.CloseHelpWindows();
    platform::OpenFileRequest request;
    request.title = "Select Stamp Image File (or Cancel to use default)";
    request.filters = platform::PictureFileFilters("Image Files");
    request.defaultName = m_settings.StampImage;
    // The pictures folder is offered only when no stamp file was chosen before; otherwise the
    // dialog starts from the previous file.
    if (m_settings.StampImage.isEmpty())
        request.startFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // With no file service, or on Cancel, chosen is empty and StampImage is cleared, which
    // LoadStamp turns into the default stamp.
    const auto chosen = s.files ? s.files->OpenFile(request) : std::nullopt;
    m_settings.StampImage = chosen ? *chosen : QString();
    // A chosen file that does not load is reported and cleared, so it falls back to the default
    // too.
    if (chosen && s.pictures->LoadPicture(*chosen).isNull()) {
        platform::Message m;
        m.title = "Not Valid Image File";
        m.text = *chosen;
        m.icon = platform::MsgIcon::Error;
        s.messages->Show(m);
        m_settings.StampImage.clear();
    }
    LoadStamp();
    // The stamp's size is part of the preview geometry, so the preview is sized again, not only
    // redrawn.
    SizePreview();
}

void frmMain::ShowBarcodePos() {
    const int position = m_composer.BarcodePos();
    // All three are set from the composer, which also checks again an entry Qt unchecked when it
    // was chosen a second time.
    for (int i = 0; i < 3; ++i) mnuBarPos[size_t(i)]->setChecked(i + 1 == position);
    mnuBarKind[size_t(m_composer.Kind())]->setChecked(true);
    // Positions 1 and 2 each get a character on the button; 3 or anything else leaves it blank.
    cmdBarPos->setText(position == 1   ? QString(QChar(0x2191))
                       : position == 2 ? QString(QChar(0x2193))
                                       : QString());
}

void frmMain::ShowComposer() {
    // The old flag is saved and restored rather than cleared, so a nested call from a handler this
    // triggers leaves the outer call's flag as it was.
    const bool showing = m_showing;
    m_showing = true;
    for (int side = 0; side < 2; ++side) {
        const QString text = ToBox(m_composer.AddressText(side));
        // Written only when different, so unchanged boxes keep their cursor; m_loading stops
        // AddressEdited from showing Save for text that was loaded, not typed.
        if (txtAddr[side]->toPlainText() != text) {
            m_loading = true;
            txtAddr[side]->setPlainText(text);
            m_loading = false;
        }
        ShowLockState(side);
    }
    if (txtTagline->text() != m_composer.Tagline()) txtTagline->setText(m_composer.Tagline());
    if (txtBarcode->text() != m_composer.Barcode()) txtBarcode->setText(m_composer.Barcode());
    const QString copies = QString::number(m_composer.Copies().Value());
    if (txtCopies->text() != copies) txtCopies->setText(copies);
    chkLogo->setChecked(m_composer.LogoOn());
    mnuLogoOnOff->setChecked(m_composer.LogoOn());
    mnuForceCaps->setChecked(m_composer.ForceCaps());
    ShowBarcodePos();
    mnuCopyForce->setChecked(m_composer.ForceCopies());
    mnuCopyPrinter->setChecked(!m_composer.ForceCopies());
    mnuSuppressWarnings->setChecked(m_composer.SuppressWarnings());
    mnuSuppressPopup->setChecked(m_composer.SuppressWarnings());
    // Restored before ShowMismatch and RedrawPreview, which write no boxes.
    m_showing = showing;
    ShowMismatch();
    RedrawPreview();
}

void frmMain::ShowLockState(int side) {
    QPlainTextEdit* box = txtAddr[side];
    const bool locked = m_composer.IsLocked(side);
    // Returns at once when the box already matches, so palettes change only when the lock state
    // does.
    if (box->isReadOnly() == locked) return;
    box->setReadOnly(locked);
    QPalette p = palette();
    if (locked) {
        // A locked box takes the tooltip colours; unlocking sets the window's own palette back.
        p.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
        p.setColor(QPalette::Text, palette().color(QPalette::ToolTipText));
    }
    box->setPalette(p);
    // Locking the mailing side also disables the barcode box and greys its background.
    if (side == 1) {
        txtBarcode->setEnabled(!locked);
        QPalette bp = txtBarcode->palette();
        bp.setColor(QPalette::Base, palette().color(locked ? QPalette::Button : QPalette::Base));
        txtBarcode->setPalette(bp);
        lblBarcode->setEnabled(!locked);
    }
}

void frmMain::AddressEdited(int side) {
    QPlainTextEdit* box = txtAddr[side];
    // A true result means the text went past the composer's limit; the box is then rewritten to
    // what the composer kept, both flags raised so the textChanged this causes neither types again
    // nor shows Save.
    if (!m_showing && m_composer.TypeAddress(side, FromBox(box->toPlainText()))) {
        // Keep what fits; the typing that went past the limit is refused.
        m_services.Beep();
        const bool loading = m_loading, showing = m_showing;
        m_loading = m_showing = true;
        const QString limited = ToBox(m_composer.AddressText(side));
        QTextCursor c = box->textCursor();
        box->setPlainText(limited);
        c.setPosition(int(limited.size()));
        box->setTextCursor(c);
        m_loading = loading;
        m_showing = showing;
    }
    // Save shows only for non-blank text typed into an unlocked box; loaded text never shows it.
    cmdSave[side]->setVisible(!m_loading && !m_composer.IsLocked(side) &&
                              !box->toPlainText().trimmed().isEmpty());
    // Names from a pick no longer describe edited text; PickAddresses sets the tooltip again after
    // the composer has filled the box.
    box->setToolTip({});
    // Unlike Save, any text, even only spaces, enables verification.
    cmdUSPS[side]->setEnabled(!box->toPlainText().isEmpty());
}

void frmMain::ShowMismatch() {
    const bool mismatch = m_composer.BarcodeMismatch();
    QPalette p = txtBarcode->palette();
    // A mismatch paints the barcode red and bold; otherwise it takes the window text colour.
    p.setColor(QPalette::Text, mismatch ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    txtBarcode->setPalette(p);
    QFont f = txtBarcode->font();
    f.setBold(mismatch);
    txtBarcode->setFont(f);
}

void frmMain::FocusBox(int side) {
    if (txtAddr[side]->isEnabled()) txtAddr[side]->setFocus();
}

void frmMain::AskTaglineOverride() {
    // Asked only when the tagline box has text; that text, trimmed, is stored as the override
    // first and Yes then clears it.
    if (txtTagline->text().isEmpty()) return;
    m_composer.SetTagline(txtTagline->text().trimmed());
    // The selection marks the field the question is about while the message is up.
    txtTagline->selectAll();
    platform::Message q;
    q.title = "Multiple Addresses Selected";
    q.text = "Do you want to clear the override Envelope Tagline field?\r\n\r\n"
             "YES: A blank Envelope Tagline field allows each mailing address to use its own "
             "pre-defined tagline (if any).\r\n\r\n"
             "NO: The text entered in the Envelope Tagline field will override the pre-defined "
             "tagline specified for each mailing address.";
    q.buttons = platform::MsgButtons::YesNo;
    q.icon = platform::MsgIcon::Question;
    if (m_services.messages->Show(q) == platform::MsgAnswer::Yes) m_composer.SetTagline({});
    txtTagline->deselect();
}

void frmMain::PickAddresses(int side, bool fromDrake) {
    m_composer.Unlock(side);
    m_services.CloseHelpWindows();
    std::vector<AddressRecord> chosen;
    if (fromDrake) {
        // Bound to the setting for this side, so whatever the seam does with the list choice lands
        // in m_settings.
        int& source = side == 0 ? m_settings.DrakeRetList : m_settings.DrakeMailList;
        chosen = seams.selectDrakeClients(side + 1, source);
    } else {
        const QString caption = side == 0 ? "Select Return Address" : "Select Mailing Address";
        chosen = seams.selectAddresses(caption, side + 1);
    }
    // The tagline question comes before several mailing addresses are handed to the composer.
    if (chosen.size() > 1 && side == 1) AskTaglineOverride();
    QStringList names;
    for (const auto& r : chosen) names << r.DisplayName();
    m_composer.PickAddresses(side, std::move(chosen));
    // One pick shows its name as the tooltip; several show one name per line; none leaves it as it
    // was.
    if (names.size() == 1)
        txtAddr[side]->setToolTip(names.front().trimmed());
    else if (names.size() > 1)
        txtAddr[side]->setToolTip(names.join("\n"));
    FocusBox(side);
}

void frmMain::SaveAddress(int side) {
    const QString text = m_composer.AddressText(side);
    const AddressRecord pending =
        AddressRecord::FromFields(ProposeDisplayName(text), text, ZipFromAddress(text),
                                  side == 1 ? m_composer.Tagline() : QString(), "*");
    m_services.CloseHelpWindows();
    // When the seam returns a saved record, the composer shows that entry on this side.
    if (const auto saved = seams.saveAddress(pending)) m_composer.ShowEntry(side, *saved);
    cmdSave[side]->hide();
    FocusBox(side);
}

void frmMain::VerifyAddresses(int side) {
    m_services.CloseHelpWindows();
    m_composer.VerifyAddresses(side, seams.verifyAddress);
    FocusBox(side);
}

void frmMain::QuickGrab(int side) {
    if (m_settings.NoDrake) return;
    m_services.CloseHelpWindows();
    const QString grabbed = seams.quickGrab();
    // A locked side ignores the grab; focus still returns to the box.
    if (!grabbed.isEmpty() && !m_composer.IsLocked(side)) {
        // Typed into the box as one edit, so that Undo takes it back.
        QTextCursor c = txtAddr[side]->textCursor();
        c.beginEditBlock();
        c.select(QTextCursor::Document);
        c.insertText(ToBox(grabbed));
        c.endEditBlock();
        txtAddr[side]->setTextCursor(c);
        // On the mailing side the barcode is filled from the grabbed address.
        if (side == 1) m_composer.FillBarcodeFromAddress();
    }
    FocusBox(side);
}

void frmMain::Swap() {
    struct Side {
        QString tip;
        bool save;
    };
    // Tooltips and Save visibility belong to the texts, so they are taken before the swap and put
    // on the other side, with Save kept hidden on a side that is locked afterwards.
    const auto take = [this](int side) { return Side{txtAddr[side]->toolTip(), cmdSave[side]->isVisible()}; };
    const Side ret = take(0), mail = take(1);
    const bool anyLocked = m_composer.IsLocked(0) || m_composer.IsLocked(1);
    // The mailing side taking a tagged list asks about the tagline first.
    if (m_composer.IsLocked(0) && !m_composer.IsLocked(1)) AskTaglineOverride();
    m_composer.Swap();
    txtAddr[0]->setToolTip(mail.tip);
    txtAddr[1]->setToolTip(ret.tip);
    cmdSave[0]->setVisible(mail.save && !m_composer.IsLocked(0));
    cmdSave[1]->setVisible(ret.save && !m_composer.IsLocked(1));
    // With neither side locked focus goes to the barcode box, whose FocusIn in eventFilter fills
    // the barcode from the new mailing address; otherwise focus returns to From.
    if (!anyLocked) {
        txtBarcode->setFocus(Qt::OtherFocusReason);
        return;
    }
    FocusBox(0);
}

void frmMain::Erase() {
    m_composer.Erase();
    FocusBox(0);
}

void frmMain::ChooseFont(int number) {
    m_services.CloseHelpWindows();
    // number runs 1 to 3: return address, mailing address, tagline.
    FontSpec font = m_composer.Fonts()[size_t(number - 1)];
    frmFonts dialog(number, font, m_services, this);
    dialog.exec();
    // Set whatever the dialog returned; focus then goes to the box the font belongs to, if it is
    // enabled.
    m_composer.SetFont(number, font);
    QWidget* box = number == 3 ? static_cast<QWidget*>(txtTagline) : txtAddr[number - 1];
    if (box->isEnabled()) box->setFocus();
}

void frmMain::Define(bool printerSetup) {
    if (printerSetup) {
        platform::Message m;
        m.title = "Printer Setup";
        m.text = "Tolvane maintains individual printer settings for each different kind of envelope you "
                 "use.\r\n\r\n"
                 "The printer settings for each kind of envelope are configured on the 'Define Envelopes' "
                 "screen.\r\n\r\n"
                 "Click OK to go to this screen now.";
        m.buttons = platform::MsgButtons::OkCancel;
        m.icon = platform::MsgIcon::Information;
        // Anything but OK stops before the definitions screen opens.
        if (m_services.messages->Show(m) != platform::MsgAnswer::Ok) return;
    }
    // The notice covers the reload; the callback lets DefineEnvelopes take it down once its own
    // screen is ready.
    ShowNotice("Obtaining Printer Details...");
    ReloadDefinitions();
    m_services.CloseHelpWindows();
    const QString label = cboSize->currentText();
    const QString reported =
        DefineEnvelopes(m_services, m_files, m_definitions, label, [this] { HideNotice(); }, this);
    // The size label DefineEnvelopes reports is preferred when the list is refilled.
    FillSizeList(reported);
    cboSize->setFocus();
    SizeSelected();
    HideNotice();
}

PrintRequest frmMain::CurrentPrintRequest() {
    PrintRequest request = ComposedRequest(m_composer, m_definitions.Entry(m_composer.SizeEntry()),
                                           PreparedLogo(), m_settings.AskPrinter);
    // The serial counter file goes with each request, for envelopes that take the next counter
    // number.
    request.serialCounter = SerialCounterFile(m_files);
    return request;
}

bool frmMain::ConfirmBarcode() {
    // An empty result means there is nothing to ask; otherwise it holds the mailing address's ZIP
    // Code that the typed barcode does not match.
    const QString zip = m_composer.FillUnreachedBarcode();
    if (zip.isEmpty()) return true;
    const QString typed = m_composer.Barcode().trimmed();
    const platform::MsgAnswer answer = m_services.messages->Show(
        {.text = "The barcode " + typed + " does not match the ZIP Code of the mailing address (" + zip +
                 "), so this envelope would print without a barcode.\r\n\r\n"
                 "Print it with the barcode of the mailing address (" +
                 zip + ")?",
         .title = "Barcode Does Not Match",
         .buttons = platform::MsgButtons::YesNoCancel,
         .icon = platform::MsgIcon::Exclamation});
    // Yes replaces the barcode, No prints without one, and Cancel alone stops printing.
    if (answer == platform::MsgAnswer::Yes) m_composer.FillBarcodeFromAddress();
    return answer != platform::MsgAnswer::Cancel;
}

void frmMain::Print() {
    // Tested here too, so Ctrl+P does nothing while no size exists.
    if (!cmdPrint->isEnabled() || !ConfirmBarcode()) return;
    ShowNotice("Printing...");
    const PrintResult result = PrintEnvelopes(m_services, PrinterPrefs(m_files), CurrentPrintRequest(), this);
    // The print result decides whether the printer is asked for next time.
    m_settings.AskPrinter = result.askPrinter;
    HideNotice();
}

void frmMain::PrintToPdf() {
    if (!cmdPrint->isEnabled() || !ConfirmBarcode()) return;
    PrintEnvelopesToPdf(m_services, CurrentPrintRequest());
}

void frmMain::FilterSizes() {
    QStringList printers;
    if (m_services.printers)
        for (const platform::PrintQueue& queue : m_services.printers->Queues().queues)
            printers << ShortPrinterName(queue.name);
    frmFilterEnvs dialog(printers, m_settings.EnvFilterOn, m_settings.EnvFilterList, this);
    dialog.exec();
}

void frmMain::RebuildFavouritesMenu() {
    bool any = false;
    for (int n = 1; n <= 10; ++n) {
        const Favourite& f = m_favourites[size_t(n - 1)];
        mnuFav[size_t(n - 1)]->setText(FavouriteMenuCaption(n, f));
        mnuFav[size_t(n - 1)]->setEnabled(f.IsUsed());
        any = any || f.IsUsed();
    }
    // Edit is enabled only when at least one favourite slot is used.
    mnuFavEdit->setEnabled(any);
}

void frmMain::AddToFavourites() {
    m_services.CloseHelpWindows();
    const bool ret = m_composer.IsLocked(0), mail = m_composer.IsLocked(1);
    // Favourites cannot be captured while either side is locked; CannotAddText says which side.
    if (ret || mail) {
        platform::Message m;
        m.title = "Cannot Add to Favorites";
        m.text = CannotAddText(ret, mail);
        m.icon = platform::MsgIcon::Exclamation;
        m_services.messages->Show(m);
        return;
    }
    frmFavAdd screen(
        m_favourites, [this] { return CaptureFavourite(m_composer); }, m_stamp, m_services, this);
    screen.exec();
    RebuildFavouritesMenu();
}

void frmMain::EditFavourites() {
    m_services.CloseHelpWindows();
    frmFavEdit screen(m_favourites, m_stamp, m_services, this);
    screen.exec();
    RebuildFavouritesMenu();
}

void frmMain::RecallFavourite(int position) {
    const Favourite& f = m_favourites[size_t(position - 1)];
    if (!f.IsUsed()) return;
    // A favourite with a stored size refills the list with that size preferred.
    if (const auto size = ::RecallFavourite(f, m_composer)) FillSizeList(*size);
    RedrawPreview(true); // the logo file read again, as Refresh does
}

// Returns true when the key was handled, and eventFilter then swallows it. Up/+ and Down/- step by
// 1, PageUp/PageDown by 10, Home sets 1 and End 99; a digit goes to TypeCopiesDigit. Keys with no
// text or a control character, such as Backspace or Left, return false and reach the box; any
// other printable character is swallowed unchanged.
bool frmMain::CopiesKey(int key, const QString& text) {
    bool beep = false;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Plus: beep = m_composer.StepCopies(1); break;
    case Qt::Key_Down:
    case Qt::Key_Minus: beep = m_composer.StepCopies(-1); break;
    case Qt::Key_PageUp: beep = m_composer.StepCopies(10); break;
    case Qt::Key_PageDown: beep = m_composer.StepCopies(-10); break;
    case Qt::Key_Home: m_composer.SetCopies(1); break;
    case Qt::Key_End: m_composer.SetCopies(99); break;
    default:
        if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') {
            beep = m_composer.TypeCopiesDigit(text[0].unicode() - '0');
            break;
        }
        // Editing keys and navigation pass; any other character is refused.
        return !(text.isEmpty() || text[0].unicode() < 32);
    }
    if (beep) m_services.Beep();
    // After any handled key the box shows the composer's count with the cursor at the end.
    txtCopies->setText(QString::number(m_composer.Copies().Value()));
    txtCopies->setCursorPosition(int(txtCopies->text().size()));
    return true;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Runs for every child, as installed in the constructor; a window key is ignored here yet
    // reported handled.
    if (type == QEvent::ShortcutOverride && IsWindowKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore(); // the control does not claim it, so the window's shortcut runs
        return true;
    }
    // Only a locked box goes further: any key but modifiers, Tab, Backtab, Esc or Menu, or a
    // double click, unlocks its side and is swallowed, so the keystroke that unlocks types
    // nothing.
    for (int side = 0; side < 2; ++side) {
        if (watched != txtAddr[side] && watched != txtAddr[side]->viewport()) continue;
        if (!m_composer.IsLocked(side)) break;
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Menu ||
                key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_Meta)
                break;
            m_composer.Unlock(side);
            return true;
        }
        if (type == QEvent::MouseButtonDblClick) {
            m_composer.Unlock(side);
            return true;
        }
    }
    if (watched == txtBarcode && type == QEvent::FocusIn) {
        // Entering the barcode box fills it from the mailing address; select-all waits for the
        // focus change to finish, and a mouse click skips it so the click keeps its cursor.
        m_composer.FillBarcodeFromAddress();
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            QTimer::singleShot(0, txtBarcode, [this] { txtBarcode->selectAll(); });
    }
    if (watched == txtCopies) {
        // Each visit to the copies box starts a new entry, so the next digit typed starts a fresh
        // number.
        if (type == QEvent::FocusIn) m_composer.StartNewCopiesEntry();
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Keys with Ctrl or Alt are left alone, so shortcuts such as Ctrl+P still reach the
            // window.
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                CopiesKey(key->key(), key->text()))
                return true;
        }
        if (type == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            mnuCopyMethod->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
    }
    if (watched == cmdPrint && type == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        mnuPrintPopup->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::ShowNotice(const QString& text) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdNotice->setText(text);
    cmdNotice->adjustSize();
    // Sized to its text plus 80 pixels across and 40 down, then centred over the window.
    cmdNotice->resize(cmdNotice->width() + 80, cmdNotice->height() + 40);
    cmdNotice->move((width() - cmdNotice->width()) / 2, (height() - cmdNotice->height()) / 2);
    cmdNotice->show();
    cmdNotice->raise();
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    // Painted at once rather than on the next paint event, so it shows before the work that
    // follows.
    cmdNotice->repaint();
}

void frmMain::HideNotice() {
    cmdNotice->hide();
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
    // Pops the wait cursor ShowNotice pushed; each ShowNotice needs one HideNotice.
    QApplication::restoreOverrideCursor();
}

void frmMain::CompactAddressDatabase() {
    ShowNotice("Compacting Address Database...");
    // The notice and wait cursor cover the whole compaction, with CompactWithMessages showing its
    // own messages.
    CompactWithMessages(m_store, m_services);
    HideNotice();
}

void frmMain::ShowAbout() {
    m_services.CloseHelpWindows();
    frmAbout about(m_files.folder(), m_settings, m_services, this);
    about.exec();
}
