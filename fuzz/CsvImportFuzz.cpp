// A CSV file as an office may bring it from any other program: loaded (the
// LF question answered both ways), every record split and put through the
// standard templates and a custom set.
#include "FuzzInput.h"
#include "database/CsvFields.h"
#include "database/CsvImport.h"

using namespace csv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = WriteInput("import.csv", data, size);
    const std::array<QString, 5> custom{"<2>, <1>", "<1> <2>/n<3>/n<4>, <5> <6>", "<6>", "<07>", "< 8>"};
    for (const LfAnswer answer : {LfAnswer::SplitAtLf, LfAnswer::OneRecord}) {
        ImportFile file;
        const auto outcome = LoadImportFile(path, file, [answer] { return answer; },
                                            [](int, const QString&) { return false; });
        if (outcome != LoadResult::Loaded) continue;
        for (qsizetype i = 0; i < file.records.size() && i < 200; ++i) {
            const QString record = file.Record(i);
            (void)SplitCsvLine(record);
            (void)EntryFromRecord(record, StandardImport().templates);
            (void)EntryFromRecord(record, custom);
        }
    }
    return 0;
}
