/*
 * Builds the modal question asked when a backup or restore would replace a file. FileReplaceText
 * composes the message from the file name and two fact lines. The constructor lays out a warning
 * icon, that text and four buttons. Each button stores its answer in m_result and closes the
 * dialog: Cancel rejects and the others accept. A caller therefore reads Result() after exec
 * returns.
 */
#include "app/screens/frmFileReplace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QString FileReplaceText(const QString& fileName, const filetools::FileFacts& existing,
                        const filetools::FileFacts& source) {
    // An empty fact line adds nothing, so the question never shows stray blank paragraphs; a
    // non-empty one is followed by a blank line.
    const auto described = [](const filetools::FileFacts& facts) {
        const QString line = filetools::FileFactsLine(facts);
        return line.isEmpty() ? QString() : line + "\n\n";
    };
    QString text = "This folder already contains a file called '" + fileName + "'\n\n" +
                   "Would you like to replace the existing file\n\n" + described(existing) +
                   "with this one?\n\n" + described(source);
    // trimmed drops the trailing "\n\n" left after the source's facts, or after "with this one?"
    // when the source has none.
    return text.trimmed();
}

frmFileReplace::frmFileReplace(const QString& fileName, const filetools::FileFacts& existing,
                               const filetools::FileFacts& source, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmFileReplace");
    setWindowTitle("Confirm File Replacement");
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setObjectName("imgWarning");
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* text = new QLabel(FileReplaceText(fileName, existing, source), this);
    text->setObjectName("lblText");

    using filetools::ReplaceAnswer;
    // One entry per button, in their left-to-right order after the stretch; each carries the
    // answer that its click records.
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
        ReplaceAnswer answer;
    } buttons[] = {
        {"cmdYes", "&Yes", "Replace this file", ReplaceAnswer::Yes},
        {"cmdYesToAll", "Yes to &All", "Replace this and all subsequent files", ReplaceAnswer::YesToAll},
        {"cmdNo", "&No", "Do not replace this file", ReplaceAnswer::No},
        {"cmdCancel", "Cancel", "Stop copying files", ReplaceAnswer::Cancel},
    };
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(b.name);
        button->setToolTip(b.tip);
        button->setAutoDefault(false);
        // Auto-default is off for every button, so Enter presses Yes whichever button has focus.
        if (b.answer == ReplaceAnswer::Yes) button->setDefault(true);
        connect(button, &QPushButton::clicked, this, [this, answer = b.answer] {
            m_result = answer;
            // Esc also rejects but skips this lambda, so m_result keeps its initial Cancel.
            answer == ReplaceAnswer::Cancel ? reject() : accept();
        });
        row->addWidget(button);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
