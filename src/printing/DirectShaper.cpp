/*
 * Sets a line with HarfBuzz so that it matches Qt's layout for the same face and size. HarfBuzz
 * reads the face's tables from the QRawFont through a callback, and the horizontal advances come
 * from the face's advance widths with FreeType's fixed-point rounding. The constructor builds a
 * parent font on the table callback and a sub-font that overrides only the advance. Both callbacks
 * get the shaper as user data, so the shaper must outlive the HarfBuzz objects, and its destructor
 * releases them. Shape refuses lines outside the simple left-to-right range or with a missing
 * glyph. Otherwise it turns HarfBuzz's 26.6 output into pixel positions and character spans.
 */
#include "printing/DirectShaper.h"

#include "pdf/FontTables.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

// The face's tables for HarfBuzz, each read once from the font engine.
struct DirectShaperTables {
    // HarfBuzz calls this with each tag it needs. The bytes are kept in m_tables so the blob can
    // point into them read-only, which ties the tables' life to the shaper's.
    static hb_blob_t* Reference(hb_face_t*, hb_tag_t tag, void* data) {
        auto* shaper = static_cast<DirectShaper*>(data);
        auto found = shaper->m_tables.find(tag);
        if (found == shaper->m_tables.end()) {
            // The tag's four bytes, most significant first, form the name fontTable takes, e.g.
            // 'GSUB'. Tag 0 gets an empty array instead of a lookup.
            const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
            found = shaper->m_tables.insert(tag, tag == 0 ? QByteArray() : shaper->m_face.fontTable(name));
        }
        // The blob has no destroy callback because the bytes belong to m_tables.
        return hb_blob_create(found->constData(), static_cast<unsigned>(found->size()), HB_MEMORY_MODE_READONLY,
                              nullptr, nullptr);
    }

    // The advance as Qt's FreeType engine gives it with design metrics: the
    // linear advance in 16.16 pixels, cut to 26.6.
    static hb_position_t Advance(hb_font_t*, void* data, hb_codepoint_t glyph, void*) {
        const auto* shaper = static_cast<const DirectShaper*>(data);
        // A glyph beyond the advance table gets a zero advance instead of a read past its end.
        if (glyph >= shaper->m_advanceUnits.size()) return 0;
        const qint64 units = shaper->m_advanceUnits[glyph];
        // For example, at 2048 units per em and 16 px the scale is 32768. An advance of 1000 units
        // gives (32768000 + 32) / 64 = 512000 in 16.16. Shifting by 10 truncates that to 500 in
        // 26.6, which is 7.8125 px.
        const qint64 linear = (units * shaper->m_scale16 + 32) / 64; // FT_MulDiv(units, scale, 64)
        return hb_position_t(linear >> 10);
    }
};

namespace {

// One immutable function table is shared by every shaper. Only the horizontal advance is set, so
// the sub-font takes every other metric from its parent.
hb_font_funcs_t* AdvanceFuncs() {
    static hb_font_funcs_t* funcs = [] {
        hb_font_funcs_t* f = hb_font_funcs_create();
        hb_font_funcs_set_glyph_h_advance_func(f, DirectShaperTables::Advance, nullptr, nullptr);
        hb_font_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

// Characters of the scripts set left to right without rules of their own
// (Latin, Greek, Cyrillic and the signs around them).
bool SimpleScript(char16_t c) { return c >= 0x20 && c < 0x0590 && (c < 0x7F || c >= 0xA0); }

} // namespace

// With no em size or no advances, the HarfBuzz objects stay null and Shape refuses every line.
DirectShaper::DirectShaper(const QRawFont& face, double pointSize) : m_face(face) {
    const quint16 unitsPerEm = pdf::UnitsPerEm(face);
    m_advanceUnits = pdf::AdvanceUnits(face);
    if (unitsPerEm == 0 || m_advanceUnits.empty()) return;
    // The size in 26.6 pixels as the engine asks FreeType for it, and
    // FreeType's scale for it (FT_DivFix).
    const qint64 size26 = std::llround(face.pixelSize() * 64);
    // This is a rounded division. At 16 px (1024 in 26.6) and 2048 units per em it gives (67108864
    // + 1024) / 2048 = 32768.
    m_scale16 = ((size26 << 16) + unitsPerEm / 2) / unitsPerEm;

    // The font keeps its own reference to the face, so the local one is released at once.
    hb_face_t* hbFace = hb_face_create_for_tables(DirectShaperTables::Reference, this, nullptr);
    hb_face_set_upem(hbFace, unitsPerEm);
    m_parent = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // The scale is the size in 26.6, so HarfBuzz returns positions in 26.6 pixels. The negative y
    // scale turns its upward offsets into the y-down offsets ShapedGlyph holds.
    hb_font_set_scale(m_parent, int(size26), -int(size26));
    hb_font_set_ppem(m_parent, unsigned(face.pixelSize()), unsigned(face.pixelSize()));
    hb_font_set_ptem(m_parent, float(pointSize));
    // The sub-font reads tables through the parent but takes its advances from the Advance
    // callback.
    m_font = hb_font_create_sub_font(m_parent);
    hb_font_set_funcs(m_font, AdvanceFuncs(), this, nullptr);
    m_buffer = hb_buffer_create();
}

// This also runs when the constructor left the pointers null, since HarfBuzz's destroy functions
// accept null.
DirectShaper::~DirectShaper() {
    hb_buffer_destroy(m_buffer);
    hb_font_destroy(m_font);
    hb_font_destroy(m_parent);
}

bool DirectShaper::Shape(const QString& line, std::vector<ShapedGlyph>& glyphs) {
    glyphs.clear();
    // m_font is null when the constructor found no usable metrics.
    if (!m_font) return false;
    bool letters = false;
    for (QChar c : line) {
        // Any character outside the simple range refuses the line before any shaping is done.
        if (!SimpleScript(c.unicode())) return false;
        letters = letters || c.isLetter();
    }
    hb_buffer_clear_contents(m_buffer);
    hb_buffer_add_utf16(m_buffer, reinterpret_cast<const uint16_t*>(line.utf16()), int(line.size()), 0,
                        int(line.size()));
    hb_buffer_set_direction(m_buffer, HB_DIRECTION_LTR);
    // A line of digits and signs only is shaped as Common script; a line with a letter is shaped
    // as Latin.
    hb_buffer_set_script(m_buffer, letters ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON);
    hb_buffer_set_language(m_buffer, hb_language_get_default());
    hb_shape(m_font, m_buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(m_buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(m_buffer, nullptr);
    glyphs.resize(count);
    qint64 pen = 0; // 26.6
    for (unsigned i = 0; i < count; ++i) {
        if (info[i].codepoint == 0) return false; // a character the face lacks: Qt takes another face
        ShapedGlyph& g = glyphs[i];
        g.glyph = info[i].codepoint;
        // The pen sums the previous glyphs' advances, and the offset shifts this glyph. Both are
        // 26.6 values, so dividing by 64 gives pixels.
        g.x = double(pen + position[i].x_offset) / 64;
        g.y = double(position[i].y_offset) / 64;
        pen += position[i].x_advance;
        const int from = int(info[i].cluster);
        if (i > 0 && info[i - 1].cluster == info[i].cluster) continue; // stands for nothing more
        unsigned next = i + 1;
        while (next < count && info[next].cluster == info[i].cluster) ++next;
        g.from = from;
        // A cluster covers the units up to the next cluster's start, or up to the line's end. For
        // example, an 'ffi' ligature at cluster 3 followed by cluster 6 gets from 3 and length 3.
        g.length = (next < count ? int(info[next].cluster) : int(line.size())) - from;
    }
    return true;
}
