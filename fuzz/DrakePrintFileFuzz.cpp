// A Drake print file as Drake may leave it half-written: the client's name
// and address for each generation of the bill and letter layouts, then the
// K-1 recipients.
#include "FuzzInput.h"
#include "drake/DrakePF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int year : {1997, 2005, 2010, 2014, 2015, 2019})
        (void)drake::PrintFileClientFromText(text, year, year % 3);
    (void)drake::RecipientsFromText(text, 2);
    return 0;
}
