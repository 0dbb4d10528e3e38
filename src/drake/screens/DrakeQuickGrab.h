#pragma once
// Quick Grab: the address of the client open in Drake at this moment.
#include <QString>

struct MainSettings;
class QWidget;
namespace platform {
struct Services;
class PrintFileDecrypter;
class WindowTitles;
} // namespace platform

struct QuickGrabContext {
    const platform::Services& services;
    MainSettings& settings; // Drake's folders; DrakeYear follows the window
    int majorVersion;
    platform::PrintFileDecrypter* decrypter = nullptr;
    platform::WindowTitles* windows = nullptr;
    QWidget* parent = nullptr; // the picking screen is shown over it
};

// The address chosen, or empty (with the reason shown when there is one).
QString RunQuickGrab(const QuickGrabContext& context);
