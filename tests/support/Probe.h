#pragma once
// Runs the shared-file probe as a second process.
#include <QProcess>
#include <QString>

#include <memory>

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
