/*
 * Installs one key filter on a drop-down list and another on its popup view, so the step keys work
 * whether the list is closed or open. The filter object is a child of the box and is deleted with
 * it.
 */
#include "ui/ComboStepKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

void ComboStepKeys::Attach(QComboBox* box) { new ComboStepKeys(box); }

ComboStepKeys::ComboStepKeys(QComboBox* box) : QObject(box), m_box(box) {
    box->installEventFilter(this);
    box->view()->installEventFilter(this);
}

void ComboStepKeys::Step(QComboBox* box, int delta) {
    box->hidePopup();
    // For example, from index 0 the "-" key gives -1, which is outside 0 to count-1, so the
    // selection stays where it is.
    const int next = box->currentIndex() + delta;
    if (next >= 0 && next < box->count()) box->setCurrentIndex(next);
}

bool ComboStepKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text == "+" || text == "=") {
            Step(m_box, 1);
            return true;
        }
        if (text == "-") {
            Step(m_box, -1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
