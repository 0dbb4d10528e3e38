#pragma once
// The federal and state filing addresses Drake ships (FDADDR.UDT,
// STADDR.UDT): fixed-length records whose layout depends on the tax year.
#include <QByteArray>
#include <QString>

#include <optional>

namespace drake {

struct FieldSpan {
    int offset = 0;
    int length = 0;
};

struct FilingAddressLayout {
    int recordSize;
    FieldSpan returnTypes[4]; // the 350-byte layout: four codes; else one flag field
    FieldSpan forms, payment, description, line1, line2, line3, city, state, zip;
    bool Oldest() const { return recordSize == 350; }
};

// The layout of a tax year; nothing for a year without one.
std::optional<FilingAddressLayout> FilingAddressLayoutFor(int year);

// Every control character becomes a space; outer spaces go.
QString CleanFixedText(const QString& text);

// The abbreviations of the return-type flags, form codes and payment flags.
QString FormatReturnTypes(const QByteArray& flags, const QByteArray& forms, const QByteArray& payment,
                          int year);

} // namespace drake
