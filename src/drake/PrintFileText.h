#pragma once
// The text of a Drake print file or e-file, and the names Drake gives print
// files after the taxpayer id.
#include <QByteArray>
#include <QString>

namespace drake {

struct DrakeAccess;

// Larger files are no print file of a return; they are passed over rather
// than read into memory whole.
inline constexpr qint64 kMaxPrintFileBytes = qint64(64) << 20;

// Encrypted files a reader passed over, and why: the first reason met, as a
// sentence.
struct EncryptedSkips {
    int count = 0;
    QString reason;

    void Add(const QString& why);
    void Add(const EncryptedSkips& more);
};

// "14 encrypted files were skipped: " and the reason; empty when none were.
QString EncryptedSkipsText(const EncryptedSkips& skips);

// Reads print files and e-files of one tax year: the whole file as 8-bit
// text. From tax year 2016 on a file may be encrypted: one that holds the
// marker is plain text and read as it is; any other goes through Drake's
// library, which is looked for once, when the reader is made. Empty when the
// file cannot be read; an encrypted file that is not turned into text is
// counted with the reason.
class PrintFileTextReader {
public:
    explicit PrintFileTextReader(const DrakeAccess& access);
    QByteArray Read(const QString& localPath, const QByteArray& marker = "SUMMARY");
    const EncryptedSkips& Skipped() const { return m_skipped; }

private:
    const DrakeAccess& m_access;
    bool m_encryptedYear;
    QString m_libraryFolder; // local; empty when the library is missing
    QString m_drakeLibraryFolder; // as Drake names it, for the reason of a skip
    EncryptedSkips m_skipped;
};

// One file, for callers that read just one.
QByteArray ReadPrintFileText(const DrakeAccess& access, const QString& localPath,
                             const QByteArray& marker = "SUMMARY");

// The nine-digit taxpayer id of a print-file name, or empty.
QString TinFromPrintFileName(const QString& name, int year);
// Before 2009 a pattern ("12345678.9*"), from 2009 on the eight-character
// name; empty when the id is not nine digits.
QString PrintFileNameFromTin(const QString& tin, int year);

} // namespace drake
