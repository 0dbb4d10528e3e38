#pragma once
// Widths that let a box show a given text whole, in the box's own font and
// style, so that a layout never squeezes a box below what it must show.
#include <QString>

class QComboBox;
class QLineEdit;

int LineEditWidthFor(const QLineEdit* box, const QString& text);
int ComboWidthFor(const QComboBox* box, const QString& text);

// A drop-down list shows its longest entry whole, up to `maxChars` average
// characters (a longer one reads whole in the drop-down part, which is made
// as wide as it).
void FitComboToEntries(QComboBox* box, int maxChars = 40);
