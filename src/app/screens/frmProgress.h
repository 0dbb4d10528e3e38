#pragma once
// Runs one backup or restore when first shown and keeps its transcript.
#include "app/FileTools.h"

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;
namespace platform {
struct Services;
}

class frmProgress : public QDialog, private filetools::CopyReactions {
    Q_OBJECT
public:
    enum { Backup = 0, Restore = 1 };
    // Folders are local paths.
    frmProgress(int operation, const QString& source, const QString& target,
                const platform::Services& services, QWidget* parent = nullptr);

    const int Operation;
    const QString Source;
    const QString Target;

    // The whole copy; runs once.
    void Run();
    QString Transcript() const;

    // The replace question; frmFileReplace unless a test answers.
    std::function<filetools::ReplaceAnswer(const QString&, const filetools::FileFacts&,
                                           const filetools::FileFacts&)>
        askReplace;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void Write(const QString& text) override;
    filetools::ReplaceAnswer AskReplace(const QString& fileName, const filetools::FileFacts& existing,
                                        const filetools::FileFacts& source) override;
    bool RetryAfterAccessError(const QString& folder, int number, const QString& description) override;
    void Yield() override;

    const platform::Services& m_services;
    QPlainTextEdit* m_txtLog;
    QPushButton* m_cmdOK;
    bool m_started = false;
    bool m_finished = false;
};
