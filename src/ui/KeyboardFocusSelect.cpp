/*
 * One filter object, created on the first Attach and owned by the application, is shared by every
 * attached box. On a keyboard focus-in it queues a select-all that runs on the next pass of the
 * event loop.
 */
#include "ui/KeyboardFocusSelect.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

void KeyboardFocusSelect::Attach(QWidget* box) {
    static KeyboardFocusSelect* filter = nullptr;
    if (!filter) filter = new KeyboardFocusSelect(qApp);
    box->installEventFilter(filter);
}

bool KeyboardFocusSelect::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Mouse focus and other reasons, such as a window being activated, leave the text as it
        // is. The box is the timer's context, so a box destroyed before the timer fires gets no
        // call.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason) {
            // After the box's own focus handling, which may move the caret.
            QTimer::singleShot(0, watched, [watched] {
                if (auto* line = qobject_cast<QLineEdit*>(watched))
                    line->selectAll();
                else if (auto* text = qobject_cast<QPlainTextEdit*>(watched))
                    text->selectAll();
            });
        }
    }
    // The event is never consumed, so the box still handles its own focus.
    return QObject::eventFilter(watched, event);
}
