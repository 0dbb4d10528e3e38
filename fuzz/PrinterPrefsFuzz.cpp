// A ".pref" file from the shared folder as any workstation or a damaged
// share may leave it: parsed, then put on a job for a queue with options.
#include "FuzzInput.h"
#include "printing/PrinterPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PrinterPrefsRead read =
        ParsePrefsFile(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    platform::PrintQueueDetails queue;
    queue.options = {{"MediaType", "Media Type", {{"Plain", "Plain"}, {"Envelope", "Envelope"}}, "Plain"}};
    for (const auto& [option, choice] : ApplyPrinterPrefs(read.settings, queue))
        if (option != "MediaType") __builtin_trap(); // only what the queue offers goes on a job
    (void)PrefsFileText(read.settings);
    return 0;
}
