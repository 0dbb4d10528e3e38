/*
 * Supplies the fixed record layouts of the filing-address files for each tax year, and turns a
 * record's flag and code fields into a short line of abbreviations. A caller cuts fields using the
 * offsets and lengths from FilingAddressLayoutFor, tidies the text fields with CleanFixedText, and
 * passes the flag, form and payment bytes to FormatReturnTypes.
 */
#include "drake/FilingAddresses.h"

#include "address/AddressText.h"

#include <QStringList>

namespace drake {
namespace {

// Positions count from 1. A flag is set only when its byte has the value 1, not the character '1';
// a position past the field reads as unset.
bool FlagSet(const QByteArray& flags, int position) {
    return position <= flags.size() && flags[position - 1] == 1;
}

// Numbered codes keep their digit, so "VO2" becomes "Vchr2". Only digits 1–3 qualify, so "VO4" is
// returned unchanged, like any code found in neither table.
QString FormCodeText(const QString& code) {
    static const struct {
        const char* code;
        const char* text;
    } fixed[] = {{"AR", "AnnlRpt"},    {"NC", "NRComposite"}, {"NR", "NRComposite"}, {"MSC", "Misc"},
                 {"SB", "SmlBusTx"},   {"HC", "HomStdCrdt"},  {"FR", "Franchise"},   {"CC", "CombCorp"},
                 {"GTT", "GrntTrust"}, {"BT", "BusTxSum"},    {"ID", "IntDiv"},      {"SD", "SchlDist"}};
    static const struct {
        const char* prefix;
        const char* text;
    } numbered[] = {{"SP", "SplFrm"}, {"VO", "Vchr"}, {"EX", "Extn"}, {"AM", "Amnd"}};
    for (const auto& n : numbered)
        if (code.size() == 3 && code.startsWith(QLatin1String(n.prefix)) && code[2] >= '1' && code[2] <= '3')
            return QLatin1String(n.text) + code[2];
    for (const auto& f : fixed)
        if (code == QLatin1String(f.code)) return QLatin1String(f.text);
    return code;
}

} // namespace

std::optional<FilingAddressLayout> FilingAddressLayoutFor(int year) {
    // Years outside 2005–2024 have no layout.
    if (year < 2005 || year > 2024) return std::nullopt;
    // The 350-byte layout has four return-type codes and empty spans for forms and payment.
    if (year <= 2006)
        return FilingAddressLayout{350,       {{3, 3}, {6, 3}, {9, 3}, {12, 13}},
                                   {},        {},
                                   {25, 90},  {115, 35},
                                   {150, 35}, {185, 35},
                                   {220, 22}, {242, 2},
                                   {244, 10}};
    // From 2007 a single 16-byte flag field replaces the four codes. From 2019 that field is 17
    // bytes, and every later field moves one byte further on.
    if (year <= 2008)
        return FilingAddressLayout{421,       {{3, 16}}, {19, 3},   {22, 14}, {36, 150}, {186, 35},
                                   {221, 35}, {256, 35}, {291, 22}, {313, 2}, {315, 10}};
    if (year <= 2017)
        return FilingAddressLayout{424,       {{3, 16}}, {19, 6},   {25, 14}, {39, 150}, {189, 35},
                                   {224, 35}, {259, 35}, {294, 22}, {316, 2}, {318, 10}};
    if (year == 2018)
        return FilingAddressLayout{424,       {{3, 16}}, {19, 16},  {35, 14}, {49, 150}, {199, 35},
                                   {234, 35}, {269, 35}, {304, 22}, {326, 2}, {328, 10}};
    return FilingAddressLayout{425,       {{3, 17}}, {20, 16},  {36, 14}, {50, 150}, {200, 35},
                               {235, 35}, {270, 35}, {305, 22}, {327, 2}, {329, 10}};
}

QString CleanFixedText(const QString& text) {
    QString out = text;
    // Control characters become spaces before trimming, so a field padded with NULs trims to its
    // text.
    for (QChar& c : out)
        if (c.unicode() < 32) c = ' ';
    qsizetype start = 0, end = out.size();
    while (start < end && out[start] == ' ') ++start;
    while (end > start && out[end - 1] == ' ') --end;
    return out.mid(start, end - start);
}

QString FormatReturnTypes(const QByteArray& flags, const QByteArray& forms, const QByteArray& payment,
                          int year) {
    static const char* const flagNames[] = {"Indv", "Corp", "SubS", "Ptnr", "Fidc", "Estt", "TxEx",  "Amnd",
                                            "ES",   "EF",   "Extn", "Shrt", "Vchr", "Res",  "NonRes"};
    QString out;
    // Only the first fifteen flag bytes have names; any further bytes are ignored.
    for (int position = 1; position <= 15; ++position)
        if (FlagSet(flags, position)) out += QLatin1String(flagNames[position - 1]) + ' ';
    // Form codes are two fixed-width cells, 3 bytes wide before 2018 and 8 from 2018 on. Before
    // 2018, "EX1SB " gives "Extn1 SmlBusTx".
    const int codeWidth = year >= 2018 ? 8 : 3;
    for (int i = 0; i < 2; ++i) {
        const QString code = CleanFixedText(QString::fromLatin1(forms.mid(i * codeWidth, codeWidth)));
        if (!code.isEmpty()) out += FormCodeText(code) + ' ';
    }
    // All three payment flags together collapse to "$Any".
    if (FlagSet(payment, 1) && FlagSet(payment, 2) && FlagSet(payment, 3)) {
        out += QLatin1String("$Any ");
    } else {
        if (FlagSet(payment, 1)) out += QLatin1String("$Ref ");
        if (FlagSet(payment, 2)) out += QLatin1String("$Due ");
        if (FlagSet(payment, 3)) out += QLatin1String("$0 ");
    }
    if (FlagSet(payment, 4)) out += QLatin1String("ABV ");
    if (FlagSet(payment, 5)) out += QLatin1String("BLV ");
    // Gives, for example, "Indv EF Extn1 $Ref".
    return address::CollapseSpaces(out).trimmed();
}

} // namespace drake
