/*
 * Reads print files and e-files as bytes, and converts between a taxpayer id and a print-file
 * name. From tax year 2016 on, files without the plain-text marker go through the decryption
 * library. The reader's constructor looks for the library once, and each Read relies on that
 * result. EncryptedSkips gathers the count of passed-over files and the first reason, for a
 * message.
 */
#include "drake/PrintFileText.h"

#include "drake/DrakeClient.h"
#include "drake/DrakeFile.h"
#include "platform/PrintFileDecrypter.h"

#include <QFileInfo>

#include <algorithm>

namespace drake {
namespace {

bool AllDigits(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

} // namespace

void EncryptedSkips::Add(const QString& why) {
    // Only the first reason is kept; later calls just add to the count.
    if (count++ == 0) reason = why;
}

void EncryptedSkips::Add(const EncryptedSkips& more) {
    if (more.count == 0) return;
    // A merge keeps the existing reason when there already is one.
    if (count == 0) reason = more.reason;
    count += more.count;
}

QString EncryptedSkipsText(const EncryptedSkips& skips) {
    if (skips.count == 0) return {};
    return QString::number(skips.count) +
           (skips.count == 1 ? " encrypted file was skipped: " : " encrypted files were skipped: ") +
           skips.reason;
}

PrintFileTextReader::PrintFileTextReader(const DrakeAccess& access)
    : m_access(access), m_encryptedYear(access.locations.Year() > 2015) {
    if (!m_encryptedYear) return;
    const DrakeLocations& where = access.locations;
    // Without a program drive the library is looked for on the data drive,
    // where the files themselves lie.
    const QString driveSource = where.FtDir().isEmpty() ? where.PfDir() : where.FtDir();
    const QChar drive = driveSource.isEmpty() ? QChar() : driveSource[0].toUpper();
    // Only drive letters A–Z are used. Otherwise the library folder stays empty, and every
    // encrypted file counts as skipped.
    if (drive < 'A' || drive > 'Z') return;
    m_drakeLibraryFolder = where.LibraryFolderOn(drive);
    const QString folder = access.Local(m_drakeLibraryFolder);
    const QFileInfo library(access.Local(m_drakeLibraryFolder + "\\DRKENCLIB.DLL"));
    // The library must exist as a non-empty file.
    if (!folder.isEmpty() && library.isFile() && library.size() > 0) m_libraryFolder = folder;
}

QByteArray PrintFileTextReader::Read(const QString& localPath, const QByteArray& marker) {
    const QByteArray text = ReadDrakeFile(localPath, kMaxPrintFileBytes).value_or(QByteArray());
    // A file is returned as read, without decryption, when it is from an earlier year, is empty or
    // unreadable, or holds the marker.
    if (!m_encryptedYear || text.isEmpty() || text.contains(marker)) return text;
    if (m_libraryFolder.isEmpty()) {
        m_skipped.Add("Drake's library DRKENCLIB.DLL was not found" +
                      (m_drakeLibraryFolder.isEmpty() ? QString() : " in " + m_drakeLibraryFolder) + '.');
        return {};
    }
    if (!m_access.decrypter) {
        m_skipped.Add(QStringLiteral("Drake's library cannot be called on this computer."));
        return {};
    }
    // A decryption that returns empty text is also counted as a skip, with the decrypter's own
    // problem or a general reason.
    const auto decrypted = m_access.decrypter->Decrypt(m_libraryFolder, localPath);
    if (decrypted && !decrypted->isEmpty()) return *decrypted;
    const QString problem = m_access.decrypter->LastProblem();
    m_skipped.Add(problem.isEmpty() ? "Drake's library in " + m_drakeLibraryFolder + " returned no text."
                                    : problem);
    return {};
}

QByteArray ReadPrintFileText(const DrakeAccess& access, const QString& localPath, const QByteArray& marker) {
    return PrintFileTextReader(access).Read(localPath, marker);
}

QString TinFromPrintFileName(const QString& name, int year) {
    // The name must be eight characters, a dot, then three more.
    if (name.size() != 12 || name[8] != '.') return {};
    // Before 2009 the id is the eight characters plus the first extension character:
    // "12345678.9AB" gives "123456789".
    if (year < 2009) return name.left(8) + name[9];
    // From 2009 the eight characters are reversed hexadecimal: "CE000000" reverses to "000000EC",
    // which is 236, and 236 minus 235 gives id "000000001".
    QString reversed = name.left(8);
    std::reverse(reversed.begin(), reversed.end());
    const bool hex = std::all_of(reversed.begin(), reversed.end(), [](QChar c) {
        return QStringLiteral("0123456789ABCDEFabcdef").contains(c);
    });
    if (!hex) return {};
    bool ok = false;
    const qlonglong value = reversed.toLongLong(&ok, 16);
    // Values below 235, or ids over nine digits, give no id.
    if (!ok || value < 235 || value - 235 > 999999999) return {};
    return QString::number(value - 235).rightJustified(9, '0');
}

QString PrintFileNameFromTin(const QString& tin, int year) {
    if (tin.size() != 9 || !AllDigits(tin)) return {};
    // Before 2009 the result is a file pattern: "123456789" becomes "12345678.9*".
    if (year < 2009) return tin.left(8) + '.' + tin[8] + '*';
    // The inverse of TinFromPrintFileName: 1 plus 235 is 236, which is "EC", padded to "000000EC"
    // and reversed to "CE000000".
    QString hex = QString::number(tin.toLongLong() + 235, 16).toUpper().rightJustified(8, '0');
    std::reverse(hex.begin(), hex.end());
    return hex;
}

} // namespace drake
