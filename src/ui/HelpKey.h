#pragma once
// F1 on any screen shows that screen's help topic. One filter on the
// application does it, so a screen needs no key of its own: a screen is known
// by its object name (help::kScreenTopics), and a window without a topic of
// its own (a message box, a file dialog) shows the topic of the screen it was
// opened from.
#include <QObject>

#include <memory>

class QApplication;
class QWidget;

namespace platform {
struct Services;
}

// The filter works while the object returned lives.
std::unique_ptr<QObject> InstallHelpKey(QApplication& app, const platform::Services& services);

// The topic F1 shows for a widget; 0 when it belongs to no known screen.
int HelpTopicFor(const QWidget* widget);
