/*
 * Reads fields as little-endian through memcpy, so data may have any alignment. MetafileKindOf
 * looks only at the first bytes; EmfStructureFits then walks the records by their stated sizes
 * until the end-of-file record.
 */
#include "platform/MetafileHeader.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

std::uint32_t U32(const char* at) {
    unsigned char b[4];
    std::memcpy(b, at, 4);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

std::uint16_t U16(const char* at) {
    unsigned char b[2];
    std::memcpy(b, at, 2);
    return std::uint16_t(b[0] | b[1] << 8);
}

constexpr std::size_t kEmfHeaderSize = 88;
constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr std::uint32_t kEmrHeader = 1, kEmrEof = 14;

} // namespace

MetafileKind MetafileKindOf(const char* data, std::size_t size) {
    // An EMF starts with a header record, and its signature sits at offset 40.
    if (size >= kEmfHeaderSize && U32(data) == kEmrHeader && U32(data + 40) == kEmfSignature)
        return MetafileKind::Emf;
    if (size < 18) return MetafileKind::None;
    if (U32(data) == 0x9AC6CDD7) return MetafileKind::Wmf; // placeable
    const std::uint16_t type = U16(data), headerWords = U16(data + 2);
    // Without the placeable key, the bytes must start a standard WMF header: type 1 or 2, and a
    // header of 9 sixteen-bit words.
    return (type == 1 || type == 2) && headerWords == 9 ? MetafileKind::Wmf : MetafileKind::None;
}

bool EmfStructureFits(const char* data, std::size_t size) {
    if (MetafileKindOf(data, size) != MetafileKind::Emf) return false;
    // 64-bit values, so a sum of two 32-bit fields cannot wrap past the size checks.
    const std::uint64_t headerSize = U32(data + 4);
    if (headerSize < kEmfHeaderSize || headerSize > size) return false;
    const std::uint64_t descriptionChars = U32(data + 60), descriptionAt = U32(data + 64);
    // The description is UTF-16, two bytes a character, and must lie after the fixed 88 bytes and
    // inside the header record.
    if (descriptionChars > 0 &&
        (descriptionAt < kEmfHeaderSize || descriptionAt + 2 * descriptionChars > headerSize))
        return false;
    // The walk starts at 0, so the header record's own size is checked as well.
    for (std::uint64_t at = 0; at + 8 <= size;) {
        const std::uint32_t type = U32(data + at);
        const std::uint64_t length = U32(data + at + 4);
        if (length < 8 || length % 4 != 0 || at + length > size) return false;
        if (type == kEmrEof) return true;
        at += length;
    }
    return false; // no end-of-file record inside the data
}

} // namespace platform
