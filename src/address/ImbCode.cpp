/*
 * Checks a tracking code's four fields in a fixed order and reports the first that fails, pulls
 * routing digits out of typed barcode text, and turns a valid tracking and routing pair into the
 * 65 bar-state letters through the zint library. BarStates checks Encodable itself, so callers may
 * pass unchecked text and get an empty string back; HumanReadable only joins the fields with
 * spaces and checks nothing.
 */
#include "address/ImbCode.h"

#include <zint.h>

#include <memory>

namespace imb {

namespace {

bool AllDigits(const QString& text) {
    for (QChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

int SerialLength(const QString& mailerId) {
    // Six pairs with nine so the Mailer ID and serial together always take 15 digits, which with
    // the two- and three-digit fields makes 20; any other length gives 0, which FindTrackingIssue
    // reports as a bad Mailer ID.
    return mailerId.size() == 6 ? 9 : mailerId.size() == 9 ? 6 : 0;
}

TrackingIssue FindTrackingIssue(const TrackingCode& code) {
    using F = TrackingField;
    if (code.barcodeId.size() != 2 || !AllDigits(code.barcodeId))
        return {F::BarcodeId, "The Barcode ID must be two digits."};
    // Reached only once both characters are digits, so comparing with '4' rejects exactly 5 to 9.
    if (code.barcodeId[1] > '4') return {F::BarcodeId, "The second digit of the Barcode ID must be 0 to 4."};
    if (code.serviceType.size() != 3 || !AllDigits(code.serviceType))
        return {F::ServiceType, "The Service Type ID must be three digits."};
    if (SerialLength(code.mailerId) == 0 || !AllDigits(code.mailerId))
        return {F::MailerId, "The Mailer ID must be six or nine digits."};
    const qsizetype serial = SerialLength(code.mailerId);
    // Example: Mailer ID "123456" gives a serial length of 9, so the serial "12345" fails with the
    // message naming six and nine.
    if (code.serial.size() != serial || !AllDigits(code.serial))
        return {F::Serial, QString("With a %1-digit Mailer ID the serial number must be %2 digits.")
                               .arg(code.mailerId.size() == 6 ? "six" : "nine", serial == 9 ? "nine" : "six")};
    return {};
}

QString TrackingProblem(const TrackingCode& code) { return FindTrackingIssue(code).text; }

// Blanks and hyphens are skipped anywhere, so "12345 - 6789" gives "123456789"; any other
// character gives nothing, and a text of only separators gives an empty string, meaning no routing
// code.
std::optional<QString> RoutingDigits(const QString& barcodeText) {
    QString digits;
    for (QChar c : barcodeText) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != '-' && c != ' ')
            return std::nullopt;
    }
    switch (digits.size()) {
    case 0:
    case 5:
    case 9:
    case 11: return digits;
    default: return std::nullopt;
    }
}

bool Encodable(const QString& tracking, const QString& routing) {
    // tracking[1] is the Barcode ID's second digit, held to 0 to 4 as in FindTrackingIssue; the
    // routing lengths are the ones RoutingDigits accepts.
    return tracking.size() == 20 && AllDigits(tracking) && tracking[1] <= '4' && AllDigits(routing) &&
           (routing.size() == 0 || routing.size() == 5 || routing.size() == 9 || routing.size() == 11);
}

QString BarStates(const QString& tracking, const QString& routing) {
    if (!Encodable(tracking, routing)) return {};
    // A print job encodes one code per envelope: making a symbol clears some
    // 30 KB each time, so each thread keeps one and clears only the rows used.
    thread_local const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> kept(ZBarcode_Create(),
                                                                                    ZBarcode_Delete);
    zint_symbol* symbol = kept.get();
    if (!symbol) return {};
    ZBarcode_Clear(symbol);
    symbol->symbology = BARCODE_USPS_IMAIL;
    symbol->height = 0; // as made: encoding sets it from the rows
    // Room for 20 tracking digits, a hyphen and at most 11 routing digits; Encodable has already
    // held both texts to those lengths.
    char data[20 + 1 + 11];
    int length = 0;
    for (QChar c : tracking) data[length++] = char(c.unicode());
    if (!routing.isEmpty()) {
        data[length++] = '-';
        for (QChar c : routing) data[length++] = char(c.unicode());
    }
    // Any zint error, or a shape other than three rows of 129 columns (65 bars with gaps between
    // them), gives an empty result rather than a partial pattern.
    if (ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(data), length) >= ZINT_ERROR ||
        symbol->rows != 3 || symbol->width != 2 * kBars - 1)
        return {};
    // Three rows: the ascender part, the tracker, the descender part; bars
    // stand in every other column.
    const auto set = [&](int row, int column) {
        // Each row packs its columns as bits, eight per byte, lowest bit first: column 10 is bit 2
        // of byte 1.
        return (symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1;
    };
    QString states(kBars, Qt::Uninitialized);
    QChar* state = states.data();
    // Only even columns are read, so columns 0 to 128 give exactly 65 states; rows 0 and 2 alone
    // decide each one: both set gives F, top only A, bottom only D, neither T.
    for (int column = 0; column < symbol->width; column += 2) {
        const bool up = set(0, column), down = set(2, column);
        *state++ = QLatin1Char(up ? (down ? 'F' : 'A') : (down ? 'D' : 'T'));
    }
    return states;
}

QString HumanReadable(const TrackingCode& code, const QString& routing) {
    QString line = code.barcodeId + ' ' + code.serviceType + ' ' + code.mailerId + ' ' + code.serial;
    if (!routing.isEmpty()) line += ' ' + routing;
    return line;
}

} // namespace imb
