// What a USPS service, or something in its place, may answer: the Web Tools
// text reply, the Addresses 3.0 token and address replies, and the address
// split applied to whatever the box holds.
#include "database/AddressesService.h"
#include "database/UspsAddress.h"
#include "database/WebToolsService.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    (void)ParseWebToolsReply(text);
    (void)ParseAddressesReply(bytes);
    (void)ParseTokenReply(bytes, QDateTime::fromSecsSinceEpoch(1765584000));
    if (const auto split = SplitForUsps(text)) (void)CheckedAddress(*split, text.left(200));
    return 0;
}
