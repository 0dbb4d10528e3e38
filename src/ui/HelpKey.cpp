/*
 * An application-wide event filter catches a plain F1 and finds a help topic. It walks up from the
 * widget that got the key through its parents to the first one whose object name is listed in
 * help::kScreenTopics, then asks the platform services to show that topic.
 */
#include "ui/HelpKey.h"

#include "app/HelpTopics.h"
#include "platform/Services.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

int ScreenTopic(const QString& name) {
    // A linear search of the table; a name that is not listed gives 0.
    for (const help::ScreenTopic& screen : help::kScreenTopics)
        if (name == QLatin1String(screen.screen)) return screen.topic;
    return 0;
}

class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(const platform::Services& services, QObject* parent)
        : QObject(parent), m_services(services) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        const int topic = HelpTopicFor(static_cast<QWidget*>(watched));
        // With no topic the key passes on, so the widget itself still sees F1.
        if (topic == 0) return false;
        m_services.ShowHelpTopic(topic);
        return true;
    }

private:
    // Held by reference, so the services must outlive the filter.
    const platform::Services& m_services;
};

} // namespace

int HelpTopicFor(const QWidget* widget) {
    // A dialog's parent widget is the window it was opened from, so the walk crosses into that
    // screen.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const int topic = ScreenTopic(w->objectName())) return topic;
    return 0;
}

std::unique_ptr<QObject> InstallHelpKey(QApplication& app, const platform::Services& services) {
    auto filter = std::make_unique<HelpKeyFilter>(services, nullptr);
    app.installEventFilter(filter.get()); // a filter that is deleted is dropped
    return filter;
}
