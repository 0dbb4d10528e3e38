#include "address/FieldEditing.h"

#include "platform/AnsiCodec.h"

EditedField EditField(RecordField field, const QString& typed) {
    EditedField edit;
    edit.text = typed;
    // Never turned into something else: the characters are left out.
    edit.refused = platform::CharactersBeyondAnsi(typed);
    for (QChar c : edit.refused) edit.text.remove(c);
    if (field == RecordField::Categories) edit.text = NormaliseCategories(edit.text);
    const int width = AddressRecord::Width(field);
    if (edit.text.size() > width) {
        edit.cut = true;
        edit.text.truncate(width);
        // A CR without its LF would be a line break no screen shows.
        if (edit.text.endsWith('\r')) edit.text.chop(1);
    }
    return edit;
}

QString NormaliseCategories(const QString& text) {
    const QString upper = platform::ToUpperAnsi(text);
    QString result = upper.contains('*') ? QStringLiteral("*") : QString();
    for (char c = 'A'; c <= 'Z'; ++c)
        if (upper.contains(QChar(c))) result += QChar(c);
    return result;
}
