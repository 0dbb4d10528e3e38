/*
 * Builds the built-in fonts: font 2 is 14 points, font 3 italic, and the rest keep FontSpec's
 * defaults.
 */
#include "app/FontSpec.h"

FontSpec DefaultFont(int number) {
    FontSpec font;
    font.size = number == 2 ? 14 : 12;
    font.italic = number == 3;
    return font;
}

FontSet DefaultFonts() { return {DefaultFont(1), DefaultFont(2), DefaultFont(3)}; }
