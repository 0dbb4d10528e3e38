/*
 * Builds a dialog of 26 line edits, one for each letter A to Z, each bound to the matching
 * description in the shared category table. Each keystroke writes into the table and rebuilds its
 * legend, which the sample label shows as its tooltip. accept saves the table to the path given at
 * construction.
 */
#include "database/screens/frmCatDefine.h"

#include "database/Categories.h"
#include "ui/KeyboardFocusSelect.h"
#include "ui/TextBoxMenu.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmCatDefine::frmCatDefine(categories::CategoryTable& table, const QString& path, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_table(table),
      m_path(path) {
    setObjectName("frmCatDefine");
    setWindowTitle("Category Definitions");
    setModal(true);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 26; ++i) {
        const QChar letter('A' + i);
        auto* label = new QLabel(QString("&%1:").arg(letter), this);
        auto* box = new QLineEdit(m_table.Descriptions()[size_t(i)], this);
        box->setObjectName(QString("txtCat%1").arg(letter));
        box->setMaxLength(20);
        label->setBuddy(box);
        KeyboardFocusSelect::Attach(box);
        clsTBMenu::Attach(box);
        // Letters A–M fill columns 0–1 and N–Z fill columns 2–3; for example, i=15 ('P') gives
        // column 2, row 2.
        const int column = i < 13 ? 0 : 2, row = i % 13;
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
        // i is captured by value so each box writes its own slot, and the change reaches the
        // caller's table at once, before OK is pressed.
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString& text) {
            m_table.Descriptions()[size_t(i)] = text;
            m_table.RebuildLegend();
            m_sample->setToolTip(m_table.Legend());
        });
    }
    m_sample = new QLabel("Hover the mouse cursor over this box\r\nto see how the tooltip will look", this);
    m_sample->setObjectName("lblSample");
    m_sample->setFrameShape(QFrame::Box);
    m_sample->setToolTip(m_table.Legend());
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmCatDefine::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_sample);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void frmCatDefine::accept() {
    m_table.SaveCategories(m_path);
    QDialog::accept();
}
