#pragma once
// Offers a newer version and shows its download: the question with the
// changes, the progress, and the outcome of the update download (kept and
// offered to the system's package installer, or why not).
#include "app/UpdateCheck.h"
#include "app/UpdateDownload.h"

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
namespace platform {
struct Services;
}

class frmUpdate : public QDialog {
    Q_OBJECT
public:
    // `offer` is what the update check found.
    frmUpdate(const update::UpdateCheckResult& offer, update::UpdateSource source,
              const platform::Services& services, QWidget* parent = nullptr);

    const QString Changes;
    // The package as saved once verified; empty until then.
    QString SavedPackage() const { return m_download.SavedPackage(); }

    // The question; shown once when the window is first shown.
    void Ask();

public slots:
    void reject() override; // Cancel, Esc

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Progress(qint64 received, qint64 total);
    void Finished(const update::UpdateOutcome& outcome);
    void Refused(const QString& title, const QString& text);

    const platform::Services& m_services;
    const QString m_version;
    update::UpdateDownload m_download;
    QLabel* m_lblProgress;
    QProgressBar* m_bar;
    bool m_asked = false;
};

// "Download Progress: 45% of 1,234,567 bytes".
QString DownloadProgressText(qint64 received, qint64 total);
