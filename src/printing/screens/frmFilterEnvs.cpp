/*
 * Builds the filter dialog. Two radio buttons choose between showing all sizes and filtering by
 * printer. A checklist holds the fixed kAlwaysShown row and then the installed printers, sorted
 * without regard to case; each printer is ticked when PrinterFilterHas finds it in the current
 * list. The caller's flag and list string are bound by reference and written only in accept, so
 * Cancel leaves them unchanged. The list and the two selection buttons are enabled only while the
 * filter is on.
 */
#include "printing/screens/frmFilterEnvs.h"

#include "envelope/SizeList.h"
#include "ui/DialogButtons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QListWidgetItem* CheckItem(const QString& text, bool checked) {
    auto* item = new QListWidgetItem(text);
    // Items are checkable, selectable and enabled but not editable, so the printer names cannot be
    // changed in place.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

frmFilterEnvs::frmFilterEnvs(const QStringList& printers, bool& on, QString& list, QWidget* parent)
    : QDialog(parent), m_on(on), m_filterList(list) {
    setObjectName("frmFilterEnvs");
    setWindowTitle("Filter Envelope Size List");
    setModal(true);

    auto* note = new QLabel("You can filter which envelope definitions you want to select from, based on "
                            "which printer the envelope is set to go to.",
                            this);
    note->setWordWrap(true);
    m_off = new QRadioButton("&Filter Off - Show All Envelope Sizes", this);
    m_off->setObjectName("optOff");
    m_onOption = new QRadioButton("Filter &On - Only Show Envelope Sizes for the Following Printers:", this);
    m_onOption->setObjectName("optOn");

    m_list = new QListWidget(this);
    m_list->setObjectName("lstFilter");
    QStringList sorted = printers;
    // Sorting ignores case: "brother" comes before "Canon", where a plain comparison would put
    // "Canon" first.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Row 0 starts checked and is never saved. CheckAll and accept both start at row 1.
    m_list->addItem(CheckItem(kAlwaysShown, true));
    for (const QString& name : sorted) m_list->addItem(CheckItem(name, PrinterFilterHas(list, name)));
    // Lets eventFilter pick a current row when the list gains focus.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemChanged, this, &frmFilterEnvs::ItemChanged);

    m_none = DialogButton(this, "cmdNone", "Select &None", "Unselect all listed printers");
    m_all = DialogButton(this, "cmdAll", "Select &All", "Select all listed printers");
    connect(m_none, &QPushButton::clicked, this, [this] { CheckAll(false); });
    connect(m_all, &QPushButton::clicked, this, [this] { CheckAll(true); });

    (on ? m_onOption : m_off)->setChecked(true);
    // The two radio buttons form one exclusive group, so every switch toggles m_off, and this one
    // connection covers both. The direct call below sets the initial enabled state, because
    // setChecked ran before this connection existed.
    connect(m_off, &QRadioButton::toggled, this, &frmFilterEnvs::FilterChosen);
    FilterChosen();

    auto* selection = new QHBoxLayout;
    selection->addWidget(m_none);
    selection->addWidget(m_all);
    selection->addStretch();
    QHBoxLayout* buttons = OkCancelRow(this, "OK", "Save changes to envelope filter settings",
                                           "Cancel changes to envelope filter settings");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(m_off);
    layout->addWidget(m_onOption);
    layout->addWidget(m_list);
    layout->addLayout(selection);
    layout->addLayout(buttons);
}

void frmFilterEnvs::FilterChosen() {
    const bool on = m_onOption->isChecked();
    // Turning the filter on makes row 0 current, when the list has rows. Turning it off clears the
    // selection.
    if (on && m_list->count() > 0)
        m_list->setCurrentRow(0);
    else if (!on)
        m_list->clearSelection();
    for (QWidget* w : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_none), static_cast<QWidget*>(m_all)})
        w->setEnabled(on);
}

void frmFilterEnvs::CheckAll(bool checked) {
    // Starts at row 1 so Select None cannot uncheck the always-shown row.
    for (int row = 1; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void frmFilterEnvs::ItemChanged(QListWidgetItem* item) {
    // The two printer choices are always shown.
    if (m_list->row(item) == 0 && item->checkState() != Qt::Checked) item->setCheckState(Qt::Checked);
}

bool frmFilterEnvs::eventFilter(QObject* watched, QEvent* event) {
    // Focus entering the list with nothing selected makes row 0 current, so keyboard navigation
    // has a starting point.
    if (watched == m_list && event->type() == QEvent::FocusIn && m_list->selectedItems().isEmpty() &&
        m_list->count() > 0)
        m_list->setCurrentRow(0);
    return QDialog::eventFilter(watched, event);
}

void frmFilterEnvs::accept() {
    // The flag and list string are written only here, on OK.
    m_on = m_onOption->isChecked();
    QStringList chosen;
    for (int row = 1; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked) chosen << m_list->item(row)->text();
    // Only the ticked printer rows reach the saved list; row 0 is left out.
    m_filterList = PrinterFilterOf(chosen);
    QDialog::accept();
}
