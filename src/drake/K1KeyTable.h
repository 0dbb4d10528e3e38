#pragma once
// Where each K-1 field stands in a print-file record, by format version and
// form: the section that starts a record, the marker that ends it, and for
// each field its key and the bytes to skip after the length byte.
#include <cstdint>
#include <span>
#include <string_view>

namespace drake {

enum class K1Form { Partnership, SCorporation, Fiduciary }; // 1065, 1120S, 1041

struct K1Key {
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    std::uint8_t skip = 0;
    bool Used() const { return a != 0 || b != 0; }
};

struct K1Row {
    int firstVersion;
    int lastVersion;
    K1Form form;
    std::string_view section;
    std::string_view endMarker; // empty: none
    K1Key name, name2, street, street2, city, city2, state, zip, province, country;
};

// The row for a version and form; null when the version is not read.
const K1Row* FindK1Row(int version, K1Form form);

// Every row, for whoever needs to walk the table.
std::span<const K1Row> K1Rows();

// Keys of versions 13 and later are two 16-bit numbers; earlier ones a
// 16-bit number and a byte.
inline int K1KeySize(int version) { return version >= 13 ? 4 : 3; }

inline constexpr int kNewestK1Version = 22;

} // namespace drake
