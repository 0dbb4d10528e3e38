#pragma once
// Offers a newer version, downloads its package with progress, checks the
// package's signature and hands it to the system's package installer.
#include "platform/linux/NetGrab.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QSslCertificate>
#include <QString>

class QLabel;
class QProgressBar;
namespace platform {
struct Services;
}

// Where the update comes from and what it must be signed with.
struct UpdateSource {
    QString server;                    // base URL, HTTPS
    QByteArray publicKey;              // raw Ed25519 key, 32 bytes
    QString saveFolder;                // where the verified package is kept
    QList<QSslCertificate> extraRoots; // trusted beside the system's (tests)
};

// The program's own source: the configured server and the built-in key.
UpdateSource DefaultUpdateSource(const platform::Services& services);

class frmUpdate : public QDialog {
    Q_OBJECT
public:
    frmUpdate(const QString& changes, UpdateSource source, const platform::Services& services,
              QWidget* parent = nullptr);

    const QString Changes;
    // The package as saved once verified; empty until then.
    QString SavedPackage() const { return m_saved; }

    // The question; shown once when the window is first shown.
    void Ask();

public slots:
    void reject() override; // Cancel, Esc

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Progress(qint64 received, qint64 total);
    void Failed(int number, const QString& description);
    void Complete(qint64 bytes);
    // Empty when the package's signature matches, else why it does not.
    QString SignatureProblem();

    const platform::Services& m_services;
    UpdateSource m_source;
    platform::NetGrab m_grab;
    QLabel* m_lblProgress;
    QProgressBar* m_bar;
    QString m_saved;
    bool m_asked = false;
};

// "Download Progress: 45% of 1,234,567 bytes".
QString DownloadProgressText(qint64 received, qint64 total);
