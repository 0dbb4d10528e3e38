#pragma once
// The rules of the font dialog that need no window: the named colours, the
// size and colour-amount boxes, and the texts that depend on the font set
// (1 return address, 2 mailing address, 3 tagline).
#include <QString>
#include <QStringList>

#include <array>

struct NamedColor {
    const char* name;
    quint32 value; // 0x00BBGGRR
};

// The twelve named colours in list order ("Custom" follows them).
const std::array<NamedColor, 12>& NamedColors();
// The first named colour with this value, or -1.
int NamedColorIndex(quint32 value);

// 0x00BBGGRR from its parts and back.
quint32 ColorFromRgb(int red, int green, int blue);
int RedOf(quint32 color);
int GreenOf(quint32 color);
int BlueOf(quint32 color);

// The size box's text after a change: the integer part of its value, 1 at
// least and 120 at most ("0", "-5", "abc" -> "1"; "500" -> "120"; "12.7" -> "12").
QString NormaliseFontSizeText(const QString& text);
// An RGB box's text after a change: 0 to 255.
QString NormaliseColorAmountText(const QString& text);

// "Default Font = Arial 14pt normal" and the like.
QString DefaultFontTip(int fontSet);
// "Sample Return Address", "Sample Mailing Address", "Sample Envelope Tagline".
QString SampleText(int fontSet);

enum class FontType { Raster = 1, Device = 2, TrueType = 4, Vector = 0 };
// "  (Raster)", "  (Device)", "  (TrueType)", "  (Vector)".
QString FontTypeSuffix(FontType type);

// The families the font list offers, each once by its own name: the font
// system lists a family made by two foundries as "C059 [UKWN]" and
// "C059 [urw]"; vertical faces ("@...") are left out. In the given order.
QStringList ListedFontFamilies(const QStringList& families);
