#pragma once
// Copying chosen Drake entries into the address database, once each.
#include "address/AddressRecord.h"

#include <QString>

#include <vector>

class AddressStore;

namespace drake {

struct CopyResult {
    int copied = 0;
    int alreadyThere = 0; // same Display Name and Full Address as an entry of the database
    bool failed = false;  // a step on the address file was given up; the store has reported why
};

// Appends each entry with the categories given and no tagline, in order,
// unless the database (as read now, with the entries appended so far)
// already holds one with the same Display Name and Full Address. Stops at
// the first failed step.
CopyResult CopyToAddressDatabase(AddressStore& store, const std::vector<AddressRecord>& entries,
                                 const QString& categories);

} // namespace drake
