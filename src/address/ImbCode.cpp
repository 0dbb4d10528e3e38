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
    return mailerId.size() == 6 ? 9 : mailerId.size() == 9 ? 6 : 0;
}

TrackingIssue FindTrackingIssue(const TrackingCode& code) {
    using F = TrackingField;
    if (code.barcodeId.size() != 2 || !AllDigits(code.barcodeId))
        return {F::BarcodeId, "The Barcode ID must be two digits."};
    if (code.barcodeId[1] > '4') return {F::BarcodeId, "The second digit of the Barcode ID must be 0 to 4."};
    if (code.serviceType.size() != 3 || !AllDigits(code.serviceType))
        return {F::ServiceType, "The Service Type ID must be three digits."};
    if (SerialLength(code.mailerId) == 0 || !AllDigits(code.mailerId))
        return {F::MailerId, "The Mailer ID must be six or nine digits."};
    const qsizetype serial = SerialLength(code.mailerId);
    if (code.serial.size() != serial || !AllDigits(code.serial))
        return {F::Serial, QString("With a %1-digit Mailer ID the serial number must be %2 digits.")
                               .arg(code.mailerId.size() == 6 ? "six" : "nine", serial == 9 ? "nine" : "six")};
    return {};
}

QString TrackingProblem(const TrackingCode& code) { return FindTrackingIssue(code).text; }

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

QString BarStates(const QString& tracking, const QString& routing) {
    if (tracking.size() != 20 || !AllDigits(tracking) || tracking[1] > '4') return {};
    if (!AllDigits(routing) || (routing.size() != 0 && routing.size() != 5 && routing.size() != 9 &&
                                routing.size() != 11))
        return {};
    const QByteArray data = (routing.isEmpty() ? tracking : tracking + '-' + routing).toLatin1();
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) return {};
    symbol->symbology = BARCODE_USPS_IMAIL;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                        int(data.size())) >= ZINT_ERROR ||
        symbol->rows != 3 || symbol->width != 2 * kBars - 1)
        return {};
    // Three rows: the ascender part, the tracker, the descender part; bars
    // stand in every other column.
    const auto set = [&](int row, int column) {
        return (symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1;
    };
    QString states;
    states.reserve(kBars);
    for (int column = 0; column < symbol->width; column += 2) {
        const bool up = set(0, column), down = set(2, column);
        states += up ? (down ? 'F' : 'A') : (down ? 'D' : 'T');
    }
    return states;
}

QString HumanReadable(const TrackingCode& code, const QString& routing) {
    QString line = code.barcodeId + ' ' + code.serviceType + ' ' + code.mailerId + ' ' + code.serial;
    if (!routing.isEmpty()) line += ' ' + routing;
    return line;
}

} // namespace imb
