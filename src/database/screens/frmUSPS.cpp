/*
 * Shows a small frameless modal window, coloured like a tooltip, with one centred label, and runs
 * the USPS check from a timer once the event loop has had a chance to paint it. USPS_Verify reads
 * CheckAddress, asks the service until it replies or the user stops asking, and writes
 * CheckAddress and DeliveryPoint only on a clean answer. Every failure shows a message and leaves
 * both fields as they were. m_stopped is set only when the user declines to try again.
 */
#include "database/screens/frmUSPS.h"

#include "database/UspsService.h"
#include "platform/MessageBoxes.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

frmUSPS::frmUSPS(UspsService& service, platform::MessageBoxes& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint), m_service(service),
      m_messages(messages) {
    setObjectName("frmUSPS");
    setModal(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    setPalette(p);
    setAutoFillBackground(true);

    auto* label = new QLabel("Performing USPS Address Lookup", this);
    label->setObjectName("lblStatus");
    QFont f = label->font();
    f.setPointSize(12);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    // 960 twips (two thirds of an inch) around the label in each direction.
    const double dpi = logicalDpiX();
    // ToInches(960) is two thirds of an inch, halved for each side; at 96 dpi that is 0.667 * 96 /
    // 2 = 32 pixels per margin.
    const int margin = int(twips::ToInches(960) * dpi / 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(label);
    // Sized to the text as the window is shown, in the font it is shown in.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // With `this` as the context object, the lambda is dropped if the window is destroyed first.
    // accept() follows whatever the check did, so callers read CheckAddress and Stopped() instead
    // of the dialog's result.
    QTimer::singleShot(250, this, [this] {
        USPS_Verify();
        accept();
    });
}

void frmUSPS::USPS_Verify() {
    // An empty result means the text could not be split into the parts the service takes, so
    // nothing is sent.
    const auto address = SplitForUsps(CheckAddress);
    if (!address) {
        m_messages.Show(NonStandardAddressMessage(AddrDesc, CheckAddress));
        return;
    }
    UspsAnswer answer;
    // Each round without a reply asks the user; any answer other than Retry stops the whole run,
    // not just this address.
    while ((answer = m_service.Verify(*address)).noReply) {
        if (m_messages.Show(TryAgainMessage(answer.error)) != platform::MsgAnswer::Retry) {
            m_stopped = true;
            return;
        }
    }
    // A reply that carries an error leaves the address unchanged.
    if (!answer.error.isEmpty()) {
        m_messages.Show(UnableToVerifyMessage(AddrDesc, CheckAddress, answer.error));
        return;
    }
    CheckAddress = CheckedAddress(*address, answer.corrected);
    DeliveryPoint = answer.deliveryPoint;
}
