#pragma once
// "Intelligent Mail Barcode Settings": the tracking code (Barcode ID,
// Service Type ID, Mailer ID), where the serial number comes from, and the
// line of digits under the bars. OK keeps the settings only when they can be
// printed; what is wrong is said and its box is focused.
#include "envelope/ImbSettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace platform {
struct Services;
}

class frmImbSetup : public QDialog {
    Q_OBJECT
public:
    // `imb` is written back only by OK.
    frmImbSetup(ImbSettings& imb, const platform::Services& services, QWidget* parent = nullptr);

    static constexpr const char* kTitle = "Intelligent Mail Barcode Settings";

public slots:
    void accept() override;

private:
    ImbSettings Entered() const;
    void SourceChosen();

    ImbSettings& m_imb;
    const platform::Services& m_services;
    QLineEdit* txtBarcodeId;
    QLineEdit* txtServiceType;
    QLineEdit* txtMailerId;
    QRadioButton* optFixed;
    QRadioButton* optCounter;
    QLineEdit* txtSerial;
    QCheckBox* chkHumanReadable;
};
