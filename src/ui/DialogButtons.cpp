/*
 * Builds the push buttons of a dialog and its usual OK/Cancel row, each parented to the widget
 * passed in. The row is a new layout that the caller must add to the dialog.
 */
#include "ui/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QPushButton* DialogButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // Without auto-default, a button that takes the focus does not become the default, so Enter
    // keeps going to the dialog's own default button.
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* OkCancelRow(QDialog* dialog, const QString& ok, const QString& okTip, const QString& cancelTip) {
    auto* okButton = new QPushButton(ok, dialog);
    okButton->setObjectName("cmdOK");
    okButton->setToolTip(okTip);
    okButton->setDefault(true);
    auto* cancelButton = DialogButton(dialog, "cmdCancel", "Cancel", cancelTip);
    QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    // The stretch goes first so that both buttons sit at the right edge.
    row->addStretch();
    row->addWidget(okButton);
    row->addWidget(cancelButton);
    return row;
}
