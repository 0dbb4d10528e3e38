#pragma once
// Reading Drake e-file data: the filer's name and address and one K-1
// recipient per form, for the client list and for Quick Grab.
#include "drake/PrintFileText.h"

#include <QString>

namespace drake {

struct DrakeAccess;
class ClientCollector;

struct EfileClient {
    bool found = false;
    QString listName;
    QString nameLine;
    QString careOf;
    QString street;
    QString city;
    QString state;
    QString zip;
    QString country;
    bool testReturn = false;
};

struct EfileRecipient {
    bool found = false;
    QString name;
    QString careOf;
    QString street;
    QString city;
    QString state; // or province
    QString zip;   // or postal code
    QString country;
};

// Keeps the text of the e-file last read for its recipients.
class EfileReader {
public:
    explicit EfileReader(const DrakeAccess& access) : m_access(access), m_files(access) {}

    EfileClient ReadEfileClient(const QString& localPath);
    // The n-th K-1 form (n from 1) of the e-file last read.
    EfileRecipient ReadEfileRecipient(int n) const;

    // Appends the client and each recipient; false when nothing was read.
    void AddEfileClients(const QString& localPath, ClientCollector& collector);
    // The client's address, then a form feed and each recipient's address;
    // empty when the client cannot be read.
    QString EfileAddressList(const QString& localPath);

    // Text already read (for readers that have it).
    EfileClient ClientFromText(const QString& text);

    // The encrypted files passed over so far.
    const EncryptedSkips& Skipped() const { return m_files.Skipped(); }

private:
    const DrakeAccess& m_access;
    PrintFileTextReader m_files;
    QString m_text;
};

// The address text of a client or recipient, with the case option applied.
QString EfileAddressText(const QString& nameLine, const QString& careOf, const QString& street,
                         const QString& city, const QString& state, const QString& zip,
                         const QString& country, int drakeCase);

// Walks the e-file folders of the tax year and adds the clients of every
// e-file written within the age limit. Stops when the load is aborted.
// Gives the encrypted files it passed over.
EncryptedSkips ScanEfileData(const DrakeAccess& access, int ageLimitDays, ClientCollector& collector);

} // namespace drake
