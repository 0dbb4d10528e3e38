#pragma once
// What an Intelligent Mail barcode encodes: the 20-digit tracking code
// (Barcode ID, Service Type ID, Mailer ID, serial number) and the routing
// code (none, the ZIP, ZIP+4, or ZIP+4 with the two delivery-point digits),
// as the barcode's 65 bar states: 'F' full, 'A' ascender, 'D' descender,
// 'T' tracker. Drawing the bars belongs to the envelope layout
// (envelope/ImbBars.h).
#include <QString>

#include <optional>

namespace imb {

inline constexpr int kBars = 65;

struct TrackingCode {
    QString barcodeId;   // two digits, the second 0 to 4
    QString serviceType; // three digits
    QString mailerId;    // six or nine digits
    QString serial;      // nine digits after a six-digit Mailer ID, six after a nine-digit one

    // The 20 digits in order.
    QString Digits() const { return barcodeId + serviceType + mailerId + serial; }
    bool operator==(const TrackingCode&) const = default;
};

enum class TrackingField { None, BarcodeId, ServiceType, MailerId, Serial };
struct TrackingIssue {
    TrackingField field = TrackingField::None;
    QString text; // for the user; empty when the code can be printed
};
// The first field that keeps the code from being printed, and why.
TrackingIssue FindTrackingIssue(const TrackingCode& code);
// Why the code cannot be printed, for the user; empty when it can.
QString TrackingProblem(const TrackingCode& code);

// The serial number's length after a Mailer ID: nine after six digits, six
// after nine; 0 while the Mailer ID is neither.
int SerialLength(const QString& mailerId);

// The routing code of a barcode text such as "12345-6789": its digits when
// it holds none, 5, 9 or 11 of them and nothing but digits, blanks and
// hyphens; nothing otherwise.
std::optional<QString> RoutingDigits(const QString& barcodeText);

// Whether the codes are such that BarStates gives their states.
bool Encodable(const QString& tracking, const QString& routing);

// The bar states of a 20-digit tracking code and a routing code of 0, 5, 9
// or 11 digits; empty when either is not so.
QString BarStates(const QString& tracking, const QString& routing);

// The digits under the barcode, grouped as the Postal Service prints them:
// "01 234 567094 987654321 01234567891".
QString HumanReadable(const TrackingCode& code, const QString& routing);

} // namespace imb
