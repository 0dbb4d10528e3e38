/*
 * Turns fixed-width address records into CSV lines and writes them. EntryLine quotes the five
 * fields in header order through AppendQuoted. ExportEntries writes the header, gathers lines into
 * blocks of about 1 MiB, recodes each block to UTF-8 when asked, and writes it. Entries come from
 * a callback by index, so the caller chooses their order and set. On failure the result carries
 * the number of entries whose block was fully written, along with the file's error.
 */
#include "database/CsvExport.h"

#include "platform/AnsiCodec.h"
#include "platform/FileErrors.h"

#include <QFile>

#include <cerrno>

namespace csv {

namespace {

// In the column order of HeaderLine.
constexpr RecordField kFields[] = {RecordField::DisplayName, RecordField::FullAddress,
                                   RecordField::PostnetBarcode, RecordField::EnvelopeTagline,
                                   RecordField::Categories};
// Lines are gathered and written in blocks of about this size.
constexpr qsizetype kBlock = 1 << 20;

void AppendQuoted(QByteArray& out, QByteArrayView text, QByteArrayView lineBreak) {
    // Padding spaces at both ends are dropped, so `  say "hi"\r\nthere ` with lineBreak "/n"
    // becomes "say ""hi""/nthere" in quotes.
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == ' ') ++from;
    while (to > from && text[to - 1] == ' ') --to;
    out += '"';
    for (qsizetype i = from; i < to; ++i) {
        const char c = text[i];
        if (c == '"') {
            out += "\"\"";
        } else if (c == '\r' && i + 1 < to && text[i + 1] == '\n') {
            out += lineBreak;
            ++i;
        } else {
            out += c;
        }
    }
    out += '"';
}

ExportResult Failed(ExportResult::Outcome outcome, int written, const QFile& file, int err) {
    ExportResult r;
    r.outcome = outcome;
    r.written = written;
    r.errorNumber = platform::FileErrorNumber(err);
    r.description = file.errorString();
    return r;
}

} // namespace

QByteArray QuoteCsvField(QByteArrayView ansiText, QByteArrayView lineBreak) {
    QByteArray out;
    out.reserve(ansiText.size() + 2);
    AppendQuoted(out, ansiText, lineBreak);
    return out;
}

QString QuoteCsvField(const QString& text, const QString& lineBreak) {
    const QByteArray bytes = platform::ToAnsi(text), breakBytes = platform::ToAnsi(lineBreak);
    return platform::FromAnsi(QuoteCsvField(QByteArrayView(bytes), QByteArrayView(breakBytes)));
}

QByteArray HeaderLine() {
    return "\"DISPLAY_NAME\",\"FULL_ADDRESS\",\"POSTNET_BARCODE\",\"ENV_TAGLINE\",\"CATEGORY\"\r\n";
}

QByteArray EntryLine(const AddressRecord& record, QByteArrayView lineBreak) {
    QByteArray line;
    line.reserve(AddressRecord::kSize + 16);
    for (RecordField field : kFields) {
        if (field != RecordField::DisplayName) line += ',';
        // Each field is read straight from the record's bytes at its offset and width;
        // AppendQuoted trims its padding.
        AppendQuoted(
            line,
            QByteArrayView(record.bytes.data() + AddressRecord::Offset(field), AddressRecord::Width(field)),
            lineBreak);
    }
    line += "\r\n";
    return line;
}

ExportResult ExportEntries(const QString& path, const QString& lineBreak, qsizetype count,
                           const std::function<const AddressRecord&(qsizetype)>& entry, Encoding encoding) {
    QFile file(path);
    // errno is cleared before each file call, so a value left from earlier is not reported as this
    // call's error.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return Failed(ExportResult::CreateFailed, 0, file, errno);
    const bool utf8 = encoding == Encoding::Utf8WithBom;
    errno = 0;
    // The byte-order mark goes only before the header, which is ASCII and needs no recoding.
    if (file.write(utf8 ? "\xEF\xBB\xBF" + HeaderLine() : HeaderLine()) < 0)
        return Failed(ExportResult::CreateFailed, 0, file, errno);
    const QByteArray breakBytes = platform::ToAnsi(lineBreak);
    QByteArray block;
    block.reserve(kBlock + AddressRecord::kSize * 2);
    int written = 0, pending = 0;
    const auto flush = [&] {
        // The lines are made in Windows-1252, the records' own bytes, and
        // recoded a block at a time.
        if (utf8) block = platform::FromAnsi(block).toUtf8();
        errno = 0;
        // A short write counts as a failure, and the lines of this block then stay out of written.
        if (file.write(block) != block.size()) return false;
        written += pending;
        pending = 0;
        block.clear();
        return true;
    };
    for (qsizetype i = 0; i < count; ++i) {
        block += EntryLine(entry(i), breakBytes);
        ++pending;
        // Only whole lines go into a block, so a block may pass kBlock by up to one line.
        if (block.size() >= kBlock && !flush())
            return Failed(ExportResult::WriteFailed, written, file, errno);
    }
    // Writes the last, partial block; with no entries it writes nothing and still succeeds.
    if (!flush()) return Failed(ExportResult::WriteFailed, written, file, errno);
    ExportResult done;
    done.written = written;
    return done;
}

} // namespace csv
