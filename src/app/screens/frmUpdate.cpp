/*
 * Drives one update from the offer to the installer. After the window is first shown, Ask puts the
 * offer's changes into a Yes/No question. Yes starts m_download, which reports through the
 * progress and finished signals connected in the constructor. Progress updates the label and a 0
 * to 1000 bar. Finished turns a problem into an error message, or on success reports size and
 * speed and lets the shell open the package. Cancel and Esc go through reject, which cancels the
 * download before closing.
 */
#include "app/screens/frmUpdate.h"

#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/UserServices.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The default locale with group separators forced on; in an English locale 1234567 becomes
// "1,234,567".
QLocale Grouped() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

// Why a downloaded package was not kept; `announced` is the version offered.
QString Reason(const update::UpdateOutcome& o, const QString& announced) {
    using update::UpdateProblem;
    // Only verification problems have a text here. Download and saving problems are handled in
    // Finished before its default case, and any other value gives an empty string.
    switch (o.problem) {
    case UpdateProblem::NoSignature:
        return "The update has no signature, so it cannot be checked.";
    case UpdateProblem::BadSignature:
        return "The update's signature does not match, so it may not come from Tolvane.";
    case UpdateProblem::NoVersion:
        return "The update's version cannot be read, so it cannot be checked.";
    case UpdateProblem::NotNewer:
        return "The update is version " + o.packageVersion + ", which is not newer than this version (" +
               update::LocalVersionText() + ").";
    case UpdateProblem::NotAnnounced:
        return "The update is version " + o.packageVersion + ", but version " + announced + " was announced.";
    default:
        return {};
    }
}

} // namespace

QString DownloadProgressText(qint64 received, qint64 total) {
    const QLocale locale = Grouped();
    // A total of zero or less means the size is unknown, so only the received count is shown.
    if (total <= 0) return "Download Progress: " + locale.toString(received) + " bytes";
    // Example: 555,555 of 1,234,567 bytes is 44.99999%, which qRound64 turns into "45% of
    // 1,234,567 bytes".
    return "Download Progress: " + locale.toString(qRound64(100.0 * double(received) / double(total))) +
           "% of " + locale.toString(total) + " bytes";
}

frmUpdate::frmUpdate(const update::UpdateCheckResult& offer, update::UpdateSource source,
                     const platform::Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Changes(offer.changes),
      m_services(services), m_version(offer.version), m_download(services, std::move(source), offer.version) {
    setObjectName("frmUpdate");
    setWindowTitle("Tolvane Update");
    setModal(true);
    m_lblProgress = new QLabel("Download Progress: ", this);
    m_lblProgress->setObjectName("lblProgress");
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("picProgress");
    // A range of 1000 lets the bar move in tenths of a percent.
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(360);
    auto* cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdCancel, &QPushButton::clicked, this, &frmUpdate::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblProgress);
    layout->addWidget(m_bar);
    layout->addLayout(row);

    // Both signals are connected here, before Ask can start the download, so no report is missed.
    connect(&m_download, &update::UpdateDownload::progress, this, &frmUpdate::Progress);
    connect(&m_download, &update::UpdateDownload::finished, this, &frmUpdate::Finished);
}

void frmUpdate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The question is deferred until the window is shown, and m_asked keeps later shows from
    // asking again.
    if (!m_asked) QTimer::singleShot(0, this, &frmUpdate::Ask);
}

void frmUpdate::Ask() {
    if (m_asked) return;
    m_asked = true;
    const QString shown = update::ChangesForQuestion(Changes);
    // Empty changes text adds no blank paragraph to the question.
    const QString text = "An update is available for download.\r\n\r\n" +
                         (shown.isEmpty() ? QString() : shown + "\r\n\r\n") +
                         "Would you like to download and install it now?";
    const auto answer = m_services.messages->Show(platform::MakeMessage(
        "Tolvane - Update Available", text, platform::MsgIcon::Information, platform::MsgButtons::YesNo));
    if (answer != platform::MsgAnswer::Yes) {
        // A refusal closes through QDialog::reject directly, skipping this class's reject and its
        // Cancel because no download was started.
        QTimer::singleShot(1, this, [this] { QDialog::reject(); });
        return;
    }
    m_download.Start();
}

void frmUpdate::reject() {
    // The download is cancelled before the dialog closes, so Cancel or Esc during the transfer
    // stops it.
    m_download.Cancel();
    QDialog::reject();
}

void frmUpdate::Progress(qint64 received, qint64 total) {
    m_lblProgress->setText(DownloadProgressText(received, total));
    if (total > 0) {
        m_bar->setRange(0, 1000);
        // Example: 617,283 of 1,234,567 bytes gives int(500.0), a half-full bar; the value is
        // truncated, not rounded.
        m_bar->setValue(int(1000.0 * double(received) / double(total)));
    } else {
        // A busy bar has range 0 to 0, which is why a later report with a known total sets 0 to
        // 1000 again.
        m_bar->setRange(0, 0); // no size announced: a busy bar
    }
}

void frmUpdate::Refused(const QString& title, const QString& text) {
    m_services.messages->Show(platform::MakeMessage(title, text, platform::MsgIcon::Error));
    // Every refusal shows its error and then closes as rejected.
    QDialog::reject();
}

void frmUpdate::Finished(const update::UpdateOutcome& o) {
    using update::UpdateProblem;
    // Only None continues to the install offer. The download cases name the system's error number,
    // and the default case explains a verification failure against the announced version held in
    // m_version.
    switch (o.problem) {
    case UpdateProblem::None:
        break;
    case UpdateProblem::Download:
        return Refused("Download Failed", "Error: " + QString::number(o.errorNumber) + " -- " + o.errorText.trimmed());
    case UpdateProblem::TooLarge:
        return Refused("Download Failed", "Error: " + QString::number(o.errorNumber) +
                                              " -- The download is larger than an update can be.");
    case UpdateProblem::NotSaved:
        return Refused("Download Failed",
                       "The update could not be saved as:\r\n\r\n" + QDir::toNativeSeparators(o.path));
    default:
        return Refused("Update Not Verified",
                       Reason(o, m_version) + "\r\n\r\nThe download was deleted and will not be installed.");
    }
    // The window is hidden so that only the completion message remains on screen.
    hide();
    const QLocale locale = Grouped();
    const auto answer = m_services.messages->Show(platform::MakeMessage(
        "Download Completed",
        "Downloaded " + locale.toString(o.bytes) + " bytes (" + locale.toString(o.KilobitsPerSecond(), 'f', 1) +
            " kbps)\r\n\r\nPress OK to install the update...",
        platform::MsgIcon::None, platform::MsgButtons::OkCancel));
    // The system's package installer opens the package; nothing downloaded
    // becomes part of a command line.
    if (answer == platform::MsgAnswer::Ok && m_services.shell)
        m_services.shell->OpenUrl(QUrl::fromLocalFile(o.path).toString());
    // The dialog closes as accepted whether the user chose OK or Cancel, and also when no shell is
    // available.
    QDialog::accept();
}
