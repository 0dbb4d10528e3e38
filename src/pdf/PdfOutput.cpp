/*
 * Writes a PDF front to back through a buffer that goes to the device in blocks of about 64 KiB.
 * Put counts every byte into m_offset, so BeginObject can record where an object starts even after
 * earlier bytes were flushed, and Finish turns those offsets into the cross-reference table. Every
 * number from Reserve must be written before Finish, which reports failure otherwise. Stream data
 * is deflated before its dictionary is written, so /Length is known in advance.
 */
#include "pdf/PdfOutput.h"

#include "pdf/PdfNumbers.h"

#include <libdeflate.h>

#include <cstdint>


namespace pdf {

namespace {
constexpr size_t kFlushAt = 64 * 1024;
// libdeflate's fastest level makes a page's content as small as zlib's
// default level does, in less than half the time; its default level for
// what is written once.
constexpr int kFastLevel = 1, kSmallLevel = 6;
} // namespace

Deflater::Deflater(int level) : m_compressor(libdeflate_alloc_compressor(level)) {}

Deflater::~Deflater() { libdeflate_free_compressor(m_compressor); }

bool Deflater::Compress(std::string_view data, std::string& out) {
    if (!m_compressor) return false;
    // The bound is the most the compressor can produce for this input, so it never runs short of
    // room; the second resize trims to the real size, which is 0 when compression failed.
    out.resize(libdeflate_zlib_compress_bound(m_compressor, data.size()));
    const size_t size = libdeflate_zlib_compress(m_compressor, data.data(), data.size(), out.data(), out.size());
    out.resize(size);
    return size > 0;
}

Output::Output(QIODevice& device) : m_device(device), m_fast(kFastLevel), m_small(kSmallLevel) {
    // Room beyond the flush point, because one Put can carry the buffer past it before Flush runs.
    m_buffer.reserve(kFlushAt + 4096);
    Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

// Numbers start at 1 in call order: the first call gives 1, kept at index 0. The 0 stored there
// tells Finish the object was never written.
int Output::Reserve() {
    m_offsets.push_back(0);
    return int(m_offsets.size());
}

void Output::Put(std::string_view bytes) {
    m_buffer.append(bytes);
    m_offset += qint64(bytes.size());
    if (m_buffer.size() >= kFlushAt) Flush();
}

void Output::Flush() {
    // After the first failed write nothing more goes to the device, but the buffer is still
    // emptied, so memory stays bounded and m_offset keeps counting.
    if (!m_failed && !m_buffer.empty() &&
        m_device.write(m_buffer.data(), qint64(m_buffer.size())) != qint64(m_buffer.size()))
        m_failed = true;
    m_buffer.clear();
}

void Output::BeginObject(int number) {
    if (m_offset > qint64(UINT32_MAX)) m_failed = true;
    m_offsets[size_t(number - 1)] = quint32(m_offset);
    std::string head;
    AppendInteger(head, number);
    head += " 0 obj\n";
    Put(head);
}

void Output::WriteObject(int number, std::string_view body) {
    BeginObject(number);
    Put(body);
    EndObject();
}

void Output::EndObject() { Put("\nendobj\n"); }

void Output::WriteStream(int number, std::string_view entries, std::string_view data, Packing packing) {
    const bool deflate = packing != Packing::None;
    if (deflate && !(packing == Packing::Fast ? m_fast : m_small).Compress(data, m_deflated)) m_failed = true;
    const std::string_view bytes = deflate ? std::string_view(m_deflated) : data;
    BeginObject(number);
    std::string dictionary = "<<";
    dictionary += entries;
    dictionary += deflate ? " /Filter /FlateDecode /Length " : " /Length ";
    AppendInteger(dictionary, qint64(bytes.size()));
    dictionary += ">>\nstream\n";
    Put(dictionary);
    Put(bytes);
    Put("\nendstream\nendobj\n");
}

bool Output::Finish(int catalog, int info) {
    const qint64 xref = m_offset;
    std::string table = "xref\n0 ";
    AppendInteger(table, qint64(m_offsets.size()) + 1);
    table += "\n0000000000 65535 f \n";
    Put(table);
    for (quint32 offset : m_offsets) {
        if (offset == 0) m_failed = true; // a reserved object never written: no whole document
        char entry[21] = "0000000000 00000 n \n";
        // Fills the ten-digit field from the right over the leading zeros: offset 1234 gives
        // "0000001234". Each entry is exactly 20 bytes with its newline, as the table format
        // requires.
        for (int i = 9; i >= 0 && offset > 0; --i, offset /= 10) entry[i] = char('0' + offset % 10);
        Put(std::string_view(entry, 20));
    }
    std::string trailer = "trailer\n<< /Size ";
    AppendInteger(trailer, qint64(m_offsets.size()) + 1);
    trailer += " /Root ";
    AppendInteger(trailer, catalog);
    trailer += " 0 R /Info ";
    AppendInteger(trailer, info);
    trailer += " 0 R >>\nstartxref\n";
    AppendInteger(trailer, xref);
    trailer += "\n%%EOF\n";
    Put(trailer);
    Flush();
    return !m_failed;
}

} // namespace pdf
