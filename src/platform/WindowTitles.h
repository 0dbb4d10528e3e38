#pragma once
// The titles of the desktop's top-level windows, hidden ones included, top
// of the stacking order first.
#include <QStringList>

#include <optional>

namespace platform {

class WindowTitles {
public:
    virtual ~WindowTitles() = default;
    // Nothing when the session offers no window list (Wayland without X11).
    virtual std::optional<QStringList> TopLevelTitles() = 0;
};

} // namespace platform
