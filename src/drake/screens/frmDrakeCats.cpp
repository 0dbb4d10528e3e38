/*
 * Shows a modal dialog asking which categories the Drake entries being copied should get in the
 * address database, with the title, prompt and button tooltips worded for one entry or for
 * several. The category text box and the category list are handed together to a CategoryPicker
 * built from the category table. When the dialog closes, the caller reads two fields: accept
 * stores the trimmed text in CatReturnVal, turning a blank box into "*", and clears Cancel; reject
 * empties CatReturnVal and sets Cancel.
 */
#include "drake/screens/frmDrakeCats.h"

#include "database/screens/CategoryPicker.h"
#include "ui/DialogButtons.h"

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

    // The box starts as "*", which is also what accept stores when the box is left blank.
    m_text = new QLineEdit("*", this);
    m_text->setObjectName("txtCats");
    m_list = new QListWidget(this);
    m_list->setObjectName("lstCatList");
    new CategoryPicker(m_text, m_list, table);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_text, 0, Qt::AlignTop);
    middle->addWidget(m_list);
    layout->addLayout(middle);
    layout->addLayout(OkCancelRow(this));
    const QString what = one ? "entry" : "entries";
    // The OK and Cancel buttons from OkCancelRow are found by their object names, so only buttons
    // named "cmdOK" or "cmdCancel" get a tooltip.
    for (auto* button : findChildren<QPushButton*>()) {
        if (button->objectName() == "cmdOK") button->setToolTip("Go ahead and copy the " + what);
        if (button->objectName() == "cmdCancel") button->setToolTip("Don't copy the " + what);
    }
}

void frmDrakeCats::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Selecting all the text means the first key the user types replaces the starting "*" rather
    // than adding to it.
    m_text->setFocus();
    m_text->selectAll();
}

void frmDrakeCats::accept() {
    const QString text = m_text->text().trimmed();
    CatReturnVal = text.isEmpty() ? QStringLiteral("*") : text;
    Cancel = false;
    QDialog::accept();
}

void frmDrakeCats::reject() {
    CatReturnVal.clear();
    Cancel = true;
    QDialog::reject();
}
