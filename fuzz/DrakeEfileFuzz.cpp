// A Drake e-file with keys missing, cut or repeated: the filer, its address
// text and every K-1 recipient.
#include "FuzzInput.h"
#include "drake/DrakeClient.h"
#include "drake/DrakeEF.h"
#include "platform/AnsiCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const drake::DrakeAccess access{drake::DrakeLocations("C:\\DRAKE#\\PF", "C:\\DRAKE#\\FT", 2023)};
    drake::EfileReader reader(access);
    const drake::EfileClient client =
        reader.ClientFromText(platform::FromAnsi(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)drake::EfileAddressText(client.nameLine, client.careOf, client.street, client.city, client.state,
                                  client.zip, client.country, 2);
    for (int n = 1; n <= 1000 && reader.ReadEfileRecipient(n).found; ++n) {
    }
    return 0;
}
