#pragma once
// One of the three envelope fonts: 1 return address, 2 mailing address,
// 3 tagline. Colours are 0x00BBGGRR.
#include <QString>

#include <array>

struct FontSpec {
    QString name = QStringLiteral("Arial");
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    quint32 color = 0;

    bool operator==(const FontSpec&) const = default;
};

// The built-in default of font 1, 2 or 3.
FontSpec DefaultFont(int number);

using FontSet = std::array<FontSpec, 3>; // index 0 = font 1
FontSet DefaultFonts();
