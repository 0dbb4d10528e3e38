#pragma once
// Calls back when the keyboard focus moves to a widget of one window. The
// watch ends with the object that holds it: a window being destroyed moves
// the focus after its own destructor has run, and a callback then would reach
// a half-destroyed screen.
#include <QMetaObject>

#include <functional>

class QWidget;

class FocusWatch {
public:
    FocusWatch(QWidget* window, std::function<void(QWidget* now)> onFocus);
    ~FocusWatch();
    FocusWatch(const FocusWatch&) = delete;
    FocusWatch& operator=(const FocusWatch&) = delete;

private:
    QMetaObject::Connection m_connection;
};
