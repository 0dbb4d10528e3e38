#pragma once
// Runs the shared-file probe as a second process.
#include <QProcess>
#include <QString>

#include <memory>
#include <sys/types.h>

// "opened", "violation" or "failed".
QString ProbeOpen(const QString& path, const QString& access, const QString& share);

// A process that holds the file open until it is destroyed.
class ProbeHolder {
public:
    ProbeHolder(const QString& path, const QString& access, const QString& share);
    ~ProbeHolder();
    QString outcome() const { return m_outcome; }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_outcome;
};

std::unique_ptr<QProcess> StartProbe(const QStringList& arguments);

// A user of the machine for the tests that need two people: its own group and
// an office group it shares with the others.
struct ProbeUser {
    uid_t uid;
    gid_t ownGroup;
    gid_t officeGroup;
};

// Runs the probe as that user (needs root), from a copy in `programFolder`,
// as the build folder may be closed to other users.
std::unique_ptr<QProcess> StartProbeAs(const ProbeUser& user, const QString& programFolder,
                                       const QStringList& arguments);
