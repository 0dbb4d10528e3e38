/*
 * Lets the user choose which of a favourite's ten items it applies, as check boxes: eight sit on a
 * painted envelope where those items print, and the last two sit in a row below it. Each box
 * starts checked when the item's skip flag is clear. Each toggle re-colours the envelope captions,
 * so unchecked ones turn grey. OK refuses a choice with every box unchecked; otherwise it writes
 * each skip flag as the inverse of its box into the referenced favourite, so Cancel leaves the
 * favourite untouched.
 */
#include "envelope/screens/frmFavProps.h"

#include "app/HelpTopics.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "ui/DialogButtons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// A white envelope with a shadow and the stamp in its corner; the item boxes
// sit on it where their items are printed.
class EnvelopePicture : public QWidget {
public:
    EnvelopePicture(const QImage& stamp, QWidget* parent) : QWidget(parent), m_stamp(stamp) {
        setObjectName("picEnvelope");
        setMinimumSize(520, 240);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The envelope is the widget less 6 pixels at the right and bottom. The same rectangle,
        // shifted 6 down and right and filled grey first, shows as a shadow along those two edges.
        const QRect envelope = rect().adjusted(0, 0, -6, -6);
        p.fillRect(envelope.translated(6, 6), QColor(0x80, 0x80, 0x80));
        p.fillRect(envelope, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(envelope.adjusted(0, 0, -1, -1));
        if (!m_stamp.isNull()) {
            // The stamp is fitted into 56 by 56 keeping its shape, e.g. a 200 by 100 image becomes
            // 56 by 28, and is drawn 10 pixels in from the envelope's top right corner.
            const QImage stamp = m_stamp.scaled(56, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawImage(envelope.right() - stamp.width() - 10, envelope.top() + 10, stamp);
        }
    }

private:
    QImage m_stamp;
};

} // namespace

frmFavProps::frmFavProps(int position, Favourite& favourite, const QImage& stamp,
                         const platform::Services& services, QWidget* parent)
    : QDialog(parent), m_favourite(favourite), m_services(services) {
    setObjectName("frmFavProps");
    setWindowTitle(QString("Advanced Properties for Favorite %1: %2").arg(position).arg(favourite.name));
    setModal(true);

    auto* text = new QLabel("Uncheck any items you do NOT want to be applied with this favorite:", this);
    auto* envelope = new EnvelopePicture(stamp, this);
    const char* captions[kFavouriteItems] = {
        "&From: (Return Address)", "&Return Address Font", "&Logo Settings",    "&To: (Mailing Address)",
        "&Mailing Address Font",   "&Barcode Position",    "&Envelope Tagline", "E&nv Tagline Font",
        "Envelope &Size",          "Number of &Copies"};
    // Barcode codes "1" to "3" become their wording for the tooltip; any other value gives an
    // empty tip.
    const QString barcode = favourite.barCodePos == "1"   ? "Above Mailing Address"
                            : favourite.barCodePos == "2" ? "Below Mailing Address"
                            : favourite.barCodePos == "3" ? "None"
                                                          : "";
    const QString tips[kFavouriteItems] = {
        OrBlank(favourite.retAddr),
        FontDescription(favourite.fonts[0]),
        favourite.logo.on ? "Logo: " + favourite.logo.file : QString("No Logo"),
        OrBlank(favourite.mailAddr),
        FontDescription(favourite.fonts[1]),
        barcode,
        OrBlank(favourite.envTagline),
        FontDescription(favourite.fonts[2]),
        favourite.envSize,
        favourite.copies,
    };
    // Where each item is printed: return block top left, logo beside it,
    // mailing block in the middle, tagline below the return address.
    const QPoint at[8] = {{16, 14},   {16, 38},  {200, 14}, {220, 110},
                          {220, 134}, {220, 86}, {16, 170}, {16, 194}};
    for (int i = 0; i < kFavouriteItems; ++i) {
        // Items 0 to 7 are children of the envelope picture, so move() places them in its
        // coordinates; items 8 and 9 belong to the dialog and go into the row below. The cast
        // gives both branches of the conditional one pointer type.
        auto* box = new QCheckBox(captions[i], i < 8 ? static_cast<QWidget*>(envelope) : this);
        box->setObjectName(QString("chkItem%1").arg(i));
        box->setToolTip(tips[i]);
        // A set skip flag means the item is left out, so the box shows its inverse.
        box->setChecked(!favourite.skip[size_t(i)]);
        if (i < 8) box->move(at[i]);
        connect(box, &QCheckBox::toggled, this, &frmFavProps::ShowChecks);
        // Boxes are stored by item index, which Box() relies on to return the box for a given
        // item.
        m_boxes[size_t(i)] = box;
    }
    auto* checkAll = new QPushButton("Check &All", this);
    checkAll->setObjectName("cmdCheckAll");
    auto* uncheckAll = new QPushButton("&Uncheck All", this);
    uncheckAll->setObjectName("cmdUncheckAll");
    auto* help = new QPushButton("Help - F1", this);
    help->setObjectName("cmdHelp");
    // Not auto-default, so pressing Return while one of these has focus does not press it.
    for (QPushButton* b : {checkAll, uncheckAll, help}) b->setAutoDefault(false);
    connect(checkAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : m_boxes) b->setChecked(true);
    });
    connect(uncheckAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : m_boxes) b->setChecked(false);
    });
    const auto showHelp = [this] { m_services.ShowHelpTopic(help::kFavourites); };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);

    auto* below = new QHBoxLayout;
    below->addWidget(m_boxes[8]);
    below->addWidget(m_boxes[9]);
    below->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(checkAll);
    buttons->addWidget(uncheckAll);
    buttons->addStretch();
    buttons->addLayout(OkCancelRow(this));
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(envelope);
    layout->addLayout(below);
    layout->addLayout(buttons);
    // Called once by hand because toggled only fires on a change, and some boxes may start
    // unchecked.
    ShowChecks();
}

void frmFavProps::ShowChecks() {
    // Only the eight boxes on the envelope change colour; unchecked ones turn grey (128, 128, 128)
    // so the picture shows what would be skipped.
    for (int i = 0; i < 8; ++i) {
        QPalette p = m_boxes[size_t(i)]->palette();
        p.setColor(QPalette::WindowText,
                   m_boxes[size_t(i)]->isChecked() ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80));
        m_boxes[size_t(i)]->setPalette(p);
    }
}

void frmFavProps::accept() {
    bool any = false;
    for (QCheckBox* b : m_boxes) any = any || b->isChecked();
    if (!any) {
        platform::Message m;
        m.title = "Invalid Selections";
        m.text = "You must have at least one box checked in order for this Favorite to be valid.";
        m.icon = platform::MsgIcon::Exclamation;
        m_services.messages->Show(m);
        // Returning without QDialog::accept keeps the dialog open and leaves the favourite
        // unchanged.
        return;
    }
    for (int i = 0; i < kFavouriteItems; ++i) m_favourite.skip[size_t(i)] = !m_boxes[size_t(i)]->isChecked();
    QDialog::accept();
}
