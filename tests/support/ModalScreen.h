#pragma once
// Acts on the next modal screen the code under test shows, from inside the
// event loop that screen runs, the way a user would.
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalScreen {
public:
    // Watches from now on; `act` runs once, on the first modal screen shown.
    // Any later modal screen is a test failure, and is closed.
    explicit ModalScreen(std::function<void(QWidget*)> act);
    // A test failure when no modal screen was shown while this was alive.
    ~ModalScreen();

    ModalScreen(const ModalScreen&) = delete;
    ModalScreen& operator=(const ModalScreen&) = delete;

    bool acted() const { return m_acted; }

private:
    void Poll();

    std::function<void(QWidget*)> m_act;
    QTimer m_timer;
    bool m_acted = false;
    QPointer<QWidget> m_handled;
};
