/*
 * Runs one backup or restore inside a modal transcript window. showEvent queues Run once the
 * window is shown. Run copies each data file group's pattern from Source into Target through
 * filetools::CopyFiles, passing itself as the CopyReactions. Through those reactions the copy
 * writes transcript lines, asks replace questions, offers retry on access errors and yields to the
 * event loop. m_started stops a second run, and m_finished allows closing and reveals OK.
 */
#include "app/screens/frmProgress.h"

#include "app/screens/frmFileReplace.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Quotes let the transcript show exactly where a folder path starts and ends.
QString Quoted(const QString& folder) { return '"' + folder + '"'; }

} // namespace

frmProgress::frmProgress(int operation, const QString& source, const QString& target,
                         const platform::Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Operation(operation),
      Source(source), Target(target), m_services(services) {
    setObjectName("frmProgress");
    setWindowTitle(operation == Backup ? "Backup Database Files" : "Restore Database Files");
    setModal(true);
    m_txtLog = new QPlainTextEdit(this);
    m_txtLog->setObjectName("txtLog");
    m_txtLog->setReadOnly(true);
    m_txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_txtLog->setMinimumSize(560, 320);
    m_cmdOK = new QPushButton("OK", this);
    m_cmdOK->setObjectName("cmdOK");
    m_cmdOK->setDefault(true);
    m_cmdOK->hide();
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_txtLog);
    layout->addLayout(row);
}

void frmProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A zero-delay timer runs the copy after the show completes, so the window is on screen first.
    // The m_started test avoids queuing Run again when the window is shown a second time.
    if (!m_started) QTimer::singleShot(0, this, &frmProgress::Run);
}

// Closing is what OK does, and only once the copy is over.
void frmProgress::reject() {
    if (m_finished) QDialog::reject();
}

void frmProgress::Run() {
    if (m_started) return;
    m_started = true;
    filetools::CopyRun run;
    run.fromDatabaseFolder = Operation == Backup;
    Write(Operation == Backup ? "Backing up Tolvane data files.\n" : "Restoring Tolvane data files.\n");
    Write("\nSource: " + Quoted(Source) + "\n\nTarget: " + Quoted(Target) + "\n\n");
    // A Source ending in '/' is kept as is; otherwise one is added, so each pattern is joined as a
    // name inside the folder.
    const QString folder = Source.endsWith('/') ? Source : Source + '/';
    for (const filetools::FileGroup& group : filetools::DataFileGroups()) {
        Write("\n" + QString(group.heading) + "\n");
        // After a cancel, the remaining groups still get their headings in the transcript but copy
        // nothing.
        if (!run.cancelled) filetools::CopyFiles(folder + group.pattern, Target, run, *this);
    }
    Write(run.cancelled ? "\nProcess canceled by user.\n" : "\nProcess completed.\n");
    // m_finished is set before OK appears, so OK and Esc can only close the window once the copy
    // is over.
    m_finished = true;
    m_cmdOK->show();
    m_cmdOK->setFocus();
}

QString frmProgress::Transcript() const { return m_txtLog->toPlainText(); }

void frmProgress::Write(const QString& text) {
    // Text always goes at the end, wherever a click may have left the cursor.
    m_txtLog->moveCursor(QTextCursor::End);
    m_txtLog->insertPlainText(text);
    m_txtLog->verticalScrollBar()->setValue(m_txtLog->verticalScrollBar()->maximum());
    // Run holds the event loop during the copy, so the log is painted immediately rather than
    // waiting.
    m_txtLog->repaint();
}

filetools::ReplaceAnswer frmProgress::AskReplace(const QString& fileName,
                                                 const filetools::FileFacts& existing,
                                                 const filetools::FileFacts& source) {
    // When set (for example by a test), askReplace answers without opening a modal dialog.
    if (askReplace) return askReplace(fileName, existing, source);
    frmFileReplace question(fileName, existing, source, this);
    question.exec();
    // If the question closes without a button press, the result is Cancel.
    return question.Result();
}

bool frmProgress::RetryAfterAccessError(const QString& folder, int number, const QString& description) {
    platform::Message m;
    m.text = "A problem occurred accessing " + folder + "\r\n\r\nPlease correct this problem if possible.";
    m.title = "Error " + QString::number(number) + " - " + description;
    m.buttons = platform::MsgButtons::RetryCancel;
    m.icon = platform::MsgIcon::Error;
    // Only Retry returns true; Cancel or closing the box ends the retries.
    return m_services.messages->Show(m) == platform::MsgAnswer::Retry;
}

// Paints and timers keep running during the copy, while user input is held back until later.
void frmProgress::Yield() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
