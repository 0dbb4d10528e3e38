#pragma once
// Layout checks for screens: every caption and every box's text has the room
// it needs, inside the window.
#include <string>

class QComboBox;
class QLineEdit;
class QWidget;

// The width a box gives its text, measured from the style's own rectangles.
int TextRoom(const QLineEdit* box);
int TextRoom(const QComboBox* box);

// Buttons, labels and check boxes show their captions whole, line edits
// their text and drop-down lists their current entry; nothing lies outside
// the window. `when` names the state in failure messages.
void ExpectNothingClipped(QWidget* window, const std::string& when);
