/*
 * Holds a named system semaphore, created with one permit when none exists yet, for the object's
 * lifetime.
 */
#include "platform/linux/InstanceMarker.h"

#include <QSystemSemaphore>

namespace platform {

InstanceMarker::InstanceMarker(const QString& name)
    : m_marker(std::make_unique<QSystemSemaphore>(name, 1, QSystemSemaphore::Open)) {}

InstanceMarker::~InstanceMarker() = default;

} // namespace platform
