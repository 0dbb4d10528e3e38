#include "app/screens/frmUpdate.h"

#include "app/UpdateCheck.h"
#include "app/UpdateKey.h"
#include "platform/HttpClient.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/SignatureCheck.h"
#include "platform/UserServices.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLocale Grouped() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString DownloadProgressText(qint64 received, qint64 total) {
    const QLocale locale = Grouped();
    if (total <= 0) return "Download Progress: " + locale.toString(received) + " bytes";
    return "Download Progress: " + locale.toString(qRound64(100.0 * double(received) / double(total))) +
           "% of " + locale.toString(total) + " bytes";
}

UpdateSource DefaultUpdateSource(const platform::Services& s) {
    UpdateSource source;
    if (s.settings) source.server = update::UpdateServer(*s.settings);
    source.publicKey = QByteArray::fromBase64(update::kUpdatePublicKey);
    source.saveFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return source;
}

frmUpdate::frmUpdate(const QString& changes, UpdateSource source, const platform::Services& services,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Changes(changes),
      m_services(services), m_source(std::move(source)), m_grab(m_source.extraRoots) {
    setObjectName("frmUpdate");
    setWindowTitle("Tolvane Update");
    setModal(true);
    m_lblProgress = new QLabel("Download Progress: ", this);
    m_lblProgress->setObjectName("lblProgress");
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("picProgress");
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

    connect(&m_grab, &platform::NetGrab::DownloadProgress, this, &frmUpdate::Progress);
    connect(&m_grab, &platform::NetGrab::DownloadFailed, this, &frmUpdate::Failed);
    connect(&m_grab, &platform::NetGrab::DownloadComplete, this, &frmUpdate::Complete);
}

void frmUpdate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_asked) QTimer::singleShot(0, this, &frmUpdate::Ask);
}

void frmUpdate::Ask() {
    if (m_asked) return;
    m_asked = true;
    const QString text = "An update is available for download.\r\n\r\n" +
                         (Changes.isEmpty() ? QString() : Changes + "\r\n\r\n") +
                         "Would you like to download and install it now?";
    const auto answer = m_services.messages->Show(platform::MakeMessage(
        "Tolvane - Update Available", text, platform::MsgIcon::Information, platform::MsgButtons::YesNo));
    if (answer != platform::MsgAnswer::Yes) {
        QTimer::singleShot(1, this, [this] { QDialog::reject(); });
        return;
    }
    m_grab.DownloadStart(QUrl(m_source.server + update::kUpdatePackage), platform::NetGrab::kFresh);
}

void frmUpdate::reject() {
    m_grab.DownloadCancel();
    QDialog::reject();
}

void frmUpdate::Progress(qint64 received, qint64 total) {
    m_lblProgress->setText(DownloadProgressText(received, total));
    if (total > 0) {
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(1000.0 * double(received) / double(total)));
    } else {
        m_bar->setRange(0, 0); // no size announced: a busy bar
    }
}

void frmUpdate::Failed(int number, const QString& description) {
    m_services.messages->Show(platform::MakeMessage(
        "Download Failed", "Error: " + QString::number(number) + " -- " + description.trimmed(),
        platform::MsgIcon::Error));
    QDialog::reject();
}

QString frmUpdate::SignatureProblem() {
    if (!m_services.http) return "The update's signature could not be fetched.";
    platform::HttpRequest request;
    request.url = QUrl(m_source.server + update::kUpdatePackage + ".sig");
    request.headers = {{"Cache-Control", "no-cache"}};
    const platform::HttpReply reply = m_services.http->Send(request);
    if (reply.failure != platform::HttpReply::Failure::None || reply.status != 200 || reply.body.isEmpty())
        return "The update has no signature, so it cannot be checked.";
    if (!platform::VerifyEd25519(m_grab.Bytes(), reply.body, m_source.publicKey))
        return "The update's signature does not match, so it may not come from Tolvane.";
    return {};
}

void frmUpdate::Complete(qint64 bytes) {
    const double seconds = double(std::max<qint64>(m_grab.Duration(), 1)) / 1000.0;
    const double rate = double(bytes) * 8.0 / 1000.0 / seconds;
    const QString problem = SignatureProblem();
    if (!problem.isEmpty()) {
        m_grab.ClearBytes();
        m_services.messages->Show(platform::MakeMessage(
            "Update Not Verified", problem + "\r\n\r\nThe download was deleted and will not be installed.",
            platform::MsgIcon::Error));
        QDialog::reject();
        return;
    }
    QDir().mkpath(m_source.saveFolder);
    const QString path = QDir(m_source.saveFolder).filePath("Tolvane Update.deb");
    if (!m_grab.SaveAs(path)) {
        m_grab.ClearBytes();
        m_services.messages->Show(platform::MakeMessage(
            "Download Failed", "The update could not be saved as:\r\n\r\n" + QDir::toNativeSeparators(path),
            platform::MsgIcon::Error));
        QDialog::reject();
        return;
    }
    m_saved = path;
    hide();
    const QLocale locale = Grouped();
    const auto answer = m_services.messages->Show(platform::MakeMessage(
        "Download Completed",
        "Downloaded " + locale.toString(bytes) + " bytes (" + locale.toString(rate, 'f', 1) +
            " kbps)\r\n\r\nPress OK to install the update...",
        platform::MsgIcon::None, platform::MsgButtons::OkCancel));
    // The system's package installer opens the package; nothing downloaded
    // becomes part of a command line.
    if (answer == platform::MsgAnswer::Ok && m_services.shell)
        m_services.shell->OpenUrl(QUrl::fromLocalFile(m_saved).toString());
    QDialog::accept();
}
