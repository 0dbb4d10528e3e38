/*
 * Maps full queue names to the short names that definitions store, and finds a queue again from a
 * short name.
 */
#include "printing/PrinterNames.h"

#include <algorithm>

QString ShortPrinterName(const QString& name) {
    // lastIndexOf gives -1 when neither character occurs, so mid(0) keeps the whole name;
    // `\\host\Labels` becomes `Labels`.
    const qsizetype cut = std::max(name.lastIndexOf('\\'), name.lastIndexOf(':'));
    return name.mid(cut + 1).trimmed();
}

const platform::PrintQueue* QueueByShortName(const platform::PrintQueueList& list, const QString& shortName) {
    for (const platform::PrintQueue& queue : list.queues)
        if (ShortPrinterName(queue.name) == shortName) return &queue;
    return nullptr;
}

QString DefaultOrFirstQueue(const platform::PrintQueueList& list) {
    const QString queue = list.DefaultQueue();
    return queue.isEmpty() && !list.queues.empty() ? list.queues.front().name : queue;
}
