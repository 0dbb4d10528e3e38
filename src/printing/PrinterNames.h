#pragma once
// How printers are named to the user: definitions store a printer's short
// name, the text after any Windows-style server or port prefix.
#include "platform/Printers.h"

#include <QString>

// The text after the last backslash or colon, trimmed; the whole name,
// trimmed, when it has neither.
QString ShortPrinterName(const QString& name);

// The queue with this short name; null when there is none.
const platform::PrintQueue* QueueByShortName(const platform::PrintQueueList& list, const QString& shortName);

// The system's default queue, or the first one listed when the system names
// none; empty when there are no queues.
QString DefaultOrFirstQueue(const platform::PrintQueueList& list);
