#pragma once
// The start-up sequence: instance marker, help viewer, database folder, main
// window. Returns the main window, or nothing when the program ended during
// start-up. The window ends the program through ShutDown when it closes.
#include <QStringList>

#include <memory>

class frmMain;

namespace platform {
class InstanceMarker;
}

struct StartedProgram {
    std::unique_ptr<platform::InstanceMarker> marker;
    std::unique_ptr<frmMain> mainWindow; // null when start-up ended the program
};

StartedProgram RunStartup(const QStringList& arguments);

// "/SHOWVER" anywhere in the upper-cased command line.
bool WantsShowVersion(const QStringList& arguments);
