#pragma once
// Small writers of Drake's file formats, built from their documented
// layouts, and a drive C mapped to a temporary folder.
#include "drake/DrakeClient.h"
#include "drake/K1KeyTable.h"
#include "platform/DriveMap.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace fixtures {

// Bytes of the text at an offset of a fixed-size record.
inline void Put(QByteArray& record, int offset, const QByteArray& text) {
    for (int i = 0; i < text.size() && offset + i < record.size(); ++i) record[offset + i] = text[i];
}

// A Drake drive C in a temporary folder, with a drive map pointing at it.
class DrakeDrive {
public:
    explicit DrakeDrive(int year, QString pfDir = "C:\\DRAKE#\\PF", QString ftDir = "C:\\DRAKE#\\FT")
        : m_drives(m_store), m_pf(std::move(pfDir)), m_ft(std::move(ftDir)), m_year(year) {
        m_drives.SetDrive('C', m_root.path());
    }

    QString Root() const { return m_root.path(); }
    // The local path of a path below the drive ("DRAKE24/PF/x"), folders made.
    QString Path(const QString& below) const {
        const QString path = m_root.filePath(below);
        QDir().mkpath(QFileInfo(path).absolutePath());
        return path;
    }
    QString Write(const QString& below, const QByteArray& bytes, int daysOld = 0) const {
        const QString path = Path(below);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        if (daysOld) {
            QFile touched(path);
            touched.open(QIODevice::ReadWrite);
            touched.setFileTime(QDateTime::currentDateTime().addDays(-daysOld),
                                QFileDevice::FileModificationTime);
        }
        return path;
    }
    QString YearFolder() const { return QString("DRAKE%1").arg(m_year % 100, 2, 10, QChar('0')); }

    drake::DrakeAccess Access(int drakeCase = 0) const {
        drake::DrakeAccess access{drake::DrakeLocations(m_pf, m_ft, m_year), &m_drives, nullptr, drakeCase,
                                  QDate::currentDate()};
        return access;
    }

private:
    QTemporaryDir m_root;
    platform::MemorySettingsStore m_store;
    platform::DriveMap m_drives;
    QString m_pf, m_ft;
    int m_year;
};

// One calculated-returns record.
struct CsmFields {
    QByteArray tin = "123456789", clientName = "SMITH JOHN";
    QByteArray date = QByteArray("\0\0\x2F\xDC", 4); // 15 Jan 2010
    QByteArray tpFirst = "JOHN", tpMiddle = "A", tpLast = "SMITH", tpSuffix;
    QByteArray spFirst, spMiddle, spLast, spSuffix;
    QByteArray street = "12 ELM ST", second, city = "SPRINGFIELD", state = "IL", zip = "62701";
};
inline QByteArray CsmRecord(const CsmFields& f) {
    QByteArray r(1022, '\0');
    Put(r, 0, f.tin);
    Put(r, 9, f.clientName);
    Put(r, 99, f.date);
    Put(r, 655, f.tpFirst);
    Put(r, 675, f.tpMiddle);
    Put(r, 676, f.tpLast);
    Put(r, 696, f.tpSuffix);
    Put(r, 705, f.spFirst);
    Put(r, 725, f.spMiddle);
    Put(r, 726, f.spLast);
    Put(r, 746, f.spSuffix);
    Put(r, 776, f.street);
    Put(r, 811, f.second);
    Put(r, 846, f.city);
    Put(r, 868, f.state);
    Put(r, 870, f.zip);
    return r;
}
// The packed date bytes of a day.
inline QByteArray CsmDate(const QDate& d) {
    const bool late = d.month() >= 8;
    const int b4 = (d.year() >= 2028 ? d.year() - 2028 : d.year() - 1900) * 2 + (late ? 1 : 0);
    const int b3 = (late ? d.month() - 8 : d.month()) * 32 + d.day();
    return QByteArray("\0\0", 2) + char(b3) + char(b4);
}

// Bill fields: each a header of the year's size with the length byte, then the text.
inline QByteArray BillFields(const QStringList& fields, int year) {
    const int header = year >= 2013 ? 16 : year >= 2006 ? 8 : year >= 1998 ? 4 : 3;
    const int lengthAt = year >= 2013 ? 4 : year >= 1998 ? 3 : 2;
    QByteArray out;
    for (const QString& field : fields) {
        QByteArray h(header, '\x01');
        h[lengthAt] = char(field.size());
        out += h + field.toLatin1();
    }
    return out;
}
inline QByteArray BillMarker(int year) {
    return year < 2013 ? QByteArray("\x04\x00"
                                    "BILL",
                                    6)
                       : QByteArray("\x00\x00"
                                    "BILL",
                                    6);
}
// The head of a print file: name in columns 1-22, return kind and version.
inline QByteArray PrintFileHead(const QByteArray& name, const QByteArray& kind = "IND",
                                const QByteArray& version = "00") {
    QByteArray head = name.leftJustified(32, ' ') + kind + version;
    return head.leftJustified(40, ' ');
}

// A K-1 field: key, length byte, bytes to skip, text.
inline QByteArray K1Field(const drake::K1Key& key, int version, const QByteArray& text) {
    QByteArray out;
    out += char(key.a & 0xFF);
    out += char(key.a >> 8);
    out += char(key.b & 0xFF);
    if (drake::K1KeySize(version) == 4) out += char(key.b >> 8);
    out += char(text.size());
    out += QByteArray(key.skip, '\x7F');
    return out + text;
}
inline QByteArray SectionMarker(const drake::K1Row& row) {
    return QByteArray(1, '\0') + QByteArray(row.section.data(), qsizetype(row.section.size()));
}

// An e-file: the head with the return kind, the manifest, posting block,
// filer group and K-1 forms.
struct EfileFields {
    QString kind = "1040", schemaYear = "2023";
    QString ssn = "123456789", name = "SMITH JOHN", manifestName = "JOHN SMITH";
    QString addr1, addr2 = "12 ELM ST", city = "SPRINGFIELD", state = "IL", zip = "627011234";
    QString filerGroup; // the filer group's lines, without its begin and end
    QString forms;      // K-1 forms
};
inline QByteArray Efile(const EfileFields& f) {
    QString text = "BeginProduct     " + f.kind + " EFILE\r\n";
    text += "Attribute returnVersion=" + f.schemaYear + "v1.0\r\n";
    text += "BeginManifest\r\n\tName=" + f.manifestName + "\r\n";
    if (!f.filerGroup.isEmpty()) text += "AddGroup Filer\r\n" + f.filerGroup + "EndGroup Filer\r\n";
    text += f.forms;
    text += "BeginPostingData\r\n\tPost SSN=" + f.ssn + "\r\n\tPost Name=" + f.name +
            "\r\n\tPost Addr1=" + f.addr1 + "\r\n\tPost Addr2=" + f.addr2 + "\r\n\tPost City=" + f.city +
            "\r\n\tPost STATE=" + f.state + "\r\n\tPost Zip=" + f.zip + "\r\nEndPostingData\r\n";
    return text.toLatin1();
}

} // namespace fixtures
