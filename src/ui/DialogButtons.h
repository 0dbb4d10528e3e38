#pragma once
// The buttons of a dialog: named buttons that Enter does not press, and the
// OK / Cancel row, where OK is the default button and runs the dialog's
// accept(), Cancel answers Esc and runs reject().
#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

QPushButton* DialogButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {});

// The row, right-aligned: the buttons are named "cmdOK" and "cmdCancel".
QHBoxLayout* OkCancelRow(QDialog* dialog, const QString& ok = "OK", const QString& okTip = {},
                         const QString& cancelTip = {});
