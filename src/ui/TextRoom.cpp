/*
 * Computes the pixel width a line edit or combo box needs to show a given text. It measures the
 * text in the box's font, adds the box's own margins, and lets the current style add its frame
 * through sizeFromContents. FitComboToEntries uses these widths to set both the combo's minimum
 * width and its list's.
 */
#include "ui/TextRoom.h"

#include <QComboBox>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {
// The margin a line edit keeps on each side of its text, and the cursor.
constexpr int kLineEditMargin = 2;
constexpr int kCursor = 2;
} // namespace

int LineEditWidthFor(const QLineEdit* box, const QString& text) {
    const QMargins tm = box->textMargins(), cm = box->contentsMargins();
    const int w = box->fontMetrics().horizontalAdvance(text) + 2 * kLineEditMargin + kCursor + tm.left() +
                  tm.right() + cm.left() + cm.right();
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    // A box without a frame gets no frame width from the style.
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, box->fontMetrics().height()), box)
        .width();
}

int ComboWidthFor(const QComboBox* box, const QString& text) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    // No margins are added here; the style's combo size adds the frame, the padding and the arrow.
    const int w = box->fontMetrics().horizontalAdvance(text) + kCursor;
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(w, box->fontMetrics().height()), box)
        .width();
}

void FitComboToEntries(QComboBox* box, int maxChars) {
    QString longest;
    int widest = 0;
    for (int i = 0; i < box->count(); ++i) {
        const int w = box->fontMetrics().horizontalAdvance(box->itemText(i));
        // The comparison is strict, so among equally wide entries the first one is kept.
        if (w > widest) {
            widest = w;
            longest = box->itemText(i);
        }
    }
    // The cap is an empty combo's width plus maxChars average characters; at 7 pixels a character,
    // 40 characters add 280 pixels.
    const int cap = ComboWidthFor(box, {}) + box->fontMetrics().averageCharWidth() * maxChars;
    box->setMinimumWidth(std::min(ComboWidthFor(box, longest), cap));
    // The popup list follows the widest entry even past the cap, at 40 pixels more than its text.
    box->view()->setMinimumWidth(widest + 40);
}
