/*
 * A modal dialog that asks for one name. exec copies the public Title, Prompt and PassVal into the
 * caption, label and selected edit text, then clears PassVal. PassVal therefore stays empty unless
 * accept stores the trimmed entry.
 */
#include "definitions/screens/frmDefineAdd.h"

#include "ui/DialogButtons.h"
#include "ui/TextBoxMenu.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmDefineAdd::frmDefineAdd(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDefineAdd");
    setModal(true);
    m_prompt = new QLabel(this);
    m_prompt->setObjectName("lblPrompt");
    m_name = new QLineEdit(this);
    m_name->setObjectName("txtNewName");
    // Typing or pasting cannot make the name longer than 30 characters.
    m_name->setMaxLength(30);
    clsTBMenu::Attach(m_name);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_name);
    layout->addLayout(OkCancelRow(this));
}

int frmDefineAdd::exec() {
    setWindowTitle(Title);
    m_prompt->setText(Prompt);
    m_name->setText(PassVal);
    m_name->selectAll();
    m_name->setFocus();
    PassVal.clear();
    return QDialog::exec();
}

void frmDefineAdd::accept() {
    PassVal = m_name->text().trimmed();
    QDialog::accept();
}
