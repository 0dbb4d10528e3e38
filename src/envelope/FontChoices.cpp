/*
 * Supplies the window-free rules behind the font dialog: a fixed table of named colours looked up
 * by value, packing and unpacking of colours held as 0x00BBGGRR, clamping of the size and
 * colour-amount boxes' text, and the texts chosen by font set and font type. Each function stands
 * alone. The only state is the colour table, which is built once on first use.
 */
#include "envelope/FontChoices.h"

#include "platform/NumberText.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

// The static table is built on the first call, and every call returns the same reference. Its
// order matters, because NamedColorIndex returns a position in it.
const std::array<NamedColor, 12>& NamedColors() {
    static const std::array<NamedColor, 12> colors = {{
        {"Black", 0},
        {"Blue", 0xFF0000},
        {"Brown", 0x0A2875},
        {"Cyan", 0xFFFF00},
        {"Green", 0x00FF00},
        {"Grey", 0x595959},
        {"Magenta", 0xFF00FF},
        {"Orange", 0x1979FF},
        {"Pink", 0xA54BE6},
        {"Red", 0x0000FF},
        {"Violet", 0x750A3C},
        {"Yellow", 0x00FFFF},
    }};
    return colors;
}

// The search runs from the start, so a duplicated value gives its first position, and any custom
// colour gives -1; for example 0x0000FF gives 9 (Red).
int NamedColorIndex(quint32 value) {
    const auto& colors = NamedColors();
    for (size_t i = 0; i < colors.size(); ++i)
        if (colors[i].value == value) return int(i);
    return -1;
}

// Each part is masked to its low byte, so an out-of-range part wraps rather than clamps: red 256
// becomes 0. ColorFromRgb(255, 0, 0) is 0x0000FF, Red's entry.
quint32 ColorFromRgb(int red, int green, int blue) {
    return quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16;
}

int RedOf(quint32 color) { return int(color & 0xFF); }
int GreenOf(quint32 color) { return int((color >> 8) & 0xFF); }
int BlueOf(quint32 color) { return int((color >> 16) & 0xFF); }

namespace {

// Text with no leading number counts as 0. The value is floored before it is clamped, so "0.5"
// floors to 0 and then clamps to 1, and "12.7" gives 12.
QString Clamped(const QString& text, int low, int high) {
    const double value = std::floor(platform::LeadingNumber(text).value_or(0));
    return QString::number(int(std::clamp(value, double(low), double(high))));
}

} // namespace

QString NormaliseFontSizeText(const QString& text) { return Clamped(text, 1, 120); }

QString NormaliseColorAmountText(const QString& text) { return Clamped(text, 0, 255); }

// Only set 2 gets 14pt and only set 3 gets italic; any other number, including one out of range,
// reads as "12pt normal".
QString DefaultFontTip(int fontSet) {
    return QString("Default Font = Arial %1pt %2")
        .arg(fontSet == 2 ? "14" : "12")
        .arg(fontSet == 3 ? "italic" : "normal");
}

// Any set other than 1 or 2, including an invalid one, gets the tagline sample.
QString SampleText(int fontSet) {
    switch (fontSet) {
    case 1: return "Sample Return Address";
    case 2: return "Sample Mailing Address";
    default: return "Sample Envelope Tagline";
    }
}

// Vector falls out of the switch, and the final return also covers any value outside the four
// enumerators.
QString FontTypeSuffix(FontType type) {
    switch (type) {
    case FontType::Raster: return "  (Raster)";
    case FontType::Device: return "  (Device)";
    case FontType::TrueType: return "  (TrueType)";
    case FontType::Vector: break;
    }
    return "  (Vector)";
}

// The pattern strips one trailing " [..]" foundry tag, so "C059 [urw]" becomes "C059". The set
// keeps the first occurrence of each stripped name, which preserves the input order. The '@' test
// runs on the name before it is stripped.
QStringList ListedFontFamilies(const QStringList& families) {
    static const QRegularExpression foundry(R"( \[[^\[\]]*\]$)");
    QStringList listed;
    QSet<QString> seen;
    for (const QString& family : families) {
        if (family.startsWith('@')) continue;
        const QString name = QString(family).remove(foundry);
        if (!seen.contains(name)) {
            seen.insert(name);
            listed << name;
        }
    }
    return listed;
}
