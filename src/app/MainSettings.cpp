/*
 * Loads and saves MainSettings through one table, kKeys, which gives each member its section, key
 * name, text format, default and valid range. Assign and ToText visit the member pointer in a Key
 * to convert between stored text and the member's type, and InRange applies the key's range to
 * numbers. Loading walks the table in order, so a default built by a rule may read members set by
 * earlier rows. The three fonts live in sections Font1 to Font3 and are handled by LoadFonts and
 * SaveFonts, which the whole-settings load and save also call.
 */
#include "app/MainSettings.h"

#include "app/SettingsValues.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <variant>

namespace settings {
namespace {

// Only the Text/Lines difference changes a conversion; numbers, booleans and dates are converted
// by the member's type.
enum class Format { Text, Lines, Bool, Int, Real, Date };
// WhenNotEmpty skips a blank value at save; Never keys are only read.
enum class Write { Always, WhenNotEmpty, Never };

using Member = std::variant<QString MainSettings::*, bool MainSettings::*, int MainSettings::*,
                            double MainSettings::*, QDate MainSettings::*>;
using DefaultRule = QString (*)(const MainSettings&, const SettingsContext&);

// The values a number may take. A stored value outside them keeps the
// default, or is moved to the nearer bound; a rule of its own replaces both.
struct Range {
    enum Outside { KeepDefault, NearerBound };
    // With no bounds given, every finite value is in range.
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
    Outside outside = KeepDefault;
    // When set, the value is cut to int and passed to the rule, whose result is always kept; min,
    // max and outside are not consulted.
    int (*rule)(int) = nullptr;
};
// Inclusive: OneOf(0, 2) takes 0, 1 and 2, while 3 keeps the default.
constexpr Range OneOf(int first, int last) { return {double(first), double(last)}; }
constexpr Range Between(double min, double max) { return {min, max}; }
// Limited(5775, 144000) turns a stored 3000 into 5775 instead of keeping the default.
constexpr Range Limited(double min, double max) { return {min, max, Range::NearerBound}; }
constexpr Range Rule(int (*rule)(int)) { return {.rule = rule}; }

// One row of kKeys: where a member is stored and how it is read and written.
struct Key {
    const char* section;
    const char* name;
    Format format;
    Member member;
    // Used only when rule is null.
    const char* fixedDefault;
    Range range = {};
    DefaultRule rule = nullptr; // a default made of other values
    Write write = Write::Always;
    bool (*accepts)(const QString&) = nullptr; // a text it refuses keeps the default
};

// DBFolder's default comes from the context, not from the store.
QString DatabaseFolderDefault(const MainSettings&, const SettingsContext& c) {
    return c.defaultDatabaseFolder;
}
// DrakeFTDir's default is the PF folder already loaded with "#\PF" swapped for "#\FT", e.g.
// "X#\PF" becomes "X#\FT"; a folder without that text is returned unchanged.
QString FtFromPfDefault(const MainSettings& s, const SettingsContext&) {
    QString ft = s.DrakePFDir;
    ft.replace(QStringLiteral("#\\PF"), QStringLiteral("#\\FT"));
    return ft;
}
QString MajorVersionDefault(const MainSettings&, const SettingsContext& c) {
    return QString::number(c.majorVersion);
}
// The older DrakeShowPF switch chooses the default list source.
QString ListSourceDefault(const MainSettings& s, const SettingsContext&) {
    // DrakeShowPF true gives "0" and false gives "1"; both rows using this come after DrakeShowPF
    // in kKeys, so it is already loaded.
    return s.DrakeShowPF ? QStringLiteral("0") : QStringLiteral("1");
}

// The tracking code's fields: digits only, none longer than a Mailer ID and
// its serial number together.
bool FewDigits(const QString& text) {
    // Empty text passes, so an unset field is accepted; ten or more characters, or any non-digit,
    // is refused.
    if (text.size() > 9) return false;
    for (QChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Short section names for the table rows.
constexpr const char* D = "Default";
constexpr const char* I = "IMb";
using M = MainSettings;

// Order matters where a default is made of an earlier value.
const Key kKeys[] = {
    {D, "DBFolder", Format::Text, &M::DBFolder, "", {}, DatabaseFolderDefault, Write::WhenNotEmpty},
    {D, "WindowState", Format::Int, &M::WindowState, "0", OneOf(0, 2)},
    {D, "Height", Format::Real, &M::Height, "5775", Limited(kMinHeight, kMaxHeight)},
    {D, "Width", Format::Real, &M::Width, "7065", Limited(kMinWidth, kMaxWidth)},
    {D, "ForceCaps", Format::Bool, &M::ForceCaps, "False"},
    {D, "ForceCopies", Format::Bool, &M::ForceCopies, "False"},
    {D, "NoPtrWarnings", Format::Bool, &M::NoPtrWarnings, "False"},
    {D, "BarCodePos", Format::Int, &M::BarCodePos, "2", OneOf(1, 3)},
    {D, "BarCodeKind", Format::Int, &M::BarCodeKind, "0", OneOf(0, 2)},
    {D, "EnvSize", Format::Text, &M::EnvSize, ""},
    {D, "AutoClear", Format::Bool, &M::AutoClear, "False"},
    {D, "RetAddr", Format::Lines, &M::RetAddr, ""},
    {D, "MailAddr", Format::Lines, &M::MailAddr, ""},
    {D, "PostNet", Format::Text, &M::PostNet, ""},
    {D, "EnvTagline", Format::Text, &M::EnvTagline, ""},
    {D, "PrintLogo", Format::Int, &M::PrintLogo, "0", OneOf(0, 1)},
    {D, "LogoFile", Format::Text, &M::LogoFile, ""},
    {D, "LogoPosOption", Format::Int, &M::LogoPosOption, "0", OneOf(0, 3)},
    {D, "LogoSetTop", Format::Real, &M::LogoSetTop, "0", Between(-kMaxInches, kMaxInches)},
    {D, "LogoSetLeft", Format::Real, &M::LogoSetLeft, "0", Between(-kMaxInches, kMaxInches)},
    {D, "LogoSizeOption", Format::Int, &M::LogoSizeOption, "0", OneOf(0, 2)},
    {D, "LogoSetHeight", Format::Real, &M::LogoSetHeight, "0", Between(0, kMaxInches)},
    {D, "LogoSetWidth", Format::Real, &M::LogoSetWidth, "0", Between(0, kMaxInches)},
    {D, "LogoTaglineOption", Format::Int, &M::LogoTaglineOption, "0", OneOf(0, 1)},
    {D, "LogoTransparency", Format::Int, &M::LogoTransparency, "0", OneOf(0, 99)},
    {D, "RetCatFilterOn", Format::Bool, &M::RetCatFilterOn, "False"},
    {D, "MailCatFilterOn", Format::Bool, &M::MailCatFilterOn, "False"},
    {D, "RetCatFilter", Format::Text, &M::RetCatFilter, ""},
    {D, "MailCatFilter", Format::Text, &M::MailCatFilter, ""},
    {D, "NoCategoryReminder", Format::Bool, &M::NoCategoryReminder, "False"},
    {D, "NoDrake", Format::Bool, &M::NoDrake, "False"},
    {D, "DrakePFDir", Format::Text, &M::DrakePFDir, "C:\\DRAKE#\\PF"},
    {D, "DrakeFTDir", Format::Text, &M::DrakeFTDir, "", {}, FtFromPfDefault},
    {D, "DrakeYear", Format::Text, &M::DrakeYear, "", {}, MajorVersionDefault},
    {D, "DrakeShowPF", Format::Bool, &M::DrakeShowPF, "True", {}, nullptr, Write::Never},
    {D, "DrakeRetList", Format::Int, &M::DrakeRetList, "", OneOf(0, 2), ListSourceDefault},
    {D, "DrakeMailList", Format::Int, &M::DrakeMailList, "", OneOf(0, 2), ListSourceDefault},
    {D, "DrakeIgnoreTest", Format::Bool, &M::DrakeIgnoreTest, "False"},
    {D, "DrakePFAge", Format::Int, &M::DrakePFAge, "0", OneOf(0, kLastAgeChoice)},
    {D, "DrakeFAFilter", Format::Text, &M::DrakeFAFilter, ""},
    {D, "DrakeCase", Format::Int, &M::DrakeCase, "0", OneOf(0, 2)},
    {D, "EnvFilterOn", Format::Bool, &M::EnvFilterOn, "False"},
    {D, "EnvFilterList", Format::Text, &M::EnvFilterList, ""},
    {D, "ListFontSize", Format::Int, &M::ListFontSize, "9", Rule(NormaliseListFontSize)},
    {D, "StampImage", Format::Text, &M::StampImage, ""},
    {D, "AskPrinter", Format::Text, &M::AskPrinter, ""},
    {"Update", "AutoUpdate", Format::Int, &M::AutoUpdateSetting, "0", OneOf(0, 3)},
    {"Update", "LastUpdateCheck", Format::Date, &M::LastUpdateCheck, "01/01/2000", {}, nullptr, Write::Never},
    {I, "BarcodeID", Format::Text, &M::ImbBarcodeId, "", {}, nullptr, Write::Always, FewDigits},
    {I, "ServiceTypeID", Format::Text, &M::ImbServiceType, "", {}, nullptr, Write::Always, FewDigits},
    {I, "MailerID", Format::Text, &M::ImbMailerId, "", {}, nullptr, Write::Always, FewDigits},
    {I, "Serial", Format::Text, &M::ImbSerial, "", {}, nullptr, Write::Always, FewDigits},
    {I, "SerialCounter", Format::Bool, &M::ImbSerialCounter, "False"},
    {I, "HumanReadable", Format::Bool, &M::ImbHumanReadable, "False"},
};

// The value as its range allows it; nothing when it keeps the default.
std::optional<double> InRange(const Range& range, double value) {
    // A rule replaces the range check: e.g. a ListFontSize of 10.7 is cut to 10 and the rule gives
    // 11.
    if (range.rule) return range.rule(int(value));
    if (value >= range.min && value <= range.max) return value;
    if (range.outside == Range::KeepDefault) return std::nullopt;
    // Only Limited ranges reach here: a Height of 200000 becomes 144000.
    return std::clamp(value, range.min, range.max);
}

// Converts stored text into the member; false when the text cannot be read,
// so that the member keeps its default.
bool Assign(MainSettings& s, const Key& key, const QString& text) {
    // Dispatches on the member pointer's type; each branch writes the member only after the text
    // is read and ranged, so a false return leaves it untouched.
    return std::visit(
        [&](auto member) -> bool {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<T, QString>) {
                // A text refused by accepts leaves the member as it was, which during loading is
                // the default assigned just before.
                if (key.accepts && !key.accepts(text)) return false;
                // Lines members turn stored form feeds back into CR LF.
                s.*member = key.format == Format::Lines ? UnpackLines(text) : text;
            } else if constexpr (std::is_same_v<T, bool>) {
                // Never fails: any text gives true or false.
                s.*member = TextToBool(text);
            } else if constexpr (std::is_same_v<T, int>) {
                // An unreadable value, or one outside a KeepDefault range, leaves the member as it
                // was.
                const auto value = LeadingInteger(text);
                if (!value) return false;
                const auto ranged = InRange(key.range, *value);
                if (!ranged) return false;
                s.*member = int(*ranged);
            } else if constexpr (std::is_same_v<T, double>) {
                const auto value = LeadingNumber(text);
                if (!value) return false;
                const auto ranged = InRange(key.range, *value);
                if (!ranged) return false;
                // Rounded to single precision on the way in, e.g. 0.1 is kept as
                // 0.100000001490116...
                s.*member = double(float(*ranged));
            } else {
                // Accepts only month/day/year text that forms a real date.
                const auto value = TextToDate(text);
                if (!value) return false;
                s.*member = *value;
            }
            return true;
        },
        key.member);
}

// Inverse of Assign: the member as the text the store keeps, with Lines members' CR LF packed into
// form feeds.
QString ToText(const MainSettings& s, const Key& key) {
    return std::visit(
        [&](auto member) -> QString {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<T, QString>)
                return key.format == Format::Lines ? PackLines(s.*member) : s.*member;
            else if constexpr (std::is_same_v<T, bool>)
                return BoolToText(s.*member);
            else if constexpr (std::is_same_v<T, int>)
                return IntToText(s.*member);
            else if constexpr (std::is_same_v<T, double>)
                return RealToText(s.*member);
            else
                return DateToText(s.*member);
        },
        key.member);
}

} // namespace

// Makes the list font size odd and within 9..17: 8 gives 9, 10 gives 11, and 18 gives 19 and then
// 17.
int NormaliseListFontSize(int size) {
    if (size < 9) size = 9;
    if (size % 2 == 0) ++size;
    if (size > 17) size = 17;
    return size;
}

// Walks kKeys in order, so rule defaults see the members loaded by earlier rows.
MainSettings LoadMainSettings(const platform::SettingsStore& store, const SettingsContext& context) {
    MainSettings s;
    for (const Key& key : kKeys) {
        const QString def = key.rule ? key.rule(s, context) : QString::fromLatin1(key.fixedDefault);
        // Assigning the default first matters: when the stored text is refused, Assign leaves the
        // member unchanged, and it must then hold this key's default rather than the struct's
        // initial value.
        Assign(s, key, def);
        // The stored value is read with the same default as fallback, so an absent key converts
        // exactly like the default.
        Assign(s, key, store.ReadSetting(key.section, key.name, def));
    }
    // Fonts come from their own sections after the table.
    s.Fonts = LoadFonts(store);
    return s;
}

// Keys marked Never (DrakeShowPF, LastUpdateCheck) are skipped, and a blank DBFolder is not
// written, leaving any stored value in place.
void SaveMainSettings(platform::SettingsStore& store, const MainSettings& s) {
    for (const Key& key : kKeys) {
        if (key.write == Write::Never) continue;
        const QString text = ToText(s, key);
        if (key.write == Write::WhenNotEmpty && text.trimmed().isEmpty()) continue;
        store.WriteSetting(key.section, key.name, text);
    }
    SaveFonts(store, s.Fonts);
    // These older keys are dropped from the Default section after every save; until then
    // DrakeShowPF is still read at load and chooses the DrakeRetList and DrakeMailList defaults
    // when those keys are absent.
    for (const char* old : {"Printer", "DrakeShowPF", "DrakeExpFile"}) store.RemoveSetting(D, old);
}

// Does nothing unless AutoClear is on; then both addresses, the tagline and the PostNet text are
// emptied.
void ApplyAutoErase(MainSettings& s) {
    if (!s.AutoClear) return;
    s.RetAddr.clear();
    s.MailAddr.clear();
    s.EnvTagline.clear();
    s.PostNet.clear();
}

FontSet LoadFonts(const platform::SettingsStore& store) {
    // Starts from the built-in fonts, so each missing or unreadable value keeps its default.
    FontSet fonts = DefaultFonts();
    for (int n = 1; n <= 3; ++n) {
        FontSpec& f = fonts[size_t(n - 1)];
        const QString section = QStringLiteral("Font%1").arg(n);
        const auto read = [&](const char* key) { return store.ReadSetting(section, key); };
        if (const QString name = read("Name"); !name.isEmpty()) f.name = name;
        // A size of 0, or one that cannot be read, keeps the default; any other is clamped to
        // 1..120 points, e.g. 200 becomes 120.
        if (const auto size = LeadingNumber(read("Size")); size && *size != 0)
            f.size = std::clamp(*size, kMinFontSize, kMaxFontSize);
        // An empty value keeps the default; otherwise "True" or any non-zero number sets the
        // style.
        if (const QString v = read("Bold"); !v.isEmpty()) f.bold = TextToBool(v.toUpper());
        if (const QString v = read("Italics"); !v.isEmpty()) f.italic = TextToBool(v.toUpper());
        if (const QString v = read("Underlined"); !v.isEmpty()) f.underline = TextToBool(v.toUpper());
        const auto color = LeadingNumber(read("Color"));
        // Unlike the other values, a colour that is unreadable or outside 0..0xFFFFFFFF is set to
        // 0 instead of being kept.
        f.color = color && *color >= 0 && *color <= 0xFFFFFFFF ? quint32(*color) : 0;
    }
    return fonts;
}

void SaveFonts(platform::SettingsStore& store, const FontSet& fonts) {
    for (int n = 1; n <= 3; ++n) {
        const FontSpec& f = fonts[size_t(n - 1)];
        const QString section = QStringLiteral("Font%1").arg(n);
        store.WriteSetting(section, "Name", f.name);
        // Stored as a whole number after RoundHalfEven, so a fractional size that is saved comes
        // back whole.
        store.WriteSetting(section, "Size", IntToText(int(RoundHalfEven(f.size))));
        store.WriteSetting(section, "Bold", BoolToText(f.bold));
        store.WriteSetting(section, "Italics", BoolToText(f.italic));
        store.WriteSetting(section, "Underlined", BoolToText(f.underline));
        // Colour is stored as a decimal number, e.g. 0x0000FF is written as 255.
        store.WriteSetting(section, "Color", QString::number(f.color));
    }
}

} // namespace settings
