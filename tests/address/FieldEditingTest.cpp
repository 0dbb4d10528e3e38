/*
 * Checks that EditField turns typed text into what a record field stores, and that
 * NormaliseCategories gives categories their written form. Each table row names its case, and the
 * loop reports that name with any mismatch.
 */
#include "address/FieldEditing.h"

#include <gtest/gtest.h>

TEST(EditField, WhatTypedTextBecomes) {
    // In each row, text is what the field keeps and refused lists the characters left out, each
    // once in order of first appearance: the second row refuses 中 once although it is typed twice.
    // Cut says whether the width shortened the text. FullAddress keeps 200 characters, DisplayName
    // 50 and Categories 10, and a "\r\n" that straddles the limit is dropped whole.
    const struct {
        const char* what;
        RecordField field;
        QString typed;
        QString text;
        QString refused;
        bool cut;
    } cases[] = {
        {"kept as typed", RecordField::EnvelopeTagline, "Caf\u00e9 \u20ac5", "Caf\u00e9 \u20ac5", "", false},
        {"characters beyond Windows-1252 left out, each named once", RecordField::EnvelopeTagline,
         QString("Caf\u00e9 \u4e2d\u6587 \u4e2d") + QString::fromUtf8("\xF0\x9F\x98\x80"), "Caf\u00e9  ",
         QString("\u4e2d\u6587") + QString::fromUtf8("\xF0\x9F\x98\x80"), false},
        {"an address cut at its width", RecordField::FullAddress, QString(205, 'b'), QString(200, 'b'), "",
         true},
        {"an address of exactly its width", RecordField::FullAddress, QString(200, 'b'), QString(200, 'b'),
         "", false},
        {"a line break cut in half goes whole", RecordField::FullAddress, QString(199, 'a') + "\r\nNext",
         QString(199, 'a'), "", true},
        {"a line break cut after it stays", RecordField::FullAddress, QString(198, 'a') + "\r\nNext",
         QString(198, 'a') + "\r\n", "", true},
        {"a line break that fits stays", RecordField::FullAddress, QString(197, 'a') + "\r\nN",
         QString(197, 'a') + "\r\nN", "", false},
        {"refused characters do not count towards the width", RecordField::FullAddress,
         QString(200, 'c') + "\u4e2d", QString(200, 'c'), "\u4e2d", false},
        {"any field is cut at its width", RecordField::DisplayName, QString(51, 'd'), QString(50, 'd'), "",
         true},
        {"categories take their written form", RecordField::Categories, "ba*b1 c", "*ABC", "", false},
        {"categories longer than the field keep their first letters", RecordField::Categories,
         "zyxwvutsrqpa*", "*APQRSTUVW", "", true},
        {"categories without a character the record cannot hold", RecordField::Categories, "a\u4e2db", "AB",
         "\u4e2d", false},
    };
    for (const auto& c : cases) {
        const EditedField edit = EditField(c.field, c.typed);
        EXPECT_EQ(edit.text, c.text) << c.what;
        EXPECT_EQ(edit.refused, c.refused) << c.what;
        EXPECT_EQ(edit.cut, c.cut) << c.what;
    }
}

// Letters are upper-cased, repeats are dropped and the rest is sorted with '*' first, so "ba*b1 c"
// keeps b, a, * and c and gives "*ABC". Digits, spaces and punctuation go, and a letter whose
// upper case is two letters vanishes instead of expanding.
TEST(Categories, Normalise) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"ba*b1 c", "*ABC"}, {"zz", "Z"},      {"", ""},
                 {"**", "*"},         {"q-w,e", "EQW"}, {"\xc3\x9f", ""}, // "ß" does not become "SS"
                 {"\xef\xac\x80", ""}};                                   // nor "ﬀ" "FF"
    for (const auto& c : cases) EXPECT_EQ(NormaliseCategories(c.in), c.out) << c.in;
}
