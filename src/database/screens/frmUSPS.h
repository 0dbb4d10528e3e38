#pragma once
// The small window shown while one address is checked with USPS. It starts
// the check 250 ms after it is shown (so that it is painted first) and
// closes itself when the check ends.
#include <QDialog>

class UspsService;

namespace platform {
class MessageBoxes;
}

class frmUSPS : public QDialog {
    Q_OBJECT
public:
    frmUSPS(UspsService& service, platform::MessageBoxes& messages, QWidget* parent = nullptr);

    // In: the address to check (lines separated by CR LF). Out: the checked
    // address, or the input unchanged when the check failed or was abandoned.
    QString CheckAddress;
    // Out: the delivery point USPS gave with the checked address, or empty.
    QString DeliveryPoint;
    // The entry's display name, shown above the address in the messages.
    QString AddrDesc;

    void USPS_Verify();
    // The user cancelled "Try again?": the rest of a multiple selection is
    // left unchecked.
    bool Stopped() const { return m_stopped; }

protected:
    // The window has no buttons; Esc does not abandon a running check.
    void reject() override {}

private:
    UspsService& m_service;
    platform::MessageBoxes& m_messages;
    bool m_stopped = false;
};
