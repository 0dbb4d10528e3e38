#pragma once
// What a POSTNET barcode encodes: the ZIP code taken from an address and the
// bar pattern of its digits. Drawing the bars belongs to the envelope layout
// (envelope/basPostNet.h).
#include <QString>

// The ZIP code of the address's last word: 5 digits, or 9 / 11 digits written
// with a hyphen after the fifth; empty when the word holds another count.
QString ZipFromAddress(const QString& address);

// The bars of the text, frame bars and check digit included: '1' full, '0'
// half. Empty when the text holds no digit.
QString PostnetPattern(const QString& text);
