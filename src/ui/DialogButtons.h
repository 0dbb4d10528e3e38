#pragma once
// The OK / Cancel row of a dialog: OK is the default button and runs the
// dialog's accept(), Cancel answers Esc and runs reject().
class QDialog;
class QHBoxLayout;

QHBoxLayout* OkCancelRow(QDialog* dialog);
