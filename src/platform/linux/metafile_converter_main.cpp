// The converter process: reads one EMF or WMF file from its standard input
// and writes its SVG to its standard output. The program starts it for each
// metafile with a time and memory limit, so a file that makes a library loop,
// run out of memory or crash costs only this process. Exit status 0 with the
// SVG written; 1 when the file is not a metafile it can convert.
#include "platform/MetafileHeader.h"
#include "platform/PictureLimits.h"
#include "platform/linux/MetafileToSvg.h"

#include <cstdio>
#include <string>

namespace {

// The whole standard input, or nothing when it is larger than a picture may be.
bool ReadInput(std::string& data) {
    char buffer[65536];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        if (n == 0) return !std::ferror(stdin);
        if (data.size() + n > size_t(platform::kMaxPictureBytes)) return false;
        data.append(buffer, n);
    }
}

} // namespace

int main() {
    std::string data;
    if (!ReadInput(data)) return 1;
    std::string svg;
    switch (platform::MetafileKindOf(data.data(), data.size())) {
    case platform::MetafileKind::Emf:
        if (platform::EmfStructureFits(data.data(), data.size())) svg = platform::EmfToSvg(std::move(data));
        break;
    case platform::MetafileKind::Wmf: svg = platform::WmfToSvg(std::move(data)); break;
    case platform::MetafileKind::None: break;
    }
    if (svg.empty()) return 1;
    return std::fwrite(svg.data(), 1, svg.size(), stdout) == svg.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
