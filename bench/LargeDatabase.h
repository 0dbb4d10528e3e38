#pragma once
// A database folder holding a 100,000-record Envelope.dat (32 MB), made once
// per run, and store reactions for a benchmark, which has nobody to ask.
#include "database/Database.h"

#include <QFile>
#include <QTemporaryDir>

namespace bench {

constexpr int kRecords = 100000;
// Every fiftieth record is a deleted one.
constexpr int kLiveRecords = kRecords - kRecords / 50;

inline QString DatabaseFolder() {
    static QTemporaryDir dir;
    static const bool written = [] {
        QFile f(dir.path() + "/Envelope.dat");
        f.open(QIODevice::WriteOnly);
        const char* cats[] = {"*", "A", "BC", "", "D"};
        for (int i = 0; i < kRecords; ++i) {
            const QString name = QString("Client %1").arg(i);
            const AddressRecord r =
                i % 50 == 7
                    ? AddressRecord::Deleted()
                    : AddressRecord::FromFields(name,
                                                name + QString("\r\n%1 Main St\r\nAnytown, ST 12345").arg(i),
                                                "12345", "", cats[i % 5]);
            f.write(r.bytes.data(), AddressRecord::kSize);
        }
        return true;
    }();
    (void)written;
    return dir.path();
}

// A failed step is not retried.
class NoRetry : public AddressStoreReactions {
public:
    bool RetryFileStep(int, const QString&, const QString&) override { return false; }
    void DatabaseTooLarge(const QString&, qint64) override {}
    void LocksRefused(const QString&) override {}
};

} // namespace bench
