#pragma once
// EMF and WMF to SVG through Debian's libemf2svg and libwmf. These libraries
// are not safe with untrusted files (endless loops, reads past the buffer),
// so only the converter process links them: see MetafileConverter.
#include <string>

namespace platform {

// The SVG of the metafile, or empty when the library refuses it.
std::string EmfToSvg(std::string data);
std::string WmfToSvg(std::string data);

} // namespace platform
