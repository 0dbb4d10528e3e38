/*
 * Screen layout checks for widget tests. TextRoom measures, from the style's rectangles, the width
 * a line edit or combo box gives its text. ExpectNothingClipped walks a window's visible children
 * and requires each caption to fit its size hint, each shown text to fit its box, and each child
 * to lie within the window.
 */
#include "support/LayoutChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

int TextRoom(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins tm = box->textMargins();
    // For example, a contents rectangle 100 pixels wide with no text margins leaves 96 pixels.
    return contents.width() - tm.left() - tm.right() - 2 * 2; // the line edit's own margin each side
}

int TextRoom(const QComboBox* box) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
}

void ExpectNothingClipped(QWidget* window, const std::string& when) {
    const QRect inside = window->rect();
    for (QWidget* c : window->findChildren<QWidget*>()) {
        // Children belonging to another top-level window, such as a popup, are skipped, because
        // their position means nothing against this window's rectangle.
        if (!c->isVisible() || c->window() != window) continue;
        auto* line = qobject_cast<QLineEdit*>(c);
        auto* combo = qobject_cast<QComboBox*>(c);
        // A button with neither caption nor icon (a focus catcher) shows nothing to cut.
        auto* button = qobject_cast<QPushButton*>(c);
        const bool shows = button && (!button->text().isEmpty() || !button->icon().isNull());
        const bool captioned = shows || qobject_cast<QLabel*>(c) || qobject_cast<QCheckBox*>(c) || line;
        if (!captioned && !combo) continue;
        const QString text = combo ? combo->currentText() : c->property("text").toString();
        const std::string name = when + ": " + c->objectName().toStdString() + " '" + text.toStdString() + "'";
        if (captioned) {
            // Buttons need their full size hint, while labels, check boxes and line edits need
            // only their minimum size hint.
            QSize need = button ? c->sizeHint() : c->minimumSizeHint();
            if (c->maximumWidth() == c->minimumWidth()) // a narrow button of fixed width: its glyph must fit
                need.setWidth(c->fontMetrics().horizontalAdvance(text));
            EXPECT_GE(c->width(), need.width()) << name;
            EXPECT_GE(c->height(), need.height()) << name;
        }
        // Echo modes other than Normal show characters other than the text, so the text's width
        // says nothing. An empty line edit has nothing to cut.
        if (line && !line->text().isEmpty() && line->echoMode() == QLineEdit::Normal)
            EXPECT_GE(TextRoom(line), line->fontMetrics().horizontalAdvance(text)) << name << ": text cut";
        if (combo) EXPECT_GE(TextRoom(combo), combo->fontMetrics().horizontalAdvance(text)) << name << ": text cut";
        // The child's rectangle is mapped into window coordinates, so nesting inside other widgets
        // is accounted for.
        const QRect at(c->mapTo(window, QPoint(0, 0)), c->size());
        EXPECT_TRUE(inside.contains(at)) << name << " lies outside the window";
    }
}
