#pragma once
// What text typed into a field of an address record becomes: characters
// the record cannot hold are left out (and named, for the user), a field is
// cut at its width without leaving half a line break, and category letters
// take their one written form.
#include "address/AddressRecord.h"

#include <QString>

struct EditedField {
    // The text the record takes, and the box shows.
    QString text;
    // The characters Windows-1252 cannot hold, each once, in the order typed.
    QString refused;
    // The text was longer than the field.
    bool cut = false;
};

EditedField EditField(RecordField field, const QString& typed);

// Capitals, an optional "*" first, then each letter A-Z at most once, in order.
QString NormaliseCategories(const QString& text);
