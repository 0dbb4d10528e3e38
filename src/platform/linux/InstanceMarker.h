#pragma once
// The system-wide named marker that announces a running copy of the program.
// Its existence is never checked: a second copy starts normally.
#include <QString>

#include <memory>

class QSystemSemaphore;

namespace platform {

class InstanceMarker {
public:
    explicit InstanceMarker(const QString& name);
    ~InstanceMarker();

private:
    std::unique_ptr<QSystemSemaphore> m_marker;
};

} // namespace platform
