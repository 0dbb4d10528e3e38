/*
 * Attaches a filter object, owned by the line edit, that normalises the text whenever the focus
 * enters or leaves. It also refits the minimum width when the font or style changes and recolours
 * the text after every change.
 */
#include "ui/NumberBox.h"

#include "ui/TextRoom.h"

#include "platform/NumberText.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

NumberBox* NumberBox::Attach(QLineEdit* box, bool allowNegative) { return new NumberBox(box, allowNegative); }

NumberBox::NumberBox(QLineEdit* box, bool allowNegative)
    : QObject(box), m_box(box), m_allowNegative(allowNegative) {
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, &NumberBox::UpdateColour);
    FitWidth();
}

// Seven characters ("-10.125") show whole, whatever the layout offers.
void NumberBox::FitWidth() { m_box->setMinimumWidth(LineEditWidthFor(m_box, QStringLiteral("-00.000"))); }

QString NumberBox::TextOf(double value) {
    // Zero, including -0.0 (which compares equal to 0), shows as "0" and never as "-0".
    if (value == 0) return QStringLiteral("0");
    // Up to 15 significant digits with trailing zeros dropped, so 0.125 gives "0.125" and 2.0
    // gives "2".
    return QString::number(value, 'g', 15);
}

// nearbyint uses the current rounding mode, which rounds halves to even by default: 0.0625 gives
// 62.5, then 62, then 0.062.
double NumberBox::RoundThree(double value) { return std::nearbyint(value * 1000.0) / 1000.0; }

// Text with no leading number reads as 0.
double NumberBox::Value() const { return platform::LeadingNumber(m_box->text()).value_or(0); }

void NumberBox::SetValue(double value) { m_box->setText(TextOf(value)); }

void NumberBox::SetSingle(double value) { m_box->setText(platform::RealToText(value)); }

bool NumberBox::Invalid() const {
    const double value = Value();
    // The text is red whenever it is not exactly the standard form: "1.50" differs from "1.5", and
    // "abc" reads as 0 but differs from "0".
    return m_box->text().trimmed() != TextOf(value) || (!m_allowNegative && value < 0);
}

void NumberBox::UpdateColour() {
    QPalette p = m_box->palette();
    // The normal colour is taken from the parent widget, so the box must have a parent.
    p.setColor(QPalette::Text,
               Invalid() ? QColor(Qt::red) : m_box->parentWidget()->palette().color(QPalette::Text));
    m_box->setPalette(p);
}

void NumberBox::Normalise() {
    double value = RoundThree(Value());
    if (!m_allowNegative && value < 0) value = 0;
    // setText fires textChanged, which recolours the box.
    SetValue(value);
}

bool NumberBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Normalising on entry as well means the rounded value is what gets edited.
        Normalise();
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            QTimer::singleShot(0, m_box, [this] { m_box->selectAll(); });
    } else if (event->type() == QEvent::FocusOut) {
        Normalise();
    } else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FitWidth();
    }
    return QObject::eventFilter(watched, event);
}
