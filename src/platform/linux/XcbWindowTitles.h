#pragma once
// Window titles through X11: the window manager's client list in stacking
// order, then the root window's other children (unmapped ones too). Drake
// runs under Wine, whose windows are X11 windows.
#include "platform/WindowTitles.h"

#include <QString>

namespace platform {

class XcbWindowTitles : public WindowTitles {
public:
    // The display to ask; empty: the session's ($DISPLAY).
    explicit XcbWindowTitles(QString display = {}) : m_display(std::move(display)) {}
    std::optional<QStringList> TopLevelTitles() override;

private:
    QString m_display;
};

} // namespace platform
