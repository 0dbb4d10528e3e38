#pragma once
// The Intelligent Mail barcode's serial-number counter: a small file in the
// database folder that every workstation takes its numbers from, under an
// exclusive share, so that no two envelopes get the same number.
#include "app/DataFiles.h"

#include <QString>

// The counter file on this machine.
QString SerialCounterFile(const DataFiles& files);

struct SerialRange {
    qint64 first = 0;
    QString error; // names the file and what is wrong; nothing was taken
};

// Takes `count` numbers in one step: gives the first and leaves the one after
// the last for the next job. A counter that does not exist yet starts at 1.
// A counter that cannot be read or holds no number is an error, never taken
// as new; so is a range that would pass `largest`. Waits up to `waitMs`
// while another workstation holds the counter.
SerialRange TakeSerials(const QString& path, qint64 count, qint64 largest, int waitMs = 10000);
