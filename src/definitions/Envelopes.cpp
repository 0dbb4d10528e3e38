/*
 * Converts envelope definitions to and from fixed-size file records, and keeps the numbered
 * in-memory list with its load and save. LoadDefinitions rebuilds the list from whole records
 * through FromRecord. FileContents turns the live entries back into records through ToRecord. The
 * two SaveDefinitions paths hand those bytes either to a plain replacement of the file or to the
 * file already held open as the editor lock. Entry 0 is always the placeholder, so record numbers
 * start at 1.
 */
#include "definitions/Envelopes.h"

#include "app/DataFiles.h"
#include "app/FixedRecord.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

namespace off {
// Byte offsets within a record, in increasing order, with each text field ending where the next
// field starts: Name takes 0 to 29, and Printer starts at 30 with width 220, ending just before
// PaperSize at 250.
constexpr int Name = 0, Printer = 30, PaperSize = 250, PaperSizeText = 252, PaperSource = 322,
              PaperSourceText = 324, Orientation = 354, EnvHeight = 356, EnvWidth = 360, HorzAdj = 364,
              VertAdj = 368, EnvCustom = 372, RetX = 374, RetY = 378, RetCustom = 382, MailX = 384,
              MailY = 388, MailCustom = 392;
}
constexpr int kNameWidth = 30, kPrinterWidth = 220, kPaperSizeTextWidth = 70, kPaperSourceTextWidth = 30;

} // namespace

QString EnvelopeDefinition::Label() const {
    const QString name = Name.trimmed();
    const QString printer = Printer.trimmed();
    return printer.isEmpty() ? name : name + " on " + printer;
}

bool EnvelopeDefinition::HasUsableGeometry() const {
    // Every comparison with NaN is false, so NaN is refused as well.
    const auto size = [](float inches) { return inches >= kMinInches && inches <= kMaxInches; };
    // Sizes must lie in 0.1 to 100, so a zero width from a blank record fails. Offsets may be
    // negative: -2.5 passes, but -150 and either infinity fail, since the absolute value of an
    // infinity is never at most 100.
    const auto offset = [](float inches) { return std::abs(inches) <= kMaxInches; };
    return size(EnvWidth) && size(EnvHeight) && offset(HorzAdj) && offset(VertAdj) && offset(RetX) &&
           offset(RetY) && offset(MailX) && offset(MailY);
}

EnvelopeDefinition EnvelopeDefinition::FromRecord(const char* r) {
    using namespace record;
    EnvelopeDefinition d;
    d.Name = ReadText(r, off::Name, kNameWidth);
    char printer[kPrinterWidth];
    // The printer field is copied so that each code-0 byte in it can become a space before the
    // text is read; the field then reads as space-padded text, and Label trims those trailing
    // spaces.
    std::memcpy(printer, r + off::Printer, kPrinterWidth);
    std::replace(printer, printer + kPrinterWidth, '\0', ' ');
    d.Printer = ReadText(printer, 0, kPrinterWidth);
    d.PaperSize = ReadInt16(r, off::PaperSize);
    d.PaperSizeText = ReadText(r, off::PaperSizeText, kPaperSizeTextWidth);
    d.PaperSource = ReadInt16(r, off::PaperSource);
    d.PaperSourceText = ReadText(r, off::PaperSourceText, kPaperSourceTextWidth);
    d.Orientation = ReadInt16(r, off::Orientation);
    d.EnvHeight = ReadFloat(r, off::EnvHeight);
    d.EnvWidth = ReadFloat(r, off::EnvWidth);
    d.HorzAdj = ReadFloat(r, off::HorzAdj);
    d.VertAdj = ReadFloat(r, off::VertAdj);
    d.EnvCustom = ReadBool(r, off::EnvCustom);
    d.RetX = ReadFloat(r, off::RetX);
    d.RetY = ReadFloat(r, off::RetY);
    d.RetCustom = ReadBool(r, off::RetCustom);
    d.MailX = ReadFloat(r, off::MailX);
    d.MailY = ReadFloat(r, off::MailY);
    d.MailCustom = ReadBool(r, off::MailCustom);
    return d;
}

void EnvelopeDefinition::ToRecord(char* r) const {
    using namespace record;
    WriteText(r, off::Name, kNameWidth, Name);
    WriteText(r, off::Printer, kPrinterWidth, Printer);
    WriteInt16(r, off::PaperSize, PaperSize);
    WriteText(r, off::PaperSizeText, kPaperSizeTextWidth, PaperSizeText);
    WriteInt16(r, off::PaperSource, PaperSource);
    WriteText(r, off::PaperSourceText, kPaperSourceTextWidth, PaperSourceText);
    WriteInt16(r, off::Orientation, Orientation);
    WriteFloat(r, off::EnvHeight, EnvHeight);
    WriteFloat(r, off::EnvWidth, EnvWidth);
    WriteFloat(r, off::HorzAdj, HorzAdj);
    WriteFloat(r, off::VertAdj, VertAdj);
    WriteBool(r, off::EnvCustom, EnvCustom);
    WriteFloat(r, off::RetX, RetX);
    WriteFloat(r, off::RetY, RetY);
    WriteBool(r, off::RetCustom, RetCustom);
    WriteFloat(r, off::MailX, MailX);
    WriteFloat(r, off::MailY, MailY);
    WriteBool(r, off::MailCustom, MailCustom);
}

// The list starts with the placeholder, so Entry(0) always exists and Count() starts at 0.
EnvelopeDefinitions::EnvelopeDefinitions() : m_entries{Placeholder()} {}

// A default definition has zero sizes, which HasUsableGeometry refuses; the placeholder's 6 by 9
// inches, with zero positions, passes it.
EnvelopeDefinition EnvelopeDefinitions::Placeholder() {
    EnvelopeDefinition d;
    d.EnvHeight = 6;
    d.EnvWidth = 9;
    return d;
}

int EnvelopeDefinitions::Append(const EnvelopeDefinition& definition) {
    m_entries.push_back(definition);
    // The new entry's number is the new Count(): with the placeholder and two entries, the push
    // makes four, so 3 is returned.
    return Count();
}

bool EnvelopeDefinitions::LoadDefinitions(const QString& path) {
    // Reset first, so every early return leaves only the placeholder and no stale error.
    m_entries.assign(1, Placeholder());
    m_readError.clear();
    platform::SharedFile file;
    if (file.open(path, platform::FileAccess::Read, platform::ShareMode::DenyNone) !=
        platform::OpenResult::Opened) {
        // A missing file is an empty list, not an error: ENOENT leaves m_readError empty and the
        // method returns true. Any other open failure keeps the reason and returns false.
        if (file.errorNumber() != ENOENT) m_readError = file.errorString();
        return m_readError.isEmpty();
    }
    // No office has this many sizes: the rest of a larger file is no
    // definitions file, and reading it whole could exhaust the memory.
    const qint64 size = std::min<qint64>(file.size(), qint64(kMaxDefinitions) * EnvelopeDefinition::kRecordSize);
    if (size <= 0) return true;
    QByteArray data(size, Qt::Uninitialized);
    const qint64 got = file.readSome(0, data.data(), size);
    file.close();
    if (got < 0) {
        m_readError = file.errorString();
        return false;
    }
    // Only whole records are taken. With 800 bytes read, records start at 0 and 394, and the 12
    // bytes from 788 on are ignored.
    for (qint64 at = 0; got > 0 && at + EnvelopeDefinition::kRecordSize <= got;
         at += EnvelopeDefinition::kRecordSize)
        m_entries.push_back(EnvelopeDefinition::FromRecord(data.constData() + at));
    return true;
}

QByteArray EnvelopeDefinitions::FileContents() const {
    QByteArray data;
    // The placeholder is never written and deleted entries are skipped, so after a save and reload
    // the remaining entries are numbered from 1 without gaps.
    for (size_t n = 1; n < m_entries.size(); ++n) {
        if (m_entries[n].IsDeleted()) continue;
        const qsizetype at = data.size();
        data.resize(at + EnvelopeDefinition::kRecordSize);
        m_entries[n].ToRecord(data.data() + at);
    }
    return data;
}

bool EnvelopeDefinitions::SaveDefinitions(const QString& path) const {
    if (!m_readError.isEmpty()) return false;
    const QByteArray data = FileContents();
    // With no live entry the file is removed; a file that is already gone counts as success.
    if (data.isEmpty()) return !QFile::exists(path) || QFile::remove(path);
    // A new file beside the old one, renamed over it once complete.
    return platform::ReplaceFile(path, data, AddressFileBeside(path));
}

bool DefinitionsLock::SaveDefinitions(const EnvelopeDefinitions& definitions, const QString& path) {
    // Nothing is written while the lock is not held, or after a load that could not read the file.
    if (!Held() || !definitions.ReadError().isEmpty()) return false;
    return m_file.replaceContents(path, definitions.FileContents());
}

platform::OpenResult DefinitionsLock::AcquireDefinitionsLock(const QString& path) {
    platform::SharedFile::Options options;
    // create makes the file when there is none, so the lock can be taken before any definition
    // exists.
    options.create = true;
    options.shareLike = AddressFileBeside(path);
    return m_file.open(path, platform::FileAccess::ReadWrite, platform::ShareMode::DenyWrite, options);
}
