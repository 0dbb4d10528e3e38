#pragma once
// Recognises the two metafile kinds by their headers, and checks that an EMF
// file's structure stays inside the file before a converter walks it. Plain
// bytes in, no Qt: the converter process uses them too.
#include <cstddef>

namespace platform {

enum class MetafileKind { None, Emf, Wmf };

// The kind the first bytes of a file announce (88 bytes are enough).
MetafileKind MetafileKindOf(const char* data, std::size_t size);

// True when the EMF header's description lies inside the header record and
// every record, from the header to the end-of-file record, lies inside the
// data with a size the format allows.
bool EmfStructureFits(const char* data, std::size_t size);

} // namespace platform
