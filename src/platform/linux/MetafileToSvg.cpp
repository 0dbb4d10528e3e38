/*
 * Wraps libemf2svg and libwmf. Each function takes the metafile bytes by value and returns the SVG
 * text, or an empty string when the library fails at any step.
 */
#include "platform/linux/MetafileToSvg.h"

#include <cstdlib>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace platform {

std::string EmfToSvg(std::string data) {
    generatorOptions options{};
    // A local array, so the options point at writable storage that lasts through the call.
    char nameSpace[] = "svg";
    options.nameSpace = nameSpace;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(data.data(), data.size(), &out, &length, &options);
    std::string svg = ok && out ? std::string(out, length) : std::string();
    // free on a null pointer does nothing, so this runs on every path, including a failed
    // conversion that still returned a buffer.
    std::free(out);
    return svg;
}

std::string WmfToSvg(std::string data) {
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // A failed create may still have left an api behind, which is destroyed before returning.
        if (api) wmf_api_destroy(api);
        return {};
    }
    std::string svg;
    wmfD_Rect bbox{};
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(data.data()), long(data.size())) == wmf_E_None &&
        wmf_scan(api, 0, &bbox) == wmf_E_None) {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        // The SVG device writes into an in-memory stream, and wmf_stream_destroy later hands back
        // its buffer.
        device->out = wmf_stream_create(api, nullptr);
        device->bbox = bbox;
        unsigned int width = 0, height = 0;
        wmf_display_size(api, &width, &height, 72, 72);
        device->width = width;
        device->height = height;
        device->flags |= WMF_SVG_INLINE_IMAGES;
        const bool played = wmf_play(api, 0, &bbox) == wmf_E_None;
        char* buffer = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(api, device->out, &buffer, &length);
        // Text is kept only when playback succeeded, even though the stream is destroyed either
        // way.
        if (played && buffer) svg = std::string(buffer, length);
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return svg;
}

} // namespace platform
