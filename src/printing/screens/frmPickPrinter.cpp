/*
 * Shows the installed printers in a sorted list with a CListSearch attached. exec preselects a
 * printer and clears PrinterName unless the dialog is accepted. Select, reached by the button or a
 * double click, copies the chosen name into both PrinterName and AskPrinter.
 */
#include "printing/screens/frmPickPrinter.h"

#include "ui/CListSearch.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmPickPrinter::frmPickPrinter(const QStringList& printers, std::function<void()> beep, QWidget* parent)
    : QDialog(parent), m_search(new CListSearch(std::move(beep))) {
    setObjectName("frmPickPrinter");
    setWindowTitle("Select Printer");
    setModal(true);
    // Parented to the dialog, so it is deleted with it.
    m_search->setParent(this);

    m_list = new QListWidget(this);
    m_list->setObjectName("lstPtr");
    // Must come before SetClient below, which refuses a QListWidget that does not sort.
    m_list->setSortingEnabled(true);
    m_list->addItems(printers);
    m_search->SetClient(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &frmPickPrinter::Select);

    auto* select = new QPushButton("Select", this);
    select->setObjectName("cmdSelect");
    select->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    // Keeps Enter on Select instead of Cancel.
    cancel->setAutoDefault(false);
    connect(select, &QPushButton::clicked, this, &frmPickPrinter::Select);
    connect(cancel, &QPushButton::clicked, this, &frmPickPrinter::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

int frmPickPrinter::exec() {
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
    // AskPrinter is tried second, so it wins when both are listed. For example, PrinterName "A"
    // and AskPrinter "B" leave "B" current. Empty names are skipped.
    for (const QString& wanted : {PrinterName.trimmed(), AskPrinter.trimmed()}) {
        const auto found = m_list->findItems(wanted, Qt::MatchExactly);
        if (!wanted.isEmpty() && !found.isEmpty()) m_list->setCurrentItem(found.front());
    }
    const int answer = QDialog::exec();
    // Cancel or closing the window empties PrinterName; AskPrinter keeps its incoming value.
    if (answer != Accepted) PrinterName.clear();
    return answer;
}

void frmPickPrinter::Select() {
    QListWidgetItem* item = m_list->currentItem();
    // Does nothing unless an item is both current and selected, so the dialog stays open when
    // there is no choice.
    if (!item || !item->isSelected()) return;
    PrinterName = AskPrinter = item->text();
    accept();
}
