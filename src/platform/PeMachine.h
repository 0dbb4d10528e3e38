#pragma once
// The processor a Windows program or library is built for, from the machine
// field of its PE header.
#include <QByteArray>
#include <QString>

namespace platform {

enum class PeMachine { Unknown, X86, X64 };

// From the first bytes of the file (the DOS header and the PE header it
// points at); Unknown when they are not a PE image of either processor.
PeMachine PeMachineOf(const QByteArray& head);
// Reads as much of the file's head as the PE header needs.
PeMachine PeMachineOfFile(const QString& path);

} // namespace platform
