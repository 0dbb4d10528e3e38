#pragma once
// The Intelligent Mail barcode's settings: the tracking code, where its
// serial number comes from, and the optional line of digits under the bars.
// The settings screen edits them, the composer holds them for the preview and
// the print job, and each envelope's tracking code is made from them.
#include "address/ImbCode.h"

#include <QString>

struct MainSettings;

struct ImbSettings {
    imb::TrackingCode code; // its serial is the fixed serial number
    bool counter = false;   // the serial number comes from the shared counter
    bool humanReadable = false;

    bool operator==(const ImbSettings&) const = default;
};

ImbSettings ImbSettingsOf(const MainSettings& settings);
void StoreImbSettings(const ImbSettings& imb, MainSettings& settings);

// The first field that keeps the settings from printing, and why; with the
// counter the fixed serial number is not needed.
imb::TrackingIssue CheckImbSettings(const ImbSettings& imb);

// The tracking code with the serial number `serial`, written with the digits
// the Mailer ID leaves for it; the fixed code when the counter is off.
imb::TrackingCode TrackingCodeWithSerial(const ImbSettings& imb, qint64 serial);

// The largest serial number the Mailer ID leaves room for (0 while it has
// neither six nor nine digits).
qint64 LargestSerial(const QString& mailerId);
