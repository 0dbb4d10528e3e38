/*
 * A single application-wide filter replaces the showing of plain-text tool tips with rich text
 * built by MultiLineToolTip; empty and rich-text tips are left to Qt. The filter is created once
 * and owned by the application. Install adds it, and Remove takes it off without deleting it.
 */
#include "ui/ToolTips.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace {

constexpr int kWrapPixels = 400;

class ToolTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString tip = widget->toolTip();
        // Returning false lets Qt show these tips in its usual way.
        if (tip.isEmpty() || Qt::mightBeRichText(tip)) return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), MultiLineToolTip(tip), widget);
        return true;
    }
};

ToolTipFilter* g_filter = nullptr;

} // namespace

QString MultiLineToolTip(const QString& tip) {
    // Escaping first keeps any <, > or & in the tip literal before the <br> tags are added.
    QString lines = tip.toHtmlEscaped();
    lines.replace("\r\n", "<br>").replace('\n', "<br>");
    // A table of fixed width wraps long lines; short tips stay as narrow as their text.
    const int widest = [&] {
        int w = 0;
        // Widths are measured on the unescaped text, line by line, in the tool-tip font.
        const QFontMetrics metrics(QToolTip::font());
        for (const QString& line : QString(tip).replace("\r\n", "\n").split('\n'))
            w = std::max(w, metrics.horizontalAdvance(line));
        return w;
    }();
    // white-space:pre keeps the spacing and stops wrapping; a 600-pixel line would instead go into
    // the 400-pixel table.
    if (widest <= kWrapPixels) return "<p style='white-space:pre'>" + lines + "</p>";
    return QString("<table width=%1><tr><td>%2</td></tr></table>").arg(kWrapPixels).arg(lines);
}

void InstallMultiLineToolTips(QApplication& app) {
    if (!g_filter) g_filter = new ToolTipFilter(&app);
    app.installEventFilter(g_filter);
}

void RemoveMultiLineToolTips(QApplication& app) {
    if (g_filter) app.removeEventFilter(g_filter);
}
