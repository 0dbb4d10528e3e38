#pragma once
// Mounts for the tests of read-only folders and full disks (need root):
// each is undone when the object goes.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>

class TestMount {
public:
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    ~TestMount() {
        if (m_mounted) umount2(m_target.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

    // `source` seen again at `target`, read-only.
    static TestMount ReadOnlyView(const QString& source, const QString& target) {
        TestMount m(target);
        const QByteArray from = QFile::encodeName(source);
        m.m_mounted = mount(from.constData(), m.m_target.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (m.m_mounted && mount(nullptr, m.m_target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                 nullptr) != 0) {
            umount2(m.m_target.constData(), MNT_DETACH);
            m.m_mounted = false;
        }
        return m;
    }
    // A disk of `bytes` at `target`, which fills up soon; with room for
    // `files` files when given.
    static TestMount SmallDisk(const QString& target, qint64 bytes, int files = 0) {
        TestMount m(target);
        QByteArray size = "size=" + QByteArray::number(bytes);
        if (files > 0) size += ",nr_inodes=" + QByteArray::number(files + 1);
        m.m_mounted = mount("tmpfs", m.m_target.constData(), "tmpfs", 0, size.constData()) == 0;
        return m;
    }
    TestMount(TestMount&& other) noexcept : m_target(other.m_target), m_mounted(other.m_mounted) {
        other.m_mounted = false;
    }

private:
    explicit TestMount(const QString& target) : m_target(QFile::encodeName(target)) {}
    QByteArray m_target;
    bool m_mounted = false;
};
