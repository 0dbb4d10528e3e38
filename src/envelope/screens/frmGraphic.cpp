/*
 * Edits a logo's settings: its file, one of four positions, one of three sizing rules, where the
 * tagline goes and a transparency, with a scaled preview of the picture. The constructor shows the
 * stored LogoSettings; changes stay in the widgets and in m_file until OK writes all of them back.
 * Radio toggles run UpdateOptionStates, which enables the inch boxes of the chosen options and
 * limits the tagline choice. File and transparency changes run DrawPreview, which loads the
 * picture through m_picture and drops any file that fails to load.
 */
#include "envelope/screens/frmGraphic.h"

#include "app/DataFiles.h"
#include "envelope/LogoPicture.h"
#include "platform/DriveMap.h"
#include "platform/MessageBoxes.h"
#include "platform/Pictures.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/UserServices.h"
#include "ui/DialogButtons.h"
#include "ui/NumberBox.h"
#include "ui/TextBoxMenu.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QRadioButton* Option(QWidget* parent, const QString& name, const QString& caption) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QLineEdit* InchBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip("inches");
    box->setMaximumWidth(70);
    // Each inch box gets the text-box menu with NoCaseChange set; a NumberBox is attached to it
    // later in the constructor.
    clsTBMenu::Attach(box)->NoCaseChange = true;
    return box;
}

// The clickable " X " that clears the file.
class ClearLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    // Any mouse press on the label runs the callback, if one is set.
    void mousePressEvent(QMouseEvent*) override {
        if (clicked) clicked();
    }
};

} // namespace

frmGraphic::frmGraphic(LogoSettings& logo, const platform::Services& services, const QString& databaseFolder,
                       QWidget* parent)
    : QDialog(parent), m_services(services), m_databaseFolder(databaseFolder), m_logo(logo),
      m_picture(*services.pictures, QSize(PreviewPixels(), PreviewPixels())) {
    setObjectName("frmGraphic");
    setWindowTitle("Logo Setup");
    setModal(true);

    auto* lblFile = new QLabel("Logo File:", this);
    m_path = new QLineEdit(this);
    m_path->setObjectName("txtLogoFile");
    // Read-only, so the path changes only through Browse, the X label or a file that fails to
    // load.
    m_path->setReadOnly(true);
    auto* browse = new QPushButton("&Browse ...", this);
    browse->setObjectName("cmdBrowse");
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &frmGraphic::Browse);
    auto* clear = new ClearLabel(" X ", this);
    clear->setObjectName("lblClear");
    // A click sets an empty file, which clears the path and the preview.
    clear->clicked = [this] { ClearFile(); };

    auto* posFrame = new QGroupBox("Logo &Position Options", this);
    m_pos[0] = Option(posFrame, "optPos0", "Left of Return Address, Top");
    m_pos[1] = Option(posFrame, "optPos1", "Left Margin, Above Return Address");
    m_pos[2] = Option(posFrame, "optPos2", "Left Margin, Below Return Address");
    m_pos[3] = Option(posFrame, "optPos3", "Set Pos =");
    m_setTop = InchBox(posFrame, "txtSetTop");
    m_setLeft = InchBox(posFrame, "txtSetLeft");
    auto* posGrid = new QGridLayout(posFrame);
    for (int i = 0; i < 3; ++i) posGrid->addWidget(m_pos[i], i, 0, 1, 3);
    posGrid->addWidget(m_pos[3], 3, 0);
    posGrid->addWidget(m_setTop, 3, 1);
    posGrid->addWidget(new QLabel("from Top Edge", posFrame), 3, 2);
    posGrid->addWidget(m_setLeft, 4, 1);
    posGrid->addWidget(new QLabel("from Left Edge", posFrame), 4, 2);

    auto* sizeFrame = new QGroupBox("Logo &Size Options", this);
    m_size[0] = Option(sizeFrame, "optSize0", "Autosize Height, Scaled Width");
    m_size[0]->setToolTip(
        "Sets logo height to match return address height (plus tagline if set to be kept with "
        "return address)");
    m_size[1] = Option(sizeFrame, "optSize1", "Set Height =");
    m_size[2] = Option(sizeFrame, "optSize2", "Set Width =");
    m_setHeight = InchBox(sizeFrame, "txtSetHeight");
    m_setWidth = InchBox(sizeFrame, "txtSetWidth");
    auto* sizeGrid = new QGridLayout(sizeFrame);
    sizeGrid->addWidget(m_size[0], 0, 0, 1, 3);
    sizeGrid->addWidget(m_size[1], 1, 0);
    sizeGrid->addWidget(m_setHeight, 1, 1);
    sizeGrid->addWidget(new QLabel(", Scaled Width", sizeFrame), 1, 2);
    sizeGrid->addWidget(m_size[2], 2, 0);
    sizeGrid->addWidget(m_setWidth, 2, 1);
    sizeGrid->addWidget(new QLabel(", Scaled Height", sizeFrame), 2, 2);

    auto* tagFrame = new QGroupBox("&Envelope Tagline Position", this);
    m_tag[0] = Option(tagFrame, "optTag0", "Keep with Return Address");
    m_tag[1] = Option(tagFrame, "optTag1", "Left Margin, Below Logo");
    auto* tagLayout = new QVBoxLayout(tagFrame);
    tagLayout->addWidget(m_tag[0]);
    tagLayout->addWidget(m_tag[1]);

    auto* lblTransparency = new QLabel("Image Transparency (0-99%:)", this);
    m_transparency = new QSpinBox(this);
    m_transparency->setObjectName("txtTransparency");
    m_transparency->setRange(0, 99);
    m_transparency->setToolTip("0 = normal, 99 = nearly invisible");

    m_preview = new QLabel(this);
    m_preview->setObjectName("picLogo");
    m_preview->setMinimumSize(240, 240);
    m_preview->setAlignment(Qt::AlignCenter);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(lblFile);
    fileRow->addWidget(m_path, 1);
    fileRow->addWidget(clear);
    fileRow->addWidget(browse);
    auto* left = new QVBoxLayout;
    left->addWidget(posFrame);
    left->addWidget(sizeFrame);
    left->addWidget(tagFrame);
    auto* transparencyRow = new QHBoxLayout;
    transparencyRow->addWidget(lblTransparency);
    transparencyRow->addWidget(m_transparency);
    transparencyRow->addStretch();
    left->addLayout(transparencyRow);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(m_preview, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(body);
    layout->addLayout(OkCancelRow(this));

    // Show the stored settings.
    m_numbers[0] = NumberBox::Attach(m_setTop, true);
    m_numbers[1] = NumberBox::Attach(m_setLeft, true);
    m_numbers[2] = NumberBox::Attach(m_setHeight, false);
    m_numbers[3] = NumberBox::Attach(m_setWidth, false);
    m_file = logo.file;
    ShowPath();
    // A stored transparency outside 0 to 99 shows as 0.
    m_transparency->setValue(logo.transparency >= 0 && logo.transparency <= 99 ? logo.transparency : 0);
    // A position or size outside its range leaves that group with no choice, and accept refuses
    // until the user picks one.
    if (logo.position >= 0 && logo.position <= 3) m_pos[logo.position]->setChecked(true);
    if (logo.size >= 0 && logo.size <= 2) m_size[logo.size]->setChecked(true);
    // Any tagline value other than 1 shows as Keep with Return Address.
    m_tag[logo.tagline == 1 ? 1 : 0]->setChecked(true);
    m_numbers[0]->SetSingle(logo.setTop);
    m_numbers[1]->SetSingle(logo.setLeft);
    m_numbers[2]->SetSingle(logo.setHeight);
    m_numbers[3]->SetSingle(logo.setWidth);
    // Connected after the stored choices are set, so UpdateOptionStates runs once by hand below
    // instead of on every toggle.
    for (QRadioButton* o : m_pos) connect(o, &QRadioButton::toggled, this, &frmGraphic::UpdateOptionStates);
    for (QRadioButton* o : m_size) connect(o, &QRadioButton::toggled, this, &frmGraphic::UpdateOptionStates);
    UpdateOptionStates();
    // Connected after setValue, so the preview is drawn once, by the call below.
    connect(m_transparency, &QSpinBox::valueChanged, this, &frmGraphic::DrawPreview);
    DrawPreview();
}

void frmGraphic::UpdateOptionStates() {
    // The tagline may go below the logo only with the first or third position. Any other position
    // forces it back to Keep with Return Address.
    const bool tagAllowed = m_pos[0]->isChecked() || m_pos[2]->isChecked();
    m_tag[1]->setEnabled(tagAllowed);
    if (!tagAllowed) m_tag[0]->setChecked(true);
    const auto enable = [this](QLineEdit* box, bool on) {
        box->setEnabled(on);
        QPalette p = box->palette();
        // A disabled box also takes the button colour as its background, so it reads as
        // unavailable.
        p.setColor(QPalette::Base, palette().color(on ? QPalette::Base : QPalette::Button));
        box->setPalette(p);
    };
    enable(m_setTop, m_pos[3]->isChecked());
    enable(m_setLeft, m_pos[3]->isChecked());
    enable(m_setHeight, m_size[1]->isChecked());
    enable(m_setWidth, m_size[2]->isChecked());
}

void frmGraphic::ShowPath() {
    m_path->setToolTip(m_file);
    // The text is elided in the middle to fit the box width less 12 pixels, never less than 40,
    // while the tooltip keeps the full path.
    const int room = std::max(40, m_path->width() - 12);
    m_path->setText(m_path->fontMetrics().elidedText(m_file, Qt::ElideMiddle, room));
}

void frmGraphic::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Re-run on each resize because the room for the elided path depends on the box width.
    ShowPath();
}

void frmGraphic::SetLogoFile(const QString& path) {
    m_file = path;
    ShowPath();
    DrawPreview();
}

void frmGraphic::ClearFile() { SetLogoFile({}); }

void frmGraphic::Browse() {
    const auto& s = m_services;
    s.CloseHelpWindows();
    platform::OpenFileRequest request;
    request.title = "Select Logo Graphic File";
    request.filters = platform::PictureFileFilters("Graphic Files");
    request.defaultName = m_file;
    // The file dialog starts in the logo folder only when there is no current file; otherwise it
    // is given the current file as its default name.
    if (m_file.isEmpty()) request.startFolder = LogoStartFolder();
    // Without a file service, or when the user cancels, nothing is chosen and m_file stays as it
    // was; the path and preview are redrawn either way.
    const auto chosen = s.files ? s.files->OpenFile(request) : std::nullopt;
    if (chosen) m_file = *chosen;
    ShowPath();
    DrawPreview();
}

QString frmGraphic::LogoStartFolder() const {
    const QString logos = DataFilePath(m_databaseFolder, "Logo");
    // The Logo data path goes through the drive map when there is one; if the result is not an
    // existing folder, the user's Pictures folder is used instead.
    const QString local = m_services.drives ? m_services.drives->ToLocalPath(logos) : logos;
    if (!local.isEmpty() && QFileInfo(local).isDir()) return local;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

// 3600 twips is 2.5 inches, so at 96 DPI the preview square is 240 pixels, which matches the
// preview label's minimum size.
int frmGraphic::PreviewPixels() const { return int(twips::ToInches(3600) * logicalDpiX()); }

void frmGraphic::DrawPreview() {
    m_preview->clear();
    m_preview->setToolTip({});
    if (m_file.isEmpty()) return;
    const QImage& picture = m_picture.Get(m_file);
    // A file that does not load is reported and dropped, so OK would store an empty file.
    if (picture.isNull()) {
        platform::Message m;
        m.title = "Not Valid Graphic File";
        m.text = m_file;
        m.icon = platform::MsgIcon::Exclamation;
        m_services.messages->Show(m);
        m_file.clear();
        ShowPath();
        return;
    }
    const int longer = PreviewPixels();
    // The picture is fitted into the square keeping its shape; e.g. at 240 pixels an 800 by 400
    // picture shows as 240 by 120.
    QImage shown = picture.scaled(longer, longer, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A non-zero transparency fades the scaled picture towards the window's base colour by that
    // amount; at 0 the picture is shown unchanged.
    if (const int t = m_transparency->value(); t != 0)
        shown = FadeTowards(std::move(shown), palette().color(QPalette::Base), t);
    m_preview->setPixmap(QPixmap::fromImage(shown));
    // The tooltip gives the size of the picture as m_picture loaded it, not the scaled size.
    const QSize native = m_picture.NativeSize();
    m_preview->setToolTip(
        QString("Native image size: %1 H x %2 W (pixels)").arg(native.height()).arg(native.width()));
}

void frmGraphic::accept() {
    int pos = -1, size = -1;
    for (int i = 0; i < 4; ++i)
        if (m_pos[i]->isChecked()) pos = i;
    for (int i = 0; i < 3; ++i)
        if (m_size[i]->isChecked()) size = i;
    // Position and size each need a choice; the tagline group always has one, set by the
    // constructor.
    if (pos < 0 || size < 0) {
        platform::Message m;
        m.title = "Invalid Selections";
        m.text = "You must make a choice in each section.";
        m.icon = platform::MsgIcon::Exclamation;
        m_services.messages->Show(m);
        return;
    }
    for (NumberBox* n : m_numbers) n->Normalise();
    m_logo.file = m_file;
    m_logo.position = pos;
    // The set-position and set-size numbers are stored whichever option is chosen, so they keep
    // the last values entered.
    m_logo.setTop = float(m_numbers[0]->Value());
    m_logo.setLeft = float(m_numbers[1]->Value());
    m_logo.size = size;
    m_logo.setHeight = float(m_numbers[2]->Value());
    m_logo.setWidth = float(m_numbers[3]->Value());
    // Tagline 0 means Keep with Return Address and 1 means below the logo, the same coding the
    // constructor reads.
    m_logo.tagline = m_tag[0]->isChecked() ? 0 : 1;
    m_logo.transparency = m_transparency->value();
    QDialog::accept();
}
