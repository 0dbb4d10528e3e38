/*
 * Shows two versions of one address entry side by side and returns which one the user keeps.
 * VersionFrame builds each side as five read-only boxes, or a single label for a deleted version,
 * and marks the fields that differ from the other side. The constructor places the two frames
 * above two buttons; each button stores its index in Chosen and accepts. The window flags leave
 * out a close button and reject does nothing, so Esc does not end the dialog.
 * DialogConflictChooser::Choose closes help windows, runs the dialog modally and turns Chosen into
 * a ConflictChooser choice.
 */
#include "database/screens/frmEditConflict.h"

#include "platform/Services.h"
#include "platform/UserServices.h"
#include "ui/TextBoxMenu.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Box i shows kFields[i], and its object name ends in i, so a box's name tells which field it
// holds.
constexpr RecordField kFields[] = {RecordField::DisplayName, RecordField::FullAddress, RecordField::PostnetBarcode,
                                   RecordField::EnvelopeTagline, RecordField::Categories};

// The version's five boxes; those of a field that differs from `against` are
// marked in bold on a highlighted background (nothing is marked against a
// deleted version). A deleted version has no fields to show: it says so.
QGroupBox* VersionFrame(const QString& caption, const QString& prefix, const AddressRecord& record,
                        const AddressRecord& against, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(frame);
    if (record.IsDeleted()) {
        auto* gone = new QLabel("Deleted by another workstation", frame);
        gone->setObjectName(prefix + "Deleted");
        gone->setAlignment(Qt::AlignCenter);
        QFont bold = gone->font();
        bold.setBold(true);
        gone->setFont(bold);
        layout->addWidget(gone, 1);
        return frame;
    }
    // The bound of 5 matches the five entries of kFields.
    for (int i = 0; i < 5; ++i) {
        const QString text = record.FullWidth(kFields[i]);
        QWidget* box;
        if (kFields[i] == RecordField::FullAddress) {
            // Only the full address is multi-line; its CR/LF pairs become single LF breaks before
            // it is shown.
            auto* multi = new QPlainTextEdit(QString(text).replace("\r\n", "\n"), frame);
            multi->setReadOnly(true);
            box = multi;
        } else {
            auto* line = new QLineEdit(text, frame);
            line->setReadOnly(true);
            box = line;
        }
        box->setObjectName(prefix + QString::number(i));
        // Differences are judged on the Field values, not on the FullWidth text the boxes show.
        const bool differs = !against.IsDeleted() && record.Field(kFields[i]) != against.Field(kFields[i]);
        // The flag is also stored as the dynamic property "differs", so it can be read back from
        // the widget.
        box->setProperty("differs", differs);
        if (differs) {
            QFont bold = box->font();
            bold.setBold(true);
            box->setFont(bold);
            QPalette marked = box->palette();
            // The highlight borrows the palette's tooltip colours, so it follows the current
            // colour scheme.
            marked.setColor(QPalette::Base, marked.color(QPalette::ToolTipBase));
            marked.setColor(QPalette::Text, marked.color(QPalette::ToolTipText));
            box->setPalette(marked);
            box->setToolTip("This field differs between the two versions.");
        }
        clsTBMenu::Attach(box);
        layout->addWidget(box);
    }
    return frame;
}

} // namespace

frmEditConflict::frmEditConflict(const AddressRecord& mine, const AddressRecord& other, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmEditConflict");
    setWindowTitle("Simultaneous-Edit Conflict");
    setModal(true);
    auto* text = new QLabel(
        "You and another user have modified the same entry. Which version do you want to keep?", this);
    text->setObjectName("lblQuestion");
    auto* frames = new QHBoxLayout;
    // Each side is compared against the other, so a differing field is marked in both frames. When
    // either version is deleted, the surviving side has no marks.
    auto* yours = VersionFrame("Your Version", "txtYours", mine, other, this);
    yours->setObjectName("fraYours");
    auto* theirs = VersionFrame("Other User's Version", "txtOther", other, mine, this);
    theirs->setObjectName("fraOther");
    frames->addWidget(yours);
    frames->addWidget(theirs);
    auto* buttons = new QHBoxLayout;
    // Button i sets Chosen to i: 0 keeps the user's version and 1 keeps the other user's version.
    const char* captions[2] = {"Keep &Your Version", "Keep &Other User's Version"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setObjectName(QString("cmdKeep%1").arg(i));
        // With autoDefault off, Enter does not press a button by itself, so the user has to pick
        // one.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] {
            Chosen = i;
            accept();
        });
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(frames);
    layout->addLayout(buttons);
}

ConflictChooser::Choice DialogConflictChooser::Choose(const AddressRecord& mine, const AddressRecord& other) {
    m_services.CloseHelpWindows();
    frmEditConflict dialog(mine, other, m_parent);
    dialog.exec();
    // Any value other than 1, including the initial 0, gives KeepMine.
    return dialog.Chosen == 1 ? KeepOther : KeepMine;
}
