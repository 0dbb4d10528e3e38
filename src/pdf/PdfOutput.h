#pragma once
// A PDF file written front to back: each object goes out when it is made and
// only its offset is kept, so a document of any length needs little memory.
#include <QIODevice>

#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

namespace pdf {

// Deflates whole streams (zlib format) with one compressor of a level.
class Deflater {
public:
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    // The data deflated into `out` (replaced); false when it failed.
    bool Compress(std::string_view data, std::string& out);

private:
    libdeflate_compressor* m_compressor;
};

// How a stream is stored: a page's content is deflated at a fast level
// (written for every page), what is written once (fonts, pictures) at a
// level that makes it smaller.
enum class Packing { Fast, Small, None };

class Output {
public:
    // Writes the header at once.
    explicit Output(QIODevice& device);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // A number for an object that is written later.
    int Reserve();
    // Object `number` with `body` (a dictionary or any other value).
    void WriteObject(int number, std::string_view body);
    // The same in parts, for a long object: Begin, Put the body, End.
    void BeginObject(int number);
    void Put(std::string_view bytes);
    void EndObject();
    // A stream object: `entries` are the dictionary's own entries; /Length and
    // the filter are added.
    void WriteStream(int number, std::string_view entries, std::string_view data, Packing packing);
    // The cross-reference table and the trailer; false when any write failed.
    bool Finish(int catalog, int info);
    bool Failed() const { return m_failed; }

private:
    void Flush();

    QIODevice& m_device;
    std::string m_buffer;
    qint64 m_offset = 0;
    // By object number - 1; 0 until written. Four bytes each: a document
    // past 4 GiB is refused rather than every page costing eight.
    std::vector<quint32> m_offsets;
    Deflater m_fast, m_small;
    std::string m_deflated;
    bool m_failed = false;
};

} // namespace pdf
