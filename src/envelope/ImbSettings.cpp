/*
 * Copies the barcode settings between the MainSettings fields and ImbSettings, and builds tracking
 * codes from them. With the counter on, the caller supplies the serial, which is zero-padded to
 * the width the Mailer ID leaves. The check uses serial 0 in that case, so a blank fixed serial
 * does not count against it.
 */
#include "envelope/ImbSettings.h"

#include "app/MainSettings.h"

ImbSettings ImbSettingsOf(const MainSettings& s) {
    ImbSettings imb;
    imb.code = {s.ImbBarcodeId, s.ImbServiceType, s.ImbMailerId, s.ImbSerial};
    imb.counter = s.ImbSerialCounter;
    imb.humanReadable = s.ImbHumanReadable;
    return imb;
}

void StoreImbSettings(const ImbSettings& imb, MainSettings& s) {
    s.ImbBarcodeId = imb.code.barcodeId;
    s.ImbServiceType = imb.code.serviceType;
    s.ImbMailerId = imb.code.mailerId;
    s.ImbSerial = imb.code.serial;
    s.ImbSerialCounter = imb.counter;
    s.ImbHumanReadable = imb.humanReadable;
}

imb::TrackingIssue CheckImbSettings(const ImbSettings& imb) {
    // The counter's number stands in for the fixed one while checking.
    return imb::FindTrackingIssue(imb.counter ? TrackingCodeWithSerial(imb, 0) : imb.code);
}

// The loop builds one nine per digit of SerialLength: 6 digits give 999999, and 0 digits give 0.
qint64 LargestSerial(const QString& mailerId) {
    const int digits = imb::SerialLength(mailerId);
    qint64 largest = 0;
    for (int i = 0; i < digits; ++i) largest = largest * 10 + 9;
    return largest;
}

imb::TrackingCode TrackingCodeWithSerial(const ImbSettings& imb, qint64 serial) {
    imb::TrackingCode code = imb.code;
    // Serial 42 with a 9-digit length gives "000000042". rightJustified pads without truncating,
    // so a longer number is kept whole.
    if (imb.counter) code.serial = QString::number(serial).rightJustified(imb::SerialLength(code.mailerId), '0');
    return code;
}
