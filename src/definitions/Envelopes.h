#pragma once
// Envelope sizes as the office defines them per printer: the 394-byte records
// of "Envelope.def", the in-memory list, and the editor lock.
#include "platform/SharedFile.h"

#include <QString>

#include <array>
#include <vector>

struct EnvelopeDefinition {
    static constexpr int kRecordSize = 394;

    QString Name;    // first character code 0 = deleted (in memory)
    QString Printer; // short printer name or one of the two printer choices
    qint16 PaperSize = 0;
    QString PaperSizeText;
    qint16 PaperSource = 0; // 0 = leave the printer's source
    QString PaperSourceText;
    qint16 Orientation = 0; // 1 portrait, 2 landscape
    float EnvHeight = 0;
    float EnvWidth = 0;
    float HorzAdj = 0;
    float VertAdj = 0;
    bool EnvCustom = false;
    float RetX = 0;
    float RetY = 0;
    bool RetCustom = false;
    float MailX = 0;
    float MailY = 0;
    bool MailCustom = false;

    // Sizes beyond these are no envelope: a size outside them, or a position
    // or adjustment that is not a finite number of inches within the largest
    // size, makes the definition unusable for the preview.
    static constexpr double kMinInches = 0.1;
    static constexpr double kMaxInches = 100;
    bool HasUsableGeometry() const;

    bool IsDeleted() const { return !Name.isEmpty() && Name[0] == QChar(0); }
    void MarkDeleted() { Name = QString(QChar(0)); }
    // Trimmed name, and " on " and the trimmed printer when there is one.
    QString Label() const;

    static EnvelopeDefinition FromRecord(const char* record);
    void ToRecord(char* record) const;

    bool operator==(const EnvelopeDefinition&) const = default;
};

// Definitions read from one file at most; the rest of the file is ignored.
inline constexpr int kMaxDefinitions = 10000;

inline constexpr const char* kDefaultPrinterChoice = "[Windows Default Printer]";
inline constexpr const char* kAskPrinterChoice = "[Ask Each Time]";

// The definition list: entry 0 is the placeholder used while nothing is
// selected, entries 1..N the file's records in file order.
class EnvelopeDefinitions {
public:
    EnvelopeDefinitions();

    static EnvelopeDefinition Placeholder();

    // Rebuilds the list from the file; errors keep what was read before them.
    // A file that is there but cannot be read gives no entries and is
    // remembered (ReadError) until a load succeeds: false.
    bool LoadDefinitions(const QString& path);
    // The system's reason why the file that is there could not be read;
    // empty when it was read or is not there.
    const QString& ReadError() const { return m_readError; }
    // Writes the live entries as the whole new file, replacing the old one at
    // once, so readers on other workstations see either file whole. No live
    // entry leaves no file. False when the file could not be written, or when
    // the last load could not read it (nothing is written over what was
    // never seen).
    bool SaveDefinitions(const QString& path) const;
    // The live entries as the file holds them.
    QByteArray FileContents() const;

    int Count() const { return int(m_entries.size()) - 1; } // entries 1..Count()
    const EnvelopeDefinition& Entry(int number) const { return m_entries.at(size_t(number)); }
    EnvelopeDefinition& Entry(int number) { return m_entries.at(size_t(number)); }
    QString Label(int number) const { return Entry(number).Label(); }
    // Appends an entry and returns its number.
    int Append(const EnvelopeDefinition& definition);

private:
    std::vector<EnvelopeDefinition> m_entries;
    QString m_readError;
};

// Only one workstation at a time may hold the definitions editor: the lock is
// the definitions file itself, opened with other writers denied.
class DefinitionsLock {
public:
    // SharingViolation while another editor holds it; Failed when the file
    // cannot be opened for writing at all (FailureReason says why).
    platform::OpenResult AcquireDefinitionsLock(const QString& path);
    QString FailureReason() const { return m_file.errorString(); }
    // Saves while the lock is held: the new file is locked before it replaces
    // the old one, so no second editor gets in during the save. With no live
    // entry the file stays, empty, to keep holding the lock. False when the
    // lock is not held or the file could not be written.
    bool SaveDefinitions(const EnvelopeDefinitions& definitions, const QString& path);
    void ReleaseDefinitionsLock() { m_file.close(); }
    bool Held() const { return m_file.isOpen(); }

private:
    platform::SharedFile m_file;
};
