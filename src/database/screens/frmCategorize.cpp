/*
 * Collects category letters and a mode (add, remove or set exact) for a list of record numbers,
 * then applies them through categories::CategorizeEntries on OK. A CategoryPicker ties the text
 * box to the list of defined categories. With exactly one valid record, the dialog switches to
 * set-exact mode, disables the other two modes and preloads that record's categories. Completed
 * reports the outcome of the write to the caller.
 */
#include "database/screens/frmCategorize.h"

#include "address/FieldEditing.h"
#include "database/Categories.h"
#include "database/Database.h"
#include "database/screens/CategoryPicker.h"
#include "ui/DialogButtons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmCategorize::frmCategorize(AddressStore& store, const DatabaseGuard& guard,
                             const categories::CategoryTable& table, std::vector<int> highlighted,
                             ConflictChooser& chooser, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_store(store),
      m_guard(guard), m_highlighted(std::move(highlighted)), m_chooser(chooser) {
    setObjectName("frmCategorize");
    setWindowTitle("Categorize Entries");
    setModal(true);

    m_text = new QLineEdit(this);
    m_text->setObjectName("txtCategories");
    m_text->setToolTip(
        "Category(s) to be added to, removed from, or set exactly to the highlighted entry(s)");

    m_optAdd = new QRadioButton("&Add category(s)", this);
    m_optAdd->setObjectName("optAdd");
    m_optAdd->setToolTip("Add specified category(s) to highlighted entry(s)");
    m_optRemove = new QRadioButton("&Remove category(s)", this);
    m_optRemove->setObjectName("optRemove");
    m_optRemove->setToolTip("Remove specified category(s) from highlighted entry(s)");
    m_optSet = new QRadioButton("&Set exact category(s)", this);
    m_optSet->setObjectName("optSet");
    m_optSet->setToolTip("Set category(s) for highlighted entry(s) to only those specified above");
    m_optAdd->setChecked(true);

    m_list = new QListWidget(this);
    m_list->setObjectName("lstCategories");
    // The list is drawn in the dialog's tooltip colours.
    QPalette tip = m_list->palette();
    tip.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, palette().color(QPalette::ToolTipText));
    m_list->setPalette(tip);
    new CategoryPicker(m_text, m_list, table);

    const auto& records = m_store.LoadedRecords();
    // Record number 0 and numbers past the loaded records fail this test, so such a single entry
    // keeps all three modes and an empty box.
    if (m_highlighted.size() == 1 && m_highlighted[0] > 0 && size_t(m_highlighted[0]) < records.size()) {
        const AddressRecord& only = records[size_t(m_highlighted[0])];
        m_optAdd->setEnabled(false);
        m_optRemove->setEnabled(false);
        m_optSet->setChecked(true);
        setWindowTitle("Specify Categories for " + only.DisplayName());
        m_text->setText(only.Categories());
    } else if (m_highlighted.size() > 1) {
        setWindowTitle("Categorize Multiple Entries");
    }

    auto* options = new QVBoxLayout;
    options->addWidget(m_text);
    options->addWidget(m_optAdd);
    options->addWidget(m_optRemove);
    options->addWidget(m_optSet);
    options->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(options);
    top->addWidget(m_list);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(OkCancelRow(this));
}

void frmCategorize::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus and selection are set once the dialog is shown, so typing replaces any preloaded
    // categories at once.
    m_text->setFocus();
    m_text->selectAll();
}

void frmCategorize::accept() {
    // An empty normalised text writes nothing but still closes as accepted, leaving m_completed
    // true.
    const QString text = NormaliseCategories(m_text->text());
    if (!text.isEmpty()) {
        // Set exact wins over Remove, and Add is used when neither is checked.
        const auto mode = m_optSet->isChecked()      ? categories::CategorizeMode::SetExact
                          : m_optRemove->isChecked() ? categories::CategorizeMode::Remove
                                                     : categories::CategorizeMode::Add;
        // m_completed becomes false when the user cancels at a file-error prompt during the write;
        // the dialog still closes as accepted.
        m_completed = categories::CategorizeEntries(m_store, m_guard, m_highlighted, text, mode, m_chooser);
    }
    QDialog::accept();
}
