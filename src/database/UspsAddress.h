#pragma once
// An address as the USPS check reads it, the checked address made of the
// service's answer, and the messages of the check.
#include "platform/MessageBoxes.h"

#include <QString>

#include <optional>

// The parts of an address that a request carries. Lines between the name and
// the street line are kept but not sent.
struct UspsAddress {
    QString firm;   // the first line, the name
    QString middle; // lines between name and street, joined by CR LF; may be empty
    QString street; // the second-to-last line
    QString city;   // may end with a comma
    QString state;
    QString zip;
};

// What a service made of one request: the corrected two lines ("street" CR LF
// "CITY, ST  12345-6789"), or an error text to show.
struct UspsAnswer {
    QString corrected;
    QString error;
    QString deliveryPoint = {}; // the two delivery-point digits, when the service gave them
    // No usable reply came (no connection, no answer in time, the service
    // down): `error` says why, and trying again may help.
    bool noReply = false;
};

// The address split for a request; nothing for an address that is not at
// least three lines (name, street, city line).
std::optional<UspsAddress> SplitForUsps(const QString& checkAddress);

// The checked address in capitals: name, middle lines and the corrected lines.
QString CheckedAddress(const UspsAddress& address, const QString& corrected);

// The two corrected lines from the reply's parts; empty parts are left out.
QString CorrectedLines(const QString& address2, const QString& address1, const QString& city,
                       const QString& state, const QString& zip5, const QString& zip4);

inline const QString kNoAddressData = QStringLiteral("No Address Data Returned.");

platform::Message NonStandardAddressMessage(const QString& addrDesc, const QString& address);
platform::Message UnableToVerifyMessage(const QString& addrDesc, const QString& address,
                                        const QString& error);
// Says why no reply came and asks whether to try again.
platform::Message TryAgainMessage(const QString& why);
