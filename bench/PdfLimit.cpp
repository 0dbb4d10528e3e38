// The least a PDF writer can spend on the print job's pages: the same N #10
// envelopes as tolvane_one_print_job (landscape 9.5 x 4.125 in, the return
// address, the mailing address, its POSTNET bars below it) written directly,
// the text in the base-14 Helvetica that a reader brings (nothing embedded),
// the bars as filled rectangles of the program's own pattern and sizes, each
// page's content deflated at zlib's default level, one cross-reference table.
// The print job's CPU time is measured against this.
//
//   tolvane_pdf_limit ENVELOPES [--keep FILE] [--unchecked] [--libdeflate]
//
// Prints one line: the envelopes, the CPU seconds of the writing and the
// document's size. Afterwards the document is read back with pdfinfo and
// pdftotext (page count, the lines of sample pages, the text of every page);
// a wrong document exits 1. --unchecked leaves the reading out, for timing
// the whole process; --keep writes the document to FILE and leaves it there;
// --libdeflate deflates the pages as the program's writer does (libdeflate's
// fastest level) instead of with zlib.
#include "ProcessUsage.h"
#include "address/PostnetCode.h"
#include "envelope/basPostNet.h"

#include <QString>
#include <QTemporaryDir>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The print job's page: points, origin at the bottom left.
constexpr double kPageWidth = 9.5 * 72, kPageHeight = 4.125 * 72;
// The PDF writer's resolution: the program places text and bars in its
// pixels, and sizes fonts to whole pixels.
constexpr double kDevicePixelsPerInch = 1200;
constexpr double kPoint = 72 / kDevicePixelsPerInch; // points per device pixel

// A block of text: its font size, and its first baseline and line spacing as
// the print job lays it out (Liberation Sans, Helvetica's widths, at 12 and
// 14 points; in device pixels).
struct Block {
    double x, top, pixelSize, ascent, lineSpacing;
};
constexpr Block kReturnBlock{0.25 * 1200, 0.25 * 1200, 200, 181.0625, 230};
constexpr Block kMailBlock{4 * 1200, 2 * 1200, 233, 210.921875, 267.921875};
constexpr double kBarcodeGap = 0.125 * 1200; // below the mailing address

constexpr const char* kReturnLines[] = {"Acme Tax Service", "1 Main St", "Anytown, ST 12345"};

// An envelope's mailing lines and ZIP, as the print benchmarks make them.
struct Mailing {
    std::array<std::string, 3> lines;
    std::string zip;
};

Mailing MailingOf(int i) {
    char zip[16], line[64];
    snprintf(zip, sizeof zip, "%05d-%04d", 60000 + i % 9999, i % 10000);
    Mailing m;
    m.zip = zip;
    snprintf(line, sizeof line, "Client %d", i);
    m.lines[0] = line;
    snprintf(line, sizeof line, "%d Oak Ave", 100 + i);
    m.lines[1] = line;
    m.lines[2] = std::string("Springfield, IL ") + zip;
    return m;
}

// Numbers are written with to_chars: printf's conversion of a double would
// be most of the work.
void AppendInteger(std::string& out, long long value) {
    char digits[24];
    out.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
}

void AppendFixed(std::string& out, double value, int decimals) {
    static constexpr long long kScale[] = {1, 10, 100, 1000, 10000, 100000};
    long long scaled = std::llround(value * double(kScale[decimals]));
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    AppendInteger(out, scaled / kScale[decimals]);
    if (decimals == 0) return;
    out += '.';
    char digits[8];
    long long fraction = scaled % kScale[decimals];
    for (int i = decimals - 1; i >= 0; --i, fraction /= 10) digits[i] = char('0' + fraction % 10);
    out.append(digits, size_t(decimals));
}

void AppendPoints(std::string& out, double points) {
    AppendFixed(out, points, 3);
    out += ' ';
}

void Append(std::string& out, const char* format, auto... values) {
    char buffer[128];
    const int length = snprintf(buffer, sizeof buffer, format, values...);
    out.append(buffer, size_t(length));
}

// A literal string of the content stream.
void AppendText(std::string& out, const std::string& text) {
    out += '(';
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    out += ')';
}

void AppendLines(std::string& out, const Block& block, const auto& lines) {
    out += "BT\n/F1 ";
    AppendPoints(out, block.pixelSize * kPoint);
    out += "Tf\n";
    AppendPoints(out, block.x * kPoint);
    AppendPoints(out, kPageHeight - (block.top + block.ascent) * kPoint);
    out += "Td\n";
    bool first = true;
    for (const auto& line : lines) {
        if (!first) {
            out += "0 ";
            AppendFixed(out, -block.lineSpacing * kPoint, 5);
            out += " Td\n";
        }
        first = false;
        AppendText(out, std::string(line));
        out += " Tj\n";
    }
    out += "ET\n";
}

// The bars of the ZIP from their top-left corner in device pixels, of the
// program's pattern and sizes for the PDF writer's resolution.
void AppendBars(std::string& out, double x, double top, const std::string& zip) {
    const QString pattern = PostnetPattern(QString::fromLatin1(zip.data(), qsizetype(zip.size())));
    const PostnetBars bars = PostnetBarSizes(kDevicePixelsPerInch, kDevicePixelsPerInch, 1);
    const double bottom = kPageHeight - (top + bars.fullHeight) * kPoint;
    for (QChar bar : pattern) {
        const double height = (bar == '1' ? bars.fullHeight : bars.halfHeight) * kPoint;
        AppendPoints(out, x * kPoint);
        AppendPoints(out, bottom);
        AppendPoints(out, bars.barWidth * kPoint);
        AppendPoints(out, height);
        out += "re\n";
        x += bars.barWidth + bars.gap;
    }
    out += "f\n";
}

class PdfFile {
public:
    explicit PdfFile(FILE* file) : m_file(file) {}
    long size() const { return m_at; }
    void Write(const char* data, size_t size) {
        fwrite(data, 1, size, m_file);
        m_at += long(size);
    }
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    // Starts object `number` at the current offset.
    void Begin(int number) {
        if (size_t(number) >= m_offsets.size()) m_offsets.resize(size_t(number) + 1, 0);
        m_offsets[size_t(number)] = m_at;
        std::string head;
        AppendInteger(head, number);
        head += " 0 obj\n";
        Write(head);
    }
    void Finish(int root) {
        const long xref = m_at;
        std::string tail;
        Append(tail, "xref\n0 %zu\n0000000000 65535 f \n", m_offsets.size());
        char entry[] = "0000000000 00000 n \n";
        for (size_t i = 1; i < m_offsets.size(); ++i) {
            long offset = m_offsets[i];
            for (int digit = 9; digit >= 0; --digit, offset /= 10) entry[digit] = char('0' + offset % 10);
            tail.append(entry, sizeof entry - 1);
        }
        Append(tail, "trailer\n<< /Size %zu /Root %d 0 R >>\nstartxref\n%ld\n%%%%EOF\n", m_offsets.size(), root,
               xref);
        Write(tail);
    }

private:
    FILE* m_file;
    long m_at = 0;
    std::vector<long> m_offsets{0};
};

// Objects: 1 catalog, 2 page tree, 3 font, then each page and its content.
bool WriteEnvelopes(const char* path, const std::vector<Mailing>& mailings, bool libdeflate) {
    const int envelopes = int(mailings.size());
    FILE* file = fopen(path, "wb");
    if (!file) return false;
    static char buffer[1 << 16];
    setvbuf(file, buffer, _IOFBF, sizeof buffer);
    PdfFile pdf(file);
    pdf.Write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    pdf.Begin(1);
    pdf.Write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    pdf.Begin(3);
    pdf.Write("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>\nendobj\n");

    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    libdeflate_compressor* fast = libdeflate ? libdeflate_alloc_compressor(1) : nullptr;
    std::string content, compressed, object;
    for (int i = 0; i < envelopes; ++i) {
        const Mailing& mailing = mailings[size_t(i)];
        content.clear();
        AppendLines(content, kReturnBlock, kReturnLines);
        AppendLines(content, kMailBlock, mailing.lines);
        AppendBars(content, kMailBlock.x, kMailBlock.top + 3 * kMailBlock.lineSpacing + kBarcodeGap, mailing.zip);

        if (fast) {
            compressed.resize(libdeflate_zlib_compress_bound(fast, content.size()));
            const size_t size =
                libdeflate_zlib_compress(fast, content.data(), content.size(), compressed.data(), compressed.size());
            if (size == 0) return false;
            compressed.resize(size);
        } else {
            deflateReset(&z);
            compressed.resize(deflateBound(&z, uLong(content.size())));
            z.next_in = reinterpret_cast<Bytef*>(content.data());
            z.avail_in = uInt(content.size());
            z.next_out = reinterpret_cast<Bytef*>(compressed.data());
            z.avail_out = uInt(compressed.size());
            if (deflate(&z, Z_FINISH) != Z_STREAM_END) return false;
            compressed.resize(z.total_out);
        }

        const int page = 4 + 2 * i;
        pdf.Begin(page);
        object.clear();
        object += "<< /Type /Page /Parent 2 0 R /Contents ";
        AppendInteger(object, page + 1);
        object += " 0 R >>\nendobj\n";
        pdf.Write(object);
        pdf.Begin(page + 1);
        object.clear();
        object += "<< /Length ";
        AppendInteger(object, (long long)compressed.size());
        object += " /Filter /FlateDecode >>\nstream\n";
        pdf.Write(object);
        pdf.Write(compressed);
        pdf.Write("\nendstream\nendobj\n");
    }
    deflateEnd(&z);
    libdeflate_free_compressor(fast);

    // The page size and the font are given once, to every page, by the tree.
    pdf.Begin(2);
    object.clear();
    Append(object, "<< /Type /Pages /MediaBox [0 0 %g %g] /Resources << /Font << /F1 3 0 R >> >>\n/Kids [",
           kPageWidth, kPageHeight);
    for (int i = 0; i < envelopes; ++i) {
        AppendInteger(object, 4 + 2 * i);
        object += i % 10 == 9 ? " 0 R\n" : " 0 R ";
    }
    Append(object, "]\n/Count %d >>\nendobj\n", envelopes);
    pdf.Write(object);
    pdf.Finish(1);
    return fflush(file) == 0 && !ferror(file) && fclose(file) == 0;
}

// What a command prints on its standard output and standard error.
bool Run(const std::string& command, std::string& output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    return pclose(pipe) == 0;
}

// The document read back as a reader sees it: no complaint, every page, on
// sample pages the return and mailing lines where they stand, and on every
// page those lines and nothing else.
bool Check(const std::string& path, const std::vector<Mailing>& mailings) {
    const int envelopes = int(mailings.size());
    std::string info;
    if (!Run("pdfinfo '" + path + "'", info) || info.find("rror") != std::string::npos) {
        fprintf(stderr, "pdfinfo does not read the document:\n%s", info.c_str());
        return false;
    }
    const size_t at = info.find("Pages:");
    if (at == std::string::npos || atoi(info.c_str() + at + strlen("Pages:")) != envelopes) {
        fprintf(stderr, "the document does not have %d pages:\n%s", envelopes, info.c_str());
        return false;
    }
    for (int index : {0, envelopes / 2, envelopes - 1}) {
        std::string text;
        const std::string page = std::to_string(index + 1);
        if (!Run("pdftotext -layout -f " + page + " -l " + page + " '" + path + "' -", text) ||
            text.find("rror") != std::string::npos) {
            fprintf(stderr, "pdftotext does not read page %s:\n%s", page.c_str(), text.c_str());
            return false;
        }
        const Mailing& mailing = mailings[size_t(index)];
        for (const auto& lines : {std::vector<std::string>(std::begin(kReturnLines), std::end(kReturnLines)),
                                  std::vector<std::string>(mailing.lines.begin(), mailing.lines.end())})
            for (const std::string& line : lines)
                if (text.find(line + "\n") == std::string::npos && text.find(line + " ") == std::string::npos) {
                    fprintf(stderr, "page %s lacks \"%s\":\n%s", page.c_str(), line.c_str(), text.c_str());
                    return false;
                }
    }
    std::string text, expected;
    if (!Run("pdftotext -raw '" + path + "' -", text)) {
        fprintf(stderr, "pdftotext does not read the document:\n%.2000s", text.c_str());
        return false;
    }
    for (int index = 0; index < envelopes; ++index) {
        const size_t pageStart = expected.size();
        for (const char* line : kReturnLines) expected.append(line).append("\n");
        for (const std::string& line : mailings[size_t(index)].lines) expected.append(line).append("\n");
        expected += '\f';
        if (text.compare(pageStart, expected.size() - pageStart, expected, pageStart) != 0) {
            fprintf(stderr, "page %d reads:\n%.200s\n", index + 1, text.c_str() + std::min(pageStart, text.size()));
            return false;
        }
    }
    if (text.size() != expected.size()) {
        fprintf(stderr, "the document has more text than its pages:\n%.200s\n", text.c_str() + expected.size());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int envelopes = argc > 1 ? atoi(argv[1]) : 0;
    bool checked = true, libdeflate = false, known = envelopes > 0;
    std::string keep;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--unchecked") == 0)
            checked = false;
        else if (strcmp(argv[i], "--libdeflate") == 0)
            libdeflate = true;
        else if (strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = argv[++i];
        else
            known = false;
    }
    if (!known) {
        fprintf(stderr, "usage: %s ENVELOPES [--keep FILE] [--unchecked] [--libdeflate]\n", argv[0]);
        return 2;
    }
    QTemporaryDir dir;
    const std::string path = keep.empty() ? (dir.path() + "/envelopes.pdf").toStdString() : keep;

    // The addresses are made before, as the print job is given its selection.
    std::vector<Mailing> mailings;
    mailings.reserve(size_t(envelopes));
    for (int i = 0; i < envelopes; ++i) mailings.push_back(MailingOf(i));
    const double cpuBefore = CpuSeconds();
    if (!WriteEnvelopes(path.c_str(), mailings, libdeflate)) {
        fprintf(stderr, "the document was not written\n");
        return 1;
    }
    const double cpu = CpuSeconds() - cpuBefore;
    FILE* file = fopen(path.c_str(), "rb");
    long bytes = 0;
    if (file && fseek(file, 0, SEEK_END) == 0) bytes = ftell(file);
    if (file) fclose(file);
    printf("envelopes %d  cpu_s %.3f  pdf_MiB %.1f\n", envelopes, cpu, double(bytes) / (1024 * 1024));
    fflush(stdout);
    if (checked && !Check(path, mailings)) return 1;
    return 0;
}
