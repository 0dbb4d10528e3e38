/*
 * Keeps a category text box and a list of defined categories in step. Every user edit is passed
 * through NormaliseCategories and written back only when that changes it. Double-clicking a list
 * line toggles that line's first character in the box. The list's selection is cleared whenever
 * the list loses focus.
 */
#include "database/screens/CategoryPicker.h"

#include "address/FieldEditing.h"
#include "database/Categories.h"
#include "ui/TextBoxMenu.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>

// Parenting to the line edit ties the picker's lifetime to the text box.
CategoryPicker::CategoryPicker(QLineEdit* text, QListWidget* list, const categories::CategoryTable& table)
    : QObject(text), m_text(text), m_list(list) {
    m_text->setMaxLength(10);
    clsTBMenu::Attach(m_text)->NoCaseChange = true;
    // textEdited fires only for user typing, not for setText, so writing the normal form back does
    // not re-enter this handler.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString normal = NormaliseCategories(typed);
        if (normal != typed) {
            m_text->setText(normal);
            m_text->setCursorPosition(int(normal.size()));
        }
    });

    m_list->addItem("Category Listing:");
    m_list->addItem("");
    // Each letter indexes Descriptions by its distance from 'A', so 'C' reads entry 2.
    for (QChar letter : table.DefinedSet().mid(1))
        m_list->addItem(letter + QString(" = ") +
                        table.Descriptions()[size_t(letter.unicode() - 'A')].trimmed());
    m_list->addItem("* = Always");
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ToggleLine(m_list->row(item)); });
}

bool CategoryPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::FocusOut) m_list->clearSelection();
    return QObject::eventFilter(watched, event);
}

void CategoryPicker::ToggleLine(int row) {
    // Rows 0 and 1 are the heading and the blank line, which carry no category.
    if (row < 2) return;
    const QChar c = m_list->item(row)->text().at(0);
    QString text = m_text->text();
    // remove drops every copy of the letter, so "AB" with B gives "A", while with C it gives "ABC"
    // before normalising.
    if (text.contains(c))
        text.remove(c);
    else
        text += c;
    text = NormaliseCategories(text);
    m_text->setText(text);
    // Focus returns to the box with the cursor at the end, so typing can continue.
    m_text->setFocus();
    m_text->setCursorPosition(int(text.size()));
}
