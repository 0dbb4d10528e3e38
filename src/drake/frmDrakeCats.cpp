/*
 * Modal dialog that asks which categories to give the Drake entries being copied to the Address
 * Database. The text box starts as "*" and is normalised on every change. The list shows a header,
 * a blank line, a line for each category letter whose description is not blank, and "* = Always";
 * double-clicking a line toggles its letter in the text box. After exec the caller reads Cancel
 * and CatReturnVal: accept stores the trimmed text, or "*" when blank, and reject clears it.
 */
#include "frmDrakeCats.h"

#include "database/Categories.h"
#include "ui/DialogButtons.h"
#include "ui/TextBoxMenu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmDrakeCats::frmDrakeCats(const categories::CategoryTable& table, int count, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmDrakeCats");
    setModal(true);
    const bool one = count == 1;
    setWindowTitle(one ? QString("Categorize & Copy Entry")
                       : "Categorize & Copy " + QString::number(count) + " Entries");
    auto* label = new QLabel(one ? "Specify the category(s) you want to assign to the copied entry in the "
                                   "Address Database."
                                 : "Specify the category(s) you want to assign to the copied entries in the "
                                   "Address Database.",
                             this);
    label->setObjectName("lblPrompt");
    label->setWordWrap(true);

    m_text = new QLineEdit("*", this);
    m_text->setObjectName("txtCats");
    // Ten characters at most for the category letters.
    m_text->setMaxLength(10);
    clsTBMenu::Attach(m_text)->NoCaseChange = true;
    // setText fires textChanged again; the comparison makes the box rewrite only when normalising
    // changes the text.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString normal = categories::NormaliseCategories(text);
        if (normal != text) {
            m_text->setText(normal);
            // The cursor goes to the end so typing goes on after the normalised text.
            m_text->setCursorPosition(int(normal.size()));
        }
    });

    m_list = new QListWidget(this);
    m_list->setObjectName("lstCatList");
    // Rows 0 and 1 are the header and a blank line, which ToggleLine ignores.
    m_list->addItem("Category Listing:");
    m_list->addItem("");
    for (int i = 0; i < 26; ++i) {
        const QString name = table.Descriptions()[size_t(i)].trimmed();
        // Letters come from the index, so i = 2 gives "C = name"; blank descriptions get no row,
        // so a row's letter is read from its text, not from its position.
        if (!name.isEmpty()) m_list->addItem(QChar('A' + i) + QString(" = ") + name);
    }
    m_list->addItem("* = Always");
    // The filter clears the list's selection whenever it loses focus.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ToggleLine(m_list->row(item)); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_text, 0, Qt::AlignTop);
    middle->addWidget(m_list);
    layout->addLayout(middle);
    layout->addLayout(OkCancelRow(this));
    const QString what = one ? "entry" : "entries";
    // The buttons made by OkCancelRow are found by their object names to set tooltips that say
    // "entry" or "entries".
    for (auto* button : findChildren<QPushButton*>()) {
        if (button->objectName() == "cmdOK") button->setToolTip("Go ahead and copy the " + what);
        if (button->objectName() == "cmdCancel") button->setToolTip("Don't copy the " + what);
    }
}

void frmDrakeCats::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The whole text is selected so typing replaces the starting "*".
    m_text->setFocus();
    m_text->selectAll();
}

bool frmDrakeCats::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::FocusOut) m_list->clearSelection();
    return QDialog::eventFilter(watched, event);
}

void frmDrakeCats::ToggleLine(int row) {
    // Rows below 2 carry no letter.
    if (row < 2) return;
    const QChar c = m_list->item(row)->text().at(0);
    QString text = m_text->text();
    // For example, text "AB" and the line "B = ..." give "A"; the line "* = Always" toggles "*".
    if (text.contains(c))
        text.remove(c);
    else
        text += c;
    m_text->setText(text);
    m_text->setFocus();
    m_text->setCursorPosition(int(m_text->text().size()));
}

void frmDrakeCats::accept() {
    const QString text = m_text->text().trimmed();
    // A blank text is stored as "*".
    CatReturnVal = text.isEmpty() ? QStringLiteral("*") : text;
    Cancel = false;
    QDialog::accept();
}

void frmDrakeCats::reject() {
    CatReturnVal.clear();
    Cancel = true;
    QDialog::reject();
}
