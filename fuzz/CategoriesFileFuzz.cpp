// Envelope.cat as a text editor or a damaged share may leave it: loading,
// the legend, and the category rules over the loaded descriptions.
#include "FuzzInput.h"
#include "address/FieldEditing.h"
#include "database/Categories.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    categories::CategoryTable table;
    table.LoadCategories(WriteInput("Envelope.cat", data, size));
    for (const QString& d : table.Descriptions()) {
        (void)NormaliseCategories(d);
        (void)categories::CategoryMatches(d, table.DefinedSet());
    }
    (void)table.Legend();
    return 0;
}
