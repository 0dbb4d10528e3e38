/*
 * Drives one expected modal screen from a timer that polls for the active modal widget and hands
 * it once to the test's action. It fails the test for any further modal screen, for a screen left
 * open, or when no screen appeared before destruction.
 */
#include "ModalScreen.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

ModalScreen::ModalScreen(std::function<void(QWidget*)> act) : m_act(std::move(act)) {
    // Polled rather than waited for: the screen's own event loop runs the timer.
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
}

ModalScreen::~ModalScreen() {
    if (!m_acted) ADD_FAILURE() << "no modal screen was shown";
}

namespace {

QWidget* ShownModal() {
    QWidget* active = QApplication::activeModalWidget();
    return active && active->isVisible() ? active : nullptr;
}

// Dialogs are rejected so that the exec call waiting on them returns. Other widgets are only
// closed.
void Close(QWidget* screen) {
    if (auto* dialog = qobject_cast<QDialog*>(screen))
        dialog->done(QDialog::Rejected);
    else
        screen->close();
}

} // namespace

void ModalScreen::Poll() {
    QWidget* modal = ShownModal();
    // The screen already handled is ignored while it stays on top.
    if (!modal || modal == m_handled) return;
    if (m_acted) {
        ADD_FAILURE() << "unexpected modal screen " << modal->objectName().toStdString() << " (\""
                      << modal->windowTitle().toStdString() << "\")";
        Close(modal);
        return;
    }
    m_acted = true;
    m_handled = modal;
    m_act(modal);
    // A screen left open would wait for a user who never comes.
    if (m_handled && m_handled->isVisible() && m_handled->isModal()) {
        ADD_FAILURE() << "modal screen " << m_handled->objectName().toStdString() << " (\""
                      << m_handled->windowTitle().toStdString() << "\") was left open";
        Close(m_handled);
    }
}
