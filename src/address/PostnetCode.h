#pragma once
// What a POSTNET barcode encodes: the ZIP code taken from an address and the
// bar pattern of its digits. Drawing the bars belongs to the envelope layout
// (envelope/basPostNet.h).
#include <QString>

// The ZIP code of the address's last word: 5 digits, or 9 / 11 digits written
// with a hyphen after the fifth; empty when the word holds another count.
QString ZipFromAddress(const QString& address);

// A checked address and the delivery point USPS gave for it: two digits, or
// empty when the service gave none.
struct VerifiedAddress {
    QString address;
    QString deliveryPoint = {};
};

// The barcode of a checked address: its ZIP code, with the delivery point
// after a ZIP+4 ("12345-678901").
QString BarcodeOfChecked(const VerifiedAddress& checked);

// True when the barcode is the address's ZIP code, or its ZIP+4 with the two
// delivery-point digits after it.
bool BarcodeMatchesZip(const QString& barcode, const QString& zip);

// Whether an envelope carries the barcode: it begins with the ZIP code of
// the mailing address (the layout and the check before printing both ask).
bool BarcodePrints(const QString& barcode, const QString& zip);

// What the barcode box holds once the focus enters it: the address's ZIP
// code, unless the box already holds the address's barcode, so a delivery
// point a USPS check added stays.
QString BarcodeOnEntering(const QString& barcode, const QString& address);

// The bars of the text, frame bars and check digit included: '1' full, '0'
// half. Empty when the text holds no digit.
QString PostnetPattern(const QString& text);
