/*
 * Connects a lambda to the application's focus signal with the window as its context, so the call
 * also stops if the window is destroyed first.
 */
#include "ui/FocusWatch.h"

#include <QApplication>
#include <QWidget>

FocusWatch::FocusWatch(QWidget* window, std::function<void(QWidget* now)> onFocus)
    : m_connection(QObject::connect(qApp, &QApplication::focusChanged, window,
                                    [window, onFocus = std::move(onFocus)](QWidget*, QWidget* now) {
                                        // A null widget, meaning the focus left every widget, is
                                        // skipped.
                                        if (now && now->window() == window) onFocus(now);
                                    })) {}

FocusWatch::~FocusWatch() { QObject::disconnect(m_connection); }
