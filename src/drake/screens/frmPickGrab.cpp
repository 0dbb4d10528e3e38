/*
 * Shows a modal list of the addresses Quick Grab found for one TID, with one row per candidate.
 * Each row shows the candidate's list line, and its tooltip shows the full address. The first row
 * is preselected. OK or a double-click copies the current row's address and client type into
 * ClientData and ClientType. Cancel leaves them at their defaults: an empty ClientData and type
 * 'I'.
 */
#include "drake/screens/frmPickGrab.h"

#include "ui/DialogButtons.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

frmPickGrab::frmPickGrab(QString tid, std::vector<drake::GrabCandidate> candidates, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), TID(std::move(tid)),
      m_candidates(std::move(candidates)) {
    setObjectName("frmPickGrab");
    setModal(true);
    setWindowTitle("TID: " + drake::FormattedTid(TID) + " -- Multiple Addresses Found");
    auto* label = new QLabel("Please select the desired entry:", this);
    label->setObjectName("lblPrompt");
    m_list = new QListWidget(this);
    m_list->setObjectName("lstAddresses");
    for (const auto& candidate : m_candidates) {
        auto* item = new QListWidgetItem(candidate.listLine, m_list);
        // The address is stored with CR LF line breaks; these become LF so the tooltip shows one
        // line per address line.
        item->setToolTip(QString(candidate.address).replace("\r\n", "\n"));
    }
    if (m_list->count() > 0) m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &frmPickGrab::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addLayout(OkCancelRow(this));
    resize(560, 240);
}

void frmPickGrab::accept() {
    const int row = m_list->currentRow();
    // If no row is current, accepting still closes the dialog, but ClientData stays empty, just as
    // it would after Cancel.
    if (row >= 0 && size_t(row) < m_candidates.size()) {
        ClientData = m_candidates[size_t(row)].address;
        ClientType = m_candidates[size_t(row)].clientType;
    }
    QDialog::accept();
}
