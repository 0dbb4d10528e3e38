#pragma once
// A text box that gets the focus by keyboard selects its whole text; by mouse
// it keeps the caret where it was clicked.
#include <QCoreApplication>
#include <QObject>

class QWidget;

class KeyboardFocusSelect : public QObject {
public:
    static void Attach(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
