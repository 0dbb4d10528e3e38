/*
 * Builds a modal dialog whose digit-only boxes, serial-source radio pair and digits check box
 * start from the ImbSettings reference it is given. Entered gathers the controls into a fresh
 * ImbSettings value. accept runs CheckImbSettings on that value; on a problem it shows the
 * message, focuses and selects the box the issue names, and keeps the dialog open. Only a value
 * that passes is copied into the caller's reference, so Cancel or a refused OK leaves it
 * unchanged. SourceChosen enables the serial box only while the fixed-serial button is checked.
 */
#include "envelope/screens/frmImbSetup.h"

#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "ui/DialogButtons.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Each box gets its own length cap (2, 3 or 9 here), and the validator admits only the digits 0 to
// 9; because the pattern also matches the empty string, a cleared box is allowed and is left to
// CheckImbSettings at OK.
QLineEdit* DigitsBox(QWidget* parent, const char* name, int length, const QString& text) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
    return box;
}

} // namespace

frmImbSetup::frmImbSetup(ImbSettings& imb, const platform::Services& services, QWidget* parent)
    : QDialog(parent), m_imb(imb), m_services(services) {
    setObjectName("frmImbSetup");
    setWindowTitle(kTitle);
    setModal(true);

    txtBarcodeId = DigitsBox(this, "txtBarcodeId", 2, imb.code.barcodeId);
    txtServiceType = DigitsBox(this, "txtServiceType", 3, imb.code.serviceType);
    txtMailerId = DigitsBox(this, "txtMailerId", 9, imb.code.mailerId);
    txtSerial = DigitsBox(this, "txtSerial", 9, imb.code.serial);
    optFixed = new QRadioButton("&Fixed Serial Number:", this);
    optFixed->setObjectName("optFixed");
    optCounter = new QRadioButton("&Counter: Next Number for Each Envelope Printed", this);
    optCounter->setObjectName("optCounter");
    (imb.counter ? optCounter : optFixed)->setChecked(true);
    // Only optFixed is connected: being exclusive, choosing either button toggles optFixed, so
    // this one connection covers both.
    connect(optFixed, &QRadioButton::toggled, this, &frmImbSetup::SourceChosen);
    chkHumanReadable = new QCheckBox("Print the &Digits Under the Barcode", this);
    chkHumanReadable->setObjectName("chkHumanReadable");
    chkHumanReadable->setChecked(imb.humanReadable);

    auto* form = new QFormLayout;
    form->addRow("&Barcode ID:", txtBarcodeId);
    form->addRow("&Service Type ID:", txtServiceType);
    form->addRow("&Mailer ID:", txtMailerId);
    form->addRow(optFixed, txtSerial);
    form->addRow(optCounter);
    auto* note = new QLabel("The counter is kept in the database folder and shared by every workstation.", this);
    note->setObjectName("lblCounter");
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(chkHumanReadable);
    layout->addLayout(OkCancelRow(this, "OK", "Save the Intelligent Mail barcode settings",
                                  "Cancel changes to the Intelligent Mail barcode settings"));
    // Run once by hand because setChecked above ran before the connection existed, so the serial
    // box would otherwise keep its default enabled state.
    SourceChosen();
}

void frmImbSetup::SourceChosen() { txtSerial->setEnabled(optFixed->isChecked()); }

ImbSettings frmImbSetup::Entered() const {
    ImbSettings imb;
    imb.code = {txtBarcodeId->text(), txtServiceType->text(), txtMailerId->text(), txtSerial->text()};
    imb.counter = optCounter->isChecked();
    imb.humanReadable = chkHumanReadable->isChecked();
    return imb;
}

void frmImbSetup::accept() {
    const ImbSettings entered = Entered();
    const imb::TrackingIssue issue = CheckImbSettings(entered);
    if (!issue.text.isEmpty()) {
        m_services.messages->Show(platform::MakeMessage(kTitle, issue.text, platform::MsgIcon::Exclamation));
        // Any field other than the first three, the serial included, falls through to txtSerial.
        QLineEdit* box = issue.field == imb::TrackingField::BarcodeId     ? txtBarcodeId
                         : issue.field == imb::TrackingField::ServiceType ? txtServiceType
                         : issue.field == imb::TrackingField::MailerId    ? txtMailerId
                                                                          : txtSerial;
        box->setFocus();
        box->selectAll();
        return;
    }
    // Written only after the check passes; a refused OK returns above without touching the
    // caller's settings.
    m_imb = entered;
    QDialog::accept();
}
