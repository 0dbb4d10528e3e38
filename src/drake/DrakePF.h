#pragma once
// Reading Drake print files: the client's name and address, then the K-1
// recipients of the same file.
#include "drake/PrintFileText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace drake {

struct DrakeAccess;

struct PrintFileClient {
    bool found = false; // an address was found
    QString address;    // CR LF lines, the last one city, state and ZIP
    QString name;       // returned even without an address
};

struct PrintFileRecipients {
    bool found = false; // the file has a K-1 section
    QStringList addresses;
    QStringList names;
};

// Keeps the text of the file last read by ReadPrintFileClient until
// ReadPrintFileRecipients takes it.
class PrintFileReader {
public:
    explicit PrintFileReader(const DrakeAccess& access) : m_access(access), m_files(access) {}

    PrintFileClient ReadPrintFileClient(const QString& localPath);
    PrintFileRecipients ReadPrintFileRecipients();
    // The encrypted files passed over so far.
    const EncryptedSkips& Skipped() const { return m_files.Skipped(); }

private:
    const DrakeAccess& m_access;
    PrintFileTextReader m_files;
    QByteArray m_kept;
};

// The client of a print file's text, for a tax year and case option.
PrintFileClient PrintFileClientFromText(const QByteArray& text, int year, int drakeCase);
// The K-1 recipients of a print file's text.
PrintFileRecipients RecipientsFromText(const QByteArray& text, int drakeCase);

} // namespace drake
