/*
 * Runs the modal dialog that edits the shared envelope definitions. Open takes the file lock,
 * fills the printer list and the sorted definitions list, and shows the label it was given. Each
 * row carries its entry number, and m_current names the entry whose values the editable controls
 * hold, or 0 when there is none. Changing the current row first writes the controls back into the
 * previous entry, then loads the new one. The flags m_loading, m_noAutoFill and m_noPreview keep
 * programmatic changes from recomputing Auto values or redrawing the preview. Finish saves or
 * drops the edits, releases the lock and reloads the list.
 */
#include "definitions/screens/frmDefine.h"

#include "app/DataFiles.h"
#include "definitions/QueueMedia.h"
#include "definitions/screens/frmDefineAdd.h"
#include "platform/MessageBoxes.h"
#include "platform/NumberText.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "printing/PrinterNames.h"
#include "printing/screens/PrintCommand.h"
#include "printing/screens/frmPrinterPrefs.h"
#include "ui/ComboStepKeys.h"
#include "ui/DialogButtons.h"
#include "ui/NumberBox.h"
#include "ui/TextRoom.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

using platform::Message;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

// The paper drawn to scale, in a frame of fixed proportions.
class DefinitionPreview : public QWidget {
public:
    explicit DefinitionPreview(QWidget* parent) : QWidget(parent) {
        setObjectName("picSample");
        setMinimumSize(346, 258); // 2595 : 1935
    }
    void Show(const DefinitionSample& sample) {
        m_sample = sample;
        // Only a paper with both sides positive is drawn, so paintEvent never divides by a zero
        // paper width.
        m_shown = sample.paper.width() > 0 && sample.paper.height() > 0;
        update();
    }
    void Hide() {
        m_shown = false;
        update();
    }
    // The paper's rectangle in the frame: as large as fits, centred.
    QRectF PaperRect() const {
        // Example: in a 400 by 258 frame, a 4.125 by 9.5 inch paper is limited by its height,
        // scales to about 112 by 258, and sits 144 pixels from the left.
        const QSizeF paper = m_sample.paper.scaled(QSizeF(size()), Qt::KeepAspectRatio);
        return QRectF(QPointF((width() - paper.width()) / 2, (height() - paper.height()) / 2), paper);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_shown) return;
        QPainter painter(this);
        const QRectF paper = PaperRect();
        painter.fillRect(paper, Qt::white);
        painter.translate(paper.topLeft());
        // Pixels per inch come from the scaled paper's width over its width in inches, so the
        // drawing matches the white rectangle just filled. The preview never draws the ruler.
        DrawDefinitionSample(painter, m_sample, paper.width() / m_sample.paper.width(), logicalDpiY(), false);
    }

private:
    DefinitionSample m_sample;
    bool m_shown = false;
};

namespace {

constexpr const char* kErrorTitle = "Define Envelopes - Error";

QLineEdit* Box(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(7);
    return box;
}

QComboBox* List(QWidget* parent, const char* name, const QString& tip) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboStepKeys::Attach(box);
    return box;
}

// Each item's data is its paper or source number, which SelectedNumber and SelectNumber read back.
void Fill(QComboBox* box, const std::vector<MediaEntry>& entries) {
    for (const MediaEntry& e : entries) box->addItem(e.text, e.number);
    FitComboToEntries(box);
}

// When face is true, the box takes the button colour: the look of boxes that Auto fills and of
// lists with nothing to choose.
void SetBackground(QWidget* w, bool face) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(face ? QPalette::Button : QPalette::Base));
    w->setPalette(p);
}

} // namespace

frmDefine::frmDefine(const platform::Services& services, const DataFiles& files, EnvelopeDefinitions& definitions,
                     QWidget* parent)
    : QDialog(parent), m_services(services), m_files(files), m_defs(definitions) {
    setObjectName("frmDefine");
    setWindowTitle("Define Envelopes");
    setModal(true);
    BuildControls();
}

// The lock is released when the dialog is destroyed, however it was closed.
frmDefine::~frmDefine() { m_lock.ReleaseDefinitionsLock(); }

void frmDefine::BuildControls() {
    // The definitions list with its buttons and pop-up menu.
    auto* fraList = new QGroupBox("Envelope Definitions", this);
    lstDefs = new QListWidget(fraList);
    lstDefs->setObjectName("lstDefs");
    // The list sorts by name, so a row's position says nothing about its entry; the entry number
    // travels in each item's UserRole data.
    lstDefs->setSortingEnabled(true);
    // The filter turns Insert, F2 and Delete into the list buttons; see eventFilter.
    lstDefs->installEventFilter(this);
    lstDefs->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every change of the current row, whether by mouse, key or code, stores the old definition
    // and loads the new one.
    connect(lstDefs, &QListWidget::currentItemChanged, this, [this] { DefinitionSelected(); });
    const QString captions[3] = {"&Add", "Re&name", "&Delete"};
    const QString entries[3] = {"&Add New Definition", "&Rename Selected Definition", "&Delete Selected Definition"};
    const std::function<void()> actions[3] = {[this] { Add(); }, [this] { Rename(); }, [this] { Delete(); }};
    mnuEdit = new QMenu("Edit", this);
    mnuEdit->setObjectName("mnuEdit");
    auto* listButtons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        cmdList[i] = DialogButton(fraList, QString("cmdList%1").arg(i).toLatin1().constData(), captions[i]);
        connect(cmdList[i], &QPushButton::clicked, this, actions[i]);
        listButtons->addWidget(cmdList[i]);
        mnuEditEntries[i] = mnuEdit->addAction(entries[i]);
        // A menu entry clicks its button only when that button is enabled, so the menu follows the
        // states that UpdateListButtons sets.
        connect(mnuEditEntries[i], &QAction::triggered, this, [this, i] {
            if (cmdList[i]->isEnabled()) cmdList[i]->click();
        });
    }
    connect(lstDefs, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuEdit->popup(lstDefs->viewport()->mapToGlobal(at)); });
    auto* listLayout = new QVBoxLayout(fraList);
    listLayout->addWidget(lstDefs);
    listLayout->addLayout(listButtons);

    // The empty-list state.
    fraNoDefs = new QWidget(this);
    fraNoDefs->setObjectName("fraNoDefs");
    auto* noDefs = new QVBoxLayout(fraNoDefs);
    for (const char* note :
         {"You have no envelope sizes defined.", "Click 'Add' to create an Envelope Definition.",
          "Or click on the button below to automatically create the standard COM-10 and 6\" x 9\" envelope "
          "definitions."}) {
        auto* label = new QLabel(note, fraNoDefs);
        label->setWordWrap(true);
        noDefs->addWidget(label);
    }
    cmdAutoCreate = DialogButton(fraNoDefs, "cmdAutoCreate", "Auto-&Create Default Envelope Definitions");
    connect(cmdAutoCreate, &QPushButton::clicked, this, &frmDefine::AutoCreate);
    noDefs->addWidget(cmdAutoCreate);
    noDefs->addStretch();

    // The editable details.
    fraDetails = new QGroupBox("Definition Details", this);
    fraDetails->setObjectName("fraDetails");
    auto* fraPrinter = new QGroupBox("Printer Setup", fraDetails);
    auto* printerLabel = new QLabel("&Printer:", fraPrinter);
    cboPrinters = List(fraPrinter, "cboPrinters", "Select printer to use");
    printerLabel->setBuddy(cboPrinters);
    // This reacts to programmatic changes too; LoadDefinition relies on that to rebuild the size
    // and source lists.
    connect(cboPrinters, &QComboBox::currentIndexChanged, this, [this] { PrinterChosen(); });
    cmdPrefs = DialogButton(fraPrinter, "cmdPrefs", "Preferen&ces",
                      "Set custom preferences for this printer to be applied whenever Tolvane prints to it");
    cmdRemovePrefs = DialogButton(fraPrinter, "cmdRemovePrefs", "Remove Pre&fs",
                            "Remove previously saved custom preferences for this printer");
    connect(cmdPrefs, &QPushButton::clicked, this, &frmDefine::EditPrefs);
    connect(cmdRemovePrefs, &QPushButton::clicked, this, &frmDefine::RemovePrefs);
    lblSize = new QLabel("Paper &Size:", fraPrinter);
    cboSize = List(fraPrinter, "cboSize", "Select paper size to use");
    lblSize->setBuddy(cboSize);
    // activated fires only on a user's choice, so the selections made in RebuildSizeList and
    // SelectNumber never run SizeChosen.
    connect(cboSize, &QComboBox::activated, this, [this] { SizeChosen(); });
    lblSource = new QLabel("Paper So&urce:", fraPrinter);
    cboSource = List(fraPrinter, "cboSource", "Select paper feed location");
    lblSource->setBuddy(cboSource);
    optPortrait = new QRadioButton("P&ortrait", fraPrinter);
    optPortrait->setObjectName("optPortrait");
    optLandscape = new QRadioButton("&Landscape", fraPrinter);
    optLandscape->setObjectName("optLandscape");
    picOrientation = new QLabel(fraPrinter);
    picOrientation->setObjectName("picOrientation");
    connect(optPortrait, &QRadioButton::clicked, this, [this] { OrientationChosen(); });
    connect(optLandscape, &QRadioButton::clicked, this, [this] { OrientationChosen(); });
    auto* printerGrid = new QGridLayout(fraPrinter);
    printerGrid->addWidget(printerLabel, 0, 0);
    printerGrid->addWidget(cboPrinters, 0, 1);
    printerGrid->addWidget(cmdPrefs, 0, 2);
    printerGrid->addWidget(cmdRemovePrefs, 0, 3);
    printerGrid->addWidget(lblSize, 1, 0);
    printerGrid->addWidget(cboSize, 1, 1, 1, 3);
    printerGrid->addWidget(lblSource, 2, 0);
    printerGrid->addWidget(cboSource, 2, 1, 1, 3);
    printerGrid->addWidget(new QLabel("Orientation:", fraPrinter), 3, 0);
    printerGrid->addWidget(optPortrait, 3, 1);
    printerGrid->addWidget(optLandscape, 3, 2);
    printerGrid->addWidget(picOrientation, 3, 3);
    printerGrid->setColumnStretch(1, 1);

    auto group = [this](const QString& title, QCheckBox*& autoBox, const char* autoName,
                        std::vector<std::pair<QString, QLineEdit*>> boxes, bool allowNegative) {
        auto* frame = new QGroupBox(title, fraDetails);
        autoBox = new QCheckBox("Auto", frame);
        autoBox->setObjectName(autoName);
        QCheckBox* box = autoBox;
        connect(autoBox, &QCheckBox::clicked, this, [this, box] { AutoChecked(box); });
        auto* grid = new QGridLayout(frame);
        grid->addWidget(autoBox, 0, 0, 1, 2);
        int row = 1;
        for (auto& [caption, edit] : boxes) {
            edit->setParent(frame);
            auto* label = new QLabel(caption, frame);
            label->setBuddy(edit);
            grid->addWidget(label, row, 0);
            grid->addWidget(edit, row, 1);
            ++row;
            // m_numbers maps each box to its NumberBox, which Number, SetNumber and LoadDefinition
            // go through; only the Envelope group accepts negative numbers.
            m_numbers[edit] = NumberBox::Attach(edit, allowNegative);
            edit->installEventFilter(this);
        }
        return frame;
    };
    txtHeight = Box(this, "txtHeight");
    txtWidth = Box(this, "txtWidth");
    txtHorzAdj = Box(this, "txtHorzAdj");
    txtVertAdj = Box(this, "txtVertAdj");
    txtRetX = Box(this, "txtRetX");
    txtRetY = Box(this, "txtRetY");
    txtMailX = Box(this, "txtMailX");
    txtMailY = Box(this, "txtMailY");
    auto* fraEnv = group("&Envelope", chkEnv, "chkEnv",
                         {{"&Height:", txtHeight}, {"&Width:", txtWidth}, {"Hor&z Adj:", txtHorzAdj},
                          {"&Vert Adj:", txtVertAdj}},
                         true);
    auto* fraRet = group("&Return Address Position", chkRet, "chkRet", {{"X Pos:", txtRetX}, {"Y Pos:", txtRetY}},
                         false);
    auto* fraMail = group("&Mailing Address Position", chkMail, "chkMail",
                          {{"X Pos:", txtMailX}, {"Y Pos:", txtMailY}}, false);
    // The mailing position's Auto values depend on the envelope's width and height, so any change
    // in these boxes recomputes them before the redraw.
    for (QLineEdit* box : {txtHeight, txtWidth, txtHorzAdj, txtVertAdj})
        connect(box, &QLineEdit::textChanged, this, [this] {
            ApplyMailAuto();
            DrawPreview();
        });
    for (QLineEdit* box : {txtRetX, txtRetY, txtMailX, txtMailY})
        connect(box, &QLineEdit::textChanged, this, [this] { DrawPreview(); });
    auto* detailsLayout = new QGridLayout(fraDetails);
    detailsLayout->addWidget(fraPrinter, 0, 0, 1, 3);
    detailsLayout->addWidget(fraEnv, 1, 0);
    detailsLayout->addWidget(fraRet, 1, 1);
    detailsLayout->addWidget(fraMail, 1, 2);

    // The read-only copy for a printer not installed here.
    fraLocked = new QGroupBox("Definition Details - LOCKED", this);
    fraLocked->setObjectName("fraLocked");
    auto* lockedGrid = new QGridLayout(fraLocked);
    lblLockPrinter = new QLabel(fraLocked);
    lblLockPrinter->setObjectName("lblLockPrinter");
    lblLockSize = new QLabel(fraLocked);
    lblLockSize->setObjectName("lblLockSize");
    lblLockSource = new QLabel(fraLocked);
    lblLockSource->setObjectName("lblLockSource");
    lblLockOrientation = new QLabel(fraLocked);
    lblLockOrientation->setObjectName("lblLockOrientation");
    lockedGrid->addWidget(new QLabel("Printer:", fraLocked), 0, 0);
    lockedGrid->addWidget(lblLockPrinter, 0, 1, 1, 3);
    lockedGrid->addWidget(new QLabel("Paper Size:", fraLocked), 1, 0);
    lockedGrid->addWidget(lblLockSize, 1, 1, 1, 3);
    lockedGrid->addWidget(new QLabel("Paper Source:", fraLocked), 2, 0);
    lockedGrid->addWidget(lblLockSource, 2, 1, 1, 3);
    lockedGrid->addWidget(new QLabel("Orientation:", fraLocked), 3, 0);
    lockedGrid->addWidget(lblLockOrientation, 3, 1);
    const char* lockedCaptions[8] = {"Height:", "Width:",     "Horz Adj:",  "Vert Adj:",
                                     "Return X:", "Return Y:", "Mailing X:", "Mailing Y:"};
    for (int i = 0; i < 8; ++i) {
        txtLock[i] = new QLineEdit(fraLocked);
        txtLock[i]->setObjectName(QString("txtLock%1").arg(i));
        txtLock[i]->setReadOnly(true);
        // Each four values take a caption row and a box row: values 0 to 3 fill rows 4 and 5,
        // values 4 to 7 fill rows 6 and 7, in column i mod 4.
        lockedGrid->addWidget(new QLabel(lockedCaptions[i], fraLocked), 4 + i / 4 * 2, i % 4);
        lockedGrid->addWidget(txtLock[i], 5 + i / 4 * 2, i % 4);
    }
    const char* autoCaptions[3] = {"Envelope: Auto", "Return Address: Auto", "Mailing Address: Auto"};
    for (int i = 0; i < 3; ++i) {
        chkLock[i] = new QCheckBox(autoCaptions[i], fraLocked);
        chkLock[i]->setObjectName(QString("chkLock%1").arg(i));
        chkLock[i]->setEnabled(false);
        lockedGrid->addWidget(chkLock[i], 8, i);
    }
    cmdLockRemovePrefs = DialogButton(fraLocked, "cmdLockRemovePrefs", "Remove Pre&fs");
    cmdLockRemovePrefs->setEnabled(false);
    lockedGrid->addWidget(cmdLockRemovePrefs, 8, 3);

    fraOverride = new QWidget(this);
    fraOverride->setObjectName("fraOverride");
    auto* overrideText = new QLabel("This envelope definition is for a printer you do not have installed. If you "
                                    "edit it, any printer-specific settings will be lost.",
                                    fraOverride);
    overrideText->setObjectName("lblOverride");
    overrideText->setWordWrap(true);
    cmdOverride = DialogButton(fraOverride, "cmdOverride", "Override Lock and\nEdit Envelope Definition");
    connect(cmdOverride, &QPushButton::clicked, this, &frmDefine::Override);
    auto* overrideLayout = new QVBoxLayout(fraOverride);
    overrideLayout->addWidget(overrideText);
    overrideLayout->addWidget(cmdOverride);
    overrideLayout->addStretch();

    picSample = new DefinitionPreview(this);

    auto* help = DialogButton(this, "cmdHelp", "Help - F1");
    const auto showHelp = [this] { m_services.ShowHelpTopic(kDefineHelpTopic); };
    connect(help, &QPushButton::clicked, this, showHelp);
    // F1 anywhere in the dialog opens the same help topic as the button.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);
    cmdTest = DialogButton(this, "cmdTest", "Print &Test Envelope",
                     "Print the envelope outline, sample addresses and a ruler with the values shown");
    connect(cmdTest, &QPushButton::clicked, this, &frmDefine::PrintTest);

    auto* top = new QHBoxLayout;
    top->addWidget(fraList, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(fraNoDefs);
    right->addWidget(fraDetails);
    right->addWidget(fraLocked);
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(picSample, 1);
    previewRow->addWidget(fraOverride);
    right->addLayout(previewRow);
    top->addLayout(right, 3);
    QHBoxLayout* buttons = OkCancelRow(this, "OK", "Save changes to envelope definitions",
                                           "Cancel changes to envelope definitions");
    buttons->insertWidget(0, help);
    buttons->insertWidget(1, cmdTest);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

bool frmDefine::Open() {
    const QString path = m_files.LocalDefinitionsFile();
    // Without the lock nothing is filled and Open returns false, so the dialog is never shown.
    const platform::OpenResult locked = m_lock.AcquireDefinitionsLock(path);
    if (locked == platform::OpenResult::SharingViolation) {
        if (m_services.messages)
            m_services.messages->Show({"Only one user at a time may access the Envelope Definitions screen.\r\n\r\n"
                                       "Please try again when the other user has finished.",
                                       "Multi-User Conflict", MsgButtons::Ok, MsgIcon::Exclamation, 1,
                                       kDefineHelpTopic});
        return false;
    }
    if (locked != platform::OpenResult::Opened) {
        if (m_services.messages)
            m_services.messages->Show({CannotWriteDefinitionsText(path, m_lock.FailureReason()),
                                       "Cannot Write Envelope Definitions", MsgButtons::Ok,
                                       MsgIcon::Exclamation, 1, help::kFileLocations});
        return false;
    }
    // Printers are filled before any definition is selected, because LoadDefinition looks up each
    // definition's printer in cboPrinters.
    FillPrinters();
    FillDefinitions();
    UpdateListButtons();
    SelectLabel(ActiveDefName);
    // The caller's loaded callback runs once the screen is filled.
    if (loaded) loaded();
    return true;
}

void frmDefine::FillPrinters() {
    if (m_services.printers) m_queues = m_services.printers->Queues();
    QStringList names;
    for (const platform::PrintQueue& queue : m_queues.queues) names << ShortPrinterName(queue.name);
    names.sort(Qt::CaseInsensitive);
    const QSignalBlocker block(cboPrinters);
    cboPrinters->clear();
    // The two fixed choices are always rows 0 and 1, followed by the queues' short names in sorted
    // order; RealPrinterChosen depends on that order.
    cboPrinters->addItem(kDefaultPrinterChoice);
    cboPrinters->addItem(kAskPrinterChoice);
    cboPrinters->addItems(names);
    FitComboToEntries(cboPrinters);
    // Signals are still blocked, so no printer is chosen until a definition loads.
    cboPrinters->setCurrentIndex(-1);
}

void frmDefine::FillDefinitions() {
    // Blocked so that filling the list neither selects nor loads anything.
    const QSignalBlocker block(lstDefs);
    lstDefs->clear();
    for (int n = 1; n <= m_defs.Count(); ++n) {
        const EnvelopeDefinition& d = m_defs.Entry(n);
        // Deleted entries keep their place in the list of definitions but get no row, so the entry
        // numbers of the other rows stay valid.
        if (d.IsDeleted()) continue;
        auto* item = new QListWidgetItem(d.Name.trimmed());
        item->setData(Qt::UserRole, n);
        lstDefs->addItem(item);
    }
}

void frmDefine::UpdateListButtons() {
    const bool any = lstDefs->count() > 0;
    // Add, button 0, always stays enabled; Rename and Delete need a row.
    for (int i = 1; i < 3; ++i) {
        cmdList[i]->setEnabled(any);
        mnuEditEntries[i]->setEnabled(any);
    }
    cmdAutoCreate->setEnabled(!any);
    fraNoDefs->setVisible(!any);
    // With no rows, every details panel and the preview are hidden, leaving only the empty-list
    // note.
    if (!any) {
        fraDetails->hide();
        fraLocked->hide();
        fraOverride->hide();
        picSample->Hide();
    }
    cmdTest->setEnabled(any);
}

void frmDefine::SelectLabel(const QString& label) {
    const QString wanted = label.trimmed();
    // A label found nowhere falls back to the first row in sorted order; an empty list selects
    // nothing.
    QListWidgetItem* chosen = lstDefs->count() > 0 ? lstDefs->item(0) : nullptr;
    for (int row = 0; row < lstDefs->count(); ++row) {
        // Labels compare as the name plus " on " plus the printer, so two definitions with one
        // name on different printers are told apart.
        if (m_defs.Label(lstDefs->item(row)->data(Qt::UserRole).toInt()) == wanted) {
            chosen = lstDefs->item(row);
            break;
        }
    }
    if (chosen) {
        // Making the already current item current emits no change signal, so the definition is
        // loaded directly.
        if (chosen == lstDefs->currentItem())
            DefinitionSelected();
        else
            lstDefs->setCurrentItem(chosen);
    }
}

// The current item is the definition shown: a mouse press makes an item
// current before it selects it, so its selection would lag behind.
QListWidgetItem* frmDefine::ShownItem() const { return lstDefs->currentItem(); }

void frmDefine::DefinitionSelected() {
    // The preview is held off while the old definition is stored and the new one loaded, then
    // drawn once at the end.
    m_noPreview = true;
    // This stores into the entry shown so far, because m_current still names it here.
    StoreControls();
    QListWidgetItem* item = ShownItem();
    m_current = 0;
    if (item) {
        m_current = item->data(Qt::UserRole).toInt();
        LoadDefinition(m_current);
    }
    m_noPreview = false;
    DrawPreview();
}

void frmDefine::LoadDefinition(int entry) {
    const EnvelopeDefinition d = m_defs.Entry(entry);
    // Printer names compare without regard to case. A printer not installed here shows the
    // definition read-only, and m_current 0 keeps StoreControls from writing the controls into it.
    const int printer = cboPrinters->findText(ShortPrinterName(d.Printer.trimmed()), Qt::MatchFixedString);
    if (printer < 0) {
        ShowLocked(d);
        m_current = 0;
        return;
    }
    ShowEditable(true);
    // While loading, PrinterChosen keeps the orientation and rebuilds the size and source lists
    // with nothing selected, so that the definition's own numbers can be selected next.
    m_loading = true;
    // Choosing the index that is already current emits nothing, so PrinterChosen is called
    // directly to rebuild the lists.
    if (cboPrinters->currentIndex() == printer)
        PrinterChosen();
    else
        cboPrinters->setCurrentIndex(printer);
    // A number missing from a list leaves that list with no selection.
    SelectNumber(cboSize, d.PaperSize);
    SelectNumber(cboSource, d.PaperSource);
    (d.Orientation == 2 ? optLandscape : optPortrait)->setChecked(true);
    picOrientation->setText(d.Orientation == 2 ? "\u25ad" : "\u25af");
    const std::pair<QLineEdit*, float> values[] = {{txtHeight, d.EnvHeight}, {txtWidth, d.EnvWidth},
                                                   {txtHorzAdj, d.HorzAdj},  {txtVertAdj, d.VertAdj},
                                                   {txtRetX, d.RetX},        {txtRetY, d.RetY},
                                                   {txtMailX, d.MailX},      {txtMailY, d.MailY}};
    for (const auto& [box, value] : values) {
        const QSignalBlocker block(box);
        // Each box's signals are blocked, so setting a value neither recomputes Auto values nor
        // redraws; a value that is not finite shows as 0.
        m_numbers[box]->SetSingle(std::isfinite(value) ? value : 0);
    }
    chkEnv->setChecked(!d.EnvCustom);
    chkRet->setChecked(!d.RetCustom);
    chkMail->setChecked(!d.MailCustom);
    // Auto values are applied over the stored ones, so an Auto group shows values computed from
    // the paper now chosen. The envelope goes first because the mailing position uses its width
    // and height.
    for (QCheckBox* box : {chkEnv, chkRet, chkMail}) AutoChecked(box);
    m_loading = false;
}

void frmDefine::ShowEditable(bool editable) {
    fraDetails->setVisible(editable);
    fraLocked->setVisible(!editable);
    fraOverride->setVisible(!editable);
    picSample->setVisible(editable);
}

void frmDefine::ShowLocked(const EnvelopeDefinition& d) {
    ShowEditable(false);
    lblLockPrinter->setText(d.Printer.trimmed());
    lblLockSize->setText(d.PaperSizeText.trimmed());
    lblLockSource->setText(d.PaperSourceText.trimmed());
    lblLockOrientation->setText(d.Orientation == 2 ? "Landscape" : "Portrait");
    const float values[8] = {d.EnvHeight, d.EnvWidth, d.HorzAdj, d.VertAdj, d.RetX, d.RetY, d.MailX, d.MailY};
    const bool custom[3] = {d.EnvCustom, d.RetCustom, d.MailCustom};
    for (int i = 0; i < 8; ++i) {
        txtLock[i]->setText(platform::RealToText(std::isfinite(values[i]) ? values[i] : 0));
        // Values 0 to 3 belong to the envelope, 4 and 5 to the return address, and 6 and 7 to the
        // mailing address; a value under Auto gets the button-face background.
        SetBackground(txtLock[i], !custom[i < 4 ? 0 : i < 6 ? 1 : 2]);
    }
    for (int i = 0; i < 3; ++i) chkLock[i]->setChecked(!custom[i]);
    cmdLockRemovePrefs->setVisible(PrinterPrefs(m_files).PrinterPrefsExist(d.Printer.trimmed()));
}

bool frmDefine::RealPrinterChosen() const { return cboPrinters->currentIndex() > 1; }

QString frmDefine::ChosenQueue() const {
    if (cboPrinters->currentIndex() < 0) return {};
    // Both fixed choices take their details from the queue that DefaultOrFirstQueue names.
    if (!RealPrinterChosen()) return DefaultOrFirstQueue(m_queues);
    const platform::PrintQueue* found = QueueByShortName(m_queues, cboPrinters->currentText());
    return found ? found->name : QString();
}

const platform::PrintQueueDetails& frmDefine::QueueDetails(const QString& queue) {
    // Details are fetched once per queue name for the dialog's life, failures included, so a
    // queue's error is shown again each time that printer is chosen.
    auto found = m_details.find(queue);
    if (found == m_details.end()) {
        platform::PrintQueueDetails details;
        if (m_services.printers && !queue.isEmpty()) details = m_services.printers->Details(queue);
        found = m_details.emplace(queue, std::move(details)).first;
    }
    return found->second;
}

int frmDefine::SelectedNumber(const QComboBox* box) const {
    // -1 when nothing is selected.
    return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
}

bool frmDefine::SelectNumber(QComboBox* box, int number) {
    const int index = box->findData(number);
    const QSignalBlocker block(box);
    // A number that is not in the list sets index -1, which clears the selection; signals are
    // blocked, so no handler runs.
    box->setCurrentIndex(index);
    return index >= 0;
}

void frmDefine::PrinterChosen() {
    if (cboPrinters->currentIndex() < 0) {
        // An empty choice falls to the first fixed choice; that change emits the signal and runs
        // this method again.
        if (cboPrinters->count() > 0) cboPrinters->setCurrentIndex(0);
        return;
    }
    // Auto-fill is held off while the lists are rebuilt and reselected.
    m_noAutoFill = true;
    const QString queue = ChosenQueue();
    const platform::PrintQueueDetails& details = QueueDetails(queue);
    if (RealPrinterChosen() && !details.error.isEmpty() && m_services.messages)
        m_services.messages->Show({"Error Number: 482\r\n\r\n" + details.error, kErrorTitle, MsgButtons::Ok,
                                   MsgIcon::Error});
    const PrinterPrefs prefs(m_files);
    cmdPrefs->setEnabled(RealPrinterChosen());
    cmdRemovePrefs->setVisible(RealPrinterChosen() && prefs.PrinterPrefsExist(cboPrinters->currentText()));
    // A new definition has neither orientation checked, so outside a load it defaults to portrait.
    if (!m_loading && !optPortrait->isChecked() && !optLandscape->isChecked()) optPortrait->setChecked(true);

    // The paper and source chosen before stay when the new printer has them;
    // otherwise the printer's own are taken, and the envelope follows them.
    const int size = SelectedNumber(cboSize);
    RebuildSizeList();
    if (!m_loading) {
        // Example: with [020] chosen, a new printer that also lists 20 keeps it. A printer that
        // does not gets its own default paper, and SizeChosen, with auto-fill on, gives an Auto
        // envelope that paper's size.
        if (cboSize->findData(size) >= 0) {
            SelectNumber(cboSize, size);
        } else {
            m_noAutoFill = false;
            SizeChosen();
            m_noAutoFill = true;
        }
    }
    const int source = SelectedNumber(cboSource);
    RebuildSourceList();
    // The source is kept the same way, but a missing source just leaves the printer's default,
    // with no auto-fill.
    if (!m_loading && cboSource->findData(source) >= 0) SelectNumber(cboSource, source);
    m_noAutoFill = false;
    DrawPreview();
}

void frmDefine::RebuildSizeList() {
    const QSignalBlocker block(cboSize);
    cboSize->clear();
    cboSize->setEnabled(true);
    lblSize->setEnabled(true);
    SetBackground(cboSize, false);
    const QueueMedia media(QueueDetails(ChosenQueue()));
    // Only a real printer can have an empty size list; the list is then disabled with nothing
    // selected.
    if (RealPrinterChosen()) {
        const auto entries = QueuePaperEntries(media);
        if (entries.empty()) {
            cboSize->setEnabled(false);
            lblSize->setEnabled(false);
            SetBackground(cboSize, true);
            return;
        }
        Fill(cboSize, entries);
    } else {
        Fill(cboSize, FixedPaperEntries());
    }
    cboSize->setCurrentIndex(-1);
    // During a load, LoadDefinition selects the stored number instead.
    if (m_loading) return;
    // Otherwise the queue's default paper is selected, or else the first entry.
    SelectNumber(cboSize, media.defaultSize);
    if (cboSize->currentIndex() < 0) cboSize->setCurrentIndex(0);
}

void frmDefine::RebuildSourceList() {
    const QSignalBlocker block(cboSource);
    cboSource->clear();
    cboSource->setEnabled(true);
    lblSource->setEnabled(true);
    SetBackground(cboSource, false);
    const QueueMedia media(QueueDetails(ChosenQueue()));
    if (RealPrinterChosen()) {
        Fill(cboSource, QueueSourceEntries(media));
        if (media.sources.empty()) {
            cboSource->setEnabled(false);
            lblSource->setEnabled(false);
            SetBackground(cboSource, true);
        }
    } else {
        Fill(cboSource, FixedSourceEntries());
    }
    cboSource->setCurrentIndex(-1);
    if (m_loading) return;
    SelectNumber(cboSource, RealPrinterChosen() ? media.defaultSource : 0);
    if (cboSource->currentIndex() < 0) cboSource->setCurrentIndex(0);
}

void frmDefine::SizeChosen() {
    // PrinterChosen sets m_noAutoFill while it rebuilds, so only a user's choice or
    // PrinterChosen's own call refits an Auto envelope.
    if (!m_noAutoFill) ApplyEnvelopeAuto();
    DrawPreview();
}

void frmDefine::OrientationChosen() {
    picOrientation->setText(optLandscape->isChecked() ? "\u25ad" : "\u25af");
    if (!m_noAutoFill) ApplyEnvelopeAuto();
    DrawPreview();
}

std::optional<frmDefine::QueuePaper> frmDefine::ChosenPaper() {
    if (!RealPrinterChosen()) return std::nullopt;
    const platform::PrintQueueDetails& details = QueueDetails(ChosenQueue());
    const QueueMedia media(details);
    const int number = SelectedNumber(cboSize);
    // With nothing selected, the queue's default paper is used.
    const platform::PaperSize* paper = media.Size(number >= 0 ? number : media.defaultSize);
    if (!paper) return std::nullopt;
    // Landscape counts only when the queue reports that it can choose the orientation; otherwise
    // the page stays portrait.
    return QueuePaper{*paper, optLandscape->isChecked() && details.choosesOrientation};
}

QSizeF frmDefine::PaperInches() {
    if (cboPrinters->currentIndex() < 0) return {0, 0};
    // Fixed choices have no queue paper; FixedPaperInches gives the size for the selected number.
    if (!RealPrinterChosen()) return FixedPaperInches(SelectedNumber(cboSize), optLandscape->isChecked());
    const std::optional<QueuePaper> chosen = ChosenPaper();
    if (!chosen) return {0, 0};
    const QSize twips =
        platform::PageSize(chosen->paper, chosen->landscape ? platform::Orientation::Landscape
                                                            : platform::Orientation::Portrait);
    return QSizeF(twips) / twips::kPerInch;
}

QMarginsF frmDefine::PaperMargins() {
    const std::optional<QueuePaper> chosen = ChosenPaper();
    // Fixed choices have no margins, so no dashed printable-area line is drawn for them.
    return chosen ? PrintableMargins(chosen->paper, chosen->landscape) : QMarginsF();
}

double frmDefine::Number(QLineEdit* box) const { return m_numbers.at(box)->Value(); }

// Every value written is first rounded to thousandths.
void frmDefine::SetNumber(QLineEdit* box, double value) { m_numbers.at(box)->SetValue(RoundThousandths(value)); }

void frmDefine::ApplyEnvelopeAuto() {
    if (!chkEnv->isChecked()) return;
    SetNumber(txtHorzAdj, 0);
    SetNumber(txtVertAdj, 0);
    // With no paper selected, the envelope gets 0 by 0.
    const QSizeF paper = cboSize->currentIndex() < 0 ? QSizeF(0, 0) : PaperInches();
    SetNumber(txtHeight, paper.height());
    SetNumber(txtWidth, paper.width());
    ApplyMailAuto();
}

void frmDefine::ApplyReturnAuto() {
    if (!chkRet->isChecked()) return;
    SetNumber(txtRetX, kAutoReturnPosition.x);
    SetNumber(txtRetY, kAutoReturnPosition.y);
}

void frmDefine::ApplyMailAuto() {
    if (!chkMail->isChecked()) return;
    // This is computed from the boxes as they stand, which ApplyEnvelopeAuto may have just set.
    const AddressPosition at = AutoMailingPosition(Number(txtWidth), Number(txtHeight));
    SetNumber(txtMailX, at.x);
    SetNumber(txtMailY, at.y);
}

void frmDefine::AutoChecked(QCheckBox* box) {
    const bool on = box->isChecked();
    std::vector<QLineEdit*> boxes;
    if (box == chkEnv) boxes = {txtHeight, txtWidth, txtHorzAdj, txtVertAdj};
    if (box == chkRet) boxes = {txtRetX, txtRetY};
    if (box == chkMail) boxes = {txtMailX, txtMailY};
    for (QLineEdit* edit : boxes) {
        // Boxes under Auto are disabled and take the button-face colour. Turning Auto on applies
        // its values at once; turning it off keeps the values shown.
        edit->setEnabled(!on);
        SetBackground(edit, on);
    }
    if (box == chkEnv) ApplyEnvelopeAuto();
    if (box == chkRet) ApplyReturnAuto();
    if (box == chkMail) ApplyMailAuto();
}

void frmDefine::LeaveSizeBox(QLineEdit* box, bool height) {
    const QSizeF paper = PaperInches();
    // Runs on focus out and before storing, so the stored size is always what LeftEnvelopeSize
    // returns for the typed value and the paper's matching side.
    SetNumber(box, LeftEnvelopeSize(Number(box), height ? paper.height() : paper.width()));
}

void frmDefine::StoreControls() {
    // Nothing is stored when no definition is shown, or when the shown one is locked.
    if (m_current == 0) return;
    LeaveSizeBox(txtHeight, true);
    LeaveSizeBox(txtWidth, false);
    EnvelopeDefinition& d = m_defs.Entry(m_current);
    // For a fixed choice, the bracketed choice text is stored as the printer.
    d.Printer = cboPrinters->currentText();
    // With no size or source selected, the entry keeps its earlier number and text.
    if (cboSize->currentIndex() >= 0) {
        d.PaperSize = qint16(cboSize->currentData().toInt());
        d.PaperSizeText = cboSize->currentText();
    }
    if (cboSource->currentIndex() >= 0) {
        d.PaperSource = qint16(cboSource->currentData().toInt());
        d.PaperSourceText = cboSource->currentText();
    }
    // 2 means landscape and 1 portrait, as LoadDefinition reads them.
    d.Orientation = optLandscape->isChecked() ? 2 : 1;
    d.EnvHeight = float(Number(txtHeight));
    d.EnvWidth = float(Number(txtWidth));
    d.HorzAdj = float(Number(txtHorzAdj));
    d.VertAdj = float(Number(txtVertAdj));
    d.EnvCustom = !chkEnv->isChecked();
    d.RetX = float(Number(txtRetX));
    d.RetY = float(Number(txtRetY));
    d.RetCustom = !chkRet->isChecked();
    d.MailX = float(Number(txtMailX));
    d.MailY = float(Number(txtMailY));
    d.MailCustom = !chkMail->isChecked();
}

// Built from the boxes, so the sample shows unsaved edits.
DefinitionSample frmDefine::Sample() {
    DefinitionSample s;
    s.paper = PaperInches();
    s.height = Number(txtHeight);
    s.width = Number(txtWidth);
    s.horzAdj = Number(txtHorzAdj);
    s.vertAdj = Number(txtVertAdj);
    s.returnAt = {Number(txtRetX), Number(txtRetY)};
    s.mailAt = {Number(txtMailX), Number(txtMailY)};
    s.unprintable = PaperMargins();
    return s;
}

void frmDefine::DrawPreview() {
    if (m_noPreview || m_loading) return;
    // There is nothing to draw with no rows or with a locked definition.
    if (lstDefs->count() == 0 || m_current == 0) {
        picSample->Hide();
        return;
    }
    picSample->Show(Sample());
}

bool frmDefine::Ask(const QString& text, const QString& title, int defaultButton) {
    m_services.CloseHelpWindows();
    // Without a message service the answer counts as No.
    return m_services.messages &&
           m_services.messages->Show({text, title, MsgButtons::YesNo, MsgIcon::Question, defaultButton}) ==
               MsgAnswer::Yes;
}

void frmDefine::Add() {
    // The shown definition is stored before the dialog opens, because the copy below takes its
    // values.
    StoreControls();
    QListWidgetItem* selected = ShownItem();
    m_services.CloseHelpWindows();
    frmDefineAdd dialog(this);
    dialog.Title = "Add New Envelope Definition";
    dialog.Prompt = "Enter a name for this new envelope definition:";
    dialog.PassVal = selected ? m_defs.Entry(selected->data(Qt::UserRole).toInt()).Name.trimmed()
                              : QString("Custom Envelope");
    dialog.exec();
    // An empty name is taken as a cancel.
    if (dialog.PassVal.isEmpty()) return;
    EnvelopeDefinition added;
    // The new definition copies every setting of the shown one; with nothing shown it starts with
    // empty fields and zero sizes.
    if (selected) added = m_defs.Entry(selected->data(Qt::UserRole).toInt());
    added.Name = dialog.PassVal;
    const int entry = m_defs.Append(added);
    auto* item = new QListWidgetItem(added.Name);
    item->setData(Qt::UserRole, entry);
    {
        // Added without signals, so that making the row current below is what loads it.
        const QSignalBlocker block(lstDefs);
        lstDefs->addItem(item);
    }
    UpdateListButtons();
    m_current = 0; // stored above already
    lstDefs->setCurrentItem(item);
    // A new definition that opened for editing with a zero height or width gets the paper's size
    // once, as if Auto were on, and then its own Auto state back.
    if (m_current != 0 && (Number(txtHeight) == 0 || Number(txtWidth) == 0)) {
        const bool wasAuto = chkEnv->isChecked();
        chkEnv->setChecked(true);
        ApplyEnvelopeAuto();
        chkEnv->setChecked(wasAuto);
        AutoChecked(chkEnv);
    }
    cboPrinters->setFocus();
}

void frmDefine::Rename() {
    QListWidgetItem* item = ShownItem();
    if (!item) {
        m_services.Beep();
        return;
    }
    StoreControls();
    const int entry = item->data(Qt::UserRole).toInt();
    m_services.CloseHelpWindows();
    frmDefineAdd dialog(this);
    dialog.Title = "Rename Envelope Definition";
    dialog.Prompt = "Enter new name for this envelope definition:";
    dialog.PassVal = m_defs.Entry(entry).Name.trimmed();
    dialog.exec();
    if (dialog.PassVal.isEmpty()) return;
    m_defs.Entry(entry).Name = dialog.PassVal;
    // The row is replaced rather than renamed, so the sorted list places it by its new name.
    QListWidgetItem* renamed = new QListWidgetItem(dialog.PassVal);
    renamed->setData(Qt::UserRole, entry);
    {
        const QSignalBlocker block(lstDefs);
        delete item;
        lstDefs->addItem(renamed);
    }
    m_current = 0;
    lstDefs->setCurrentItem(renamed);
    // If making the row current emitted no change, the definition is loaded here.
    if (lstDefs->currentItem() == renamed && m_current == 0) DefinitionSelected();
}

void frmDefine::Delete() {
    QListWidgetItem* item = ShownItem();
    if (!item) {
        m_services.Beep();
        return;
    }
    const int entry = item->data(Qt::UserRole).toInt();
    if (!Ask("Delete envelope definition named '" + m_defs.Entry(entry).Name.trimmed() + "'?", "Confirm Delete",
             2))
        return;
    // The entry is only marked, so the entry numbers held by the other rows stay valid;
    // FileContents leaves it out.
    m_defs.Entry(entry).MarkDeleted();
    const int row = lstDefs->row(item);
    // Set to 0 so the following selection change does not store the controls into the deleted
    // entry.
    m_current = 0;
    {
        const QSignalBlocker block(lstDefs);
        delete item;
    }
    UpdateListButtons();
    if (lstDefs->count() > 0) {
        // The next row takes the deleted row's place, or the last row when the deleted row was
        // last: deleting row 2 of 3 selects row 1.
        lstDefs->setCurrentRow(std::min(row, lstDefs->count() - 1));
        if (m_current == 0) DefinitionSelected();
    }
}

void frmDefine::AutoCreate() {
    // Each standard definition is appended and made current, so each one is loaded and then stored
    // back as the next is selected.
    for (const EnvelopeDefinition& definition : StandardDefinitions()) {
        auto* item = new QListWidgetItem(definition.Name);
        item->setData(Qt::UserRole, m_defs.Append(definition));
        lstDefs->addItem(item);
        // The buttons are updated before each selection, so the empty-list note is gone by the
        // time the first definition shows.
        UpdateListButtons();
        lstDefs->setCurrentItem(item);
    }
    // The first row in sorted order ends up shown.
    lstDefs->setCurrentRow(0);
    UpdateListButtons();
    lstDefs->setFocus();
}

void frmDefine::Override() {
    QListWidgetItem* item = ShownItem();
    if (!item) return;
    m_current = item->data(Qt::UserRole).toInt();
    EnvelopeDefinition& d = m_defs.Entry(m_current);
    // The default-printer choice is always in cboPrinters, so LoadDefinition opens this definition
    // for editing. All three groups become Custom, so the stored numbers are kept rather than
    // recomputed.
    d.Printer = kDefaultPrinterChoice;
    d.EnvCustom = d.RetCustom = d.MailCustom = true;
    LoadDefinition(m_current);
    // LoadDefinition drew nothing while loading, so the preview is drawn here.
    DrawPreview();
    cboPrinters->setFocus();
}

void frmDefine::EditPrefs() {
    // The dialog is disabled while the preferences editor runs, then brought back to the front
    // afterwards.
    setEnabled(false);
    m_services.CloseHelpWindows();
    const bool exists = EditPrinterPrefs(m_services, PrinterPrefs(m_files), cboPrinters->currentText(), this);
    // The button shows only when preferences exist after editing.
    cmdRemovePrefs->setVisible(exists);
    setEnabled(true);
    activateWindow();
    raise();
}

void frmDefine::RemovePrefs() {
    m_services.CloseHelpWindows();
    const PrinterPrefs prefs(m_files);
    RemovePrinterPrefs(m_services, prefs, cboPrinters->currentText());
    cmdRemovePrefs->setVisible(prefs.PrinterPrefsExist(cboPrinters->currentText()));
}

EnvelopeDefinition frmDefine::DefinitionOnScreen() {
    StoreControls();
    // With no editable definition shown, an empty definition is returned.
    return m_current ? m_defs.Entry(m_current) : EnvelopeDefinition{};
}

void frmDefine::PrintTest() {
    if (m_current == 0) {
        m_services.Beep();
        return;
    }
    PrintRequest request;
    request.title = kTestEnvelopeJobTitle;
    // The job uses the definition as the screen shows it, stored first.
    request.definition = DefinitionOnScreen();
    const DefinitionSample sample = Sample();
    // The sample is copied into the closure, so the page shows the values at the time of the
    // click; it is drawn at the device's resolution, with the ruler.
    request.drawPage = [sample](QPainter& painter, const QPagedPaintDevice& device) {
        DrawDefinitionSample(painter, sample, device.logicalDpiX(), device.logicalDpiY(), true);
    };
    m_services.CloseHelpWindows();
    PrintEnvelopes(m_services, PrinterPrefs(m_files), request, this);
}

bool frmDefine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstDefs && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Insert, F2 and Delete map to Add, Rename and Delete.
        const int index = key->key() == Qt::Key_Insert ? 0 : key->key() == Qt::Key_F2 ? 1 : key->key() == Qt::Key_Delete ? 2 : -1;
        if (index >= 0 && (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            if (cmdList[index]->isEnabled()) cmdList[index]->click();
            // The key is consumed even when its button is disabled.
            return true;
        }
    }
    // Leaving a size box passes its value through LeaveSizeBox; the event still goes on to the
    // box.
    if (event->type() == QEvent::FocusOut && (watched == txtHeight || watched == txtWidth))
        LeaveSizeBox(static_cast<QLineEdit*>(watched), watched == txtHeight);
    return QDialog::eventFilter(watched, event);
}

void frmDefine::Finish(bool saved) {
    // Marks the dialog finished, so closeEvent does not finish it again after accept or reject.
    m_finished = true;
    const QString path = m_files.LocalDefinitionsFile();
    if (saved) {
        bool any = false;
        for (int n = 1; n <= m_defs.Count(); ++n) any = any || !m_defs.Entry(n).IsDeleted();
        bool written;
        if (any) {
            // Saved through the lock, so the new file is locked before it replaces the old one.
            written = m_lock.SaveDefinitions(m_defs, path);
            m_lock.ReleaseDefinitionsLock();
        } else {
            // No definition left: no file, as the reader expects.
            m_lock.ReleaseDefinitionsLock();
            // The lock is the file itself, so it is closed before this save removes the file.
            written = m_defs.SaveDefinitions(path);
        }
        if (!written && m_services.messages)
            m_services.messages->Show({"The envelope definitions could not be saved to " + path + ".",
                                       kErrorTitle, MsgButtons::Ok, MsgIcon::Error});
    } else {
        m_lock.ReleaseDefinitionsLock();
    }
    // Reloaded either way: after Cancel this drops the edits from the shared list, and after OK
    // the deleted entries are gone and the rest are renumbered.
    m_defs.LoadDefinitions(path);
}

void frmDefine::accept() {
    // The controls are stored first, so the last edits are saved.
    StoreControls();
    QListWidgetItem* item = ShownItem();
    // The main window's size list names its entries the same way.
    ActiveDefName = item ? m_defs.Label(item->data(Qt::UserRole).toInt()) : QString();
    Finish(true);
    QDialog::accept();
}

void frmDefine::reject() {
    // Cancel returns no label.
    ActiveDefName.clear();
    Finish(false);
    QDialog::reject();
}

void frmDefine::closeEvent(QCloseEvent* event) {
    // The close box drops the changes and keeps the label given on entry.
    if (!m_finished) Finish(false);
    event->accept();
    // done is used rather than reject, so ActiveDefName keeps the label it had on entry.
    QDialog::done(QDialog::Rejected);
}

QString CannotWriteDefinitionsText(const QString& path, const QString& reason) {
    return "Tolvane cannot write the envelope definitions file:\r\n\r\n" + path +
           "\r\n\r\nReason: " + reason +
           "\r\n\r\nChoose a database folder you may write to in Options, Setup File Locations, "
           "or ask for write access to this one.";
}

QString DefineEnvelopes(const platform::Services& services, const DataFiles& files,
                        EnvelopeDefinitions& definitions, const QString& label, std::function<void()> loaded,
                        QWidget* parent) {
    frmDefine screen(services, files, definitions, parent);
    screen.ActiveDefName = label;
    screen.loaded = std::move(loaded);
    // The loaded callback runs even when the screen cannot open, and the result is then empty.
    if (!screen.Open()) {
        if (screen.loaded) screen.loaded();
        return {};
    }
    screen.exec();
    // After OK this is the shown definition's label, after Cancel it is empty, and after the close
    // box it is the label given on entry.
    return screen.ActiveDefName;
}
