/*
 * Loads, saves, applies, sorts and describes the ten favourite envelopes. Each favourite has its
 * own settings section "FavN", with n from 1 to 10. LoadFavourites reads every key and keeps
 * defaults for values it cannot read. SaveFavourites removes each section and rewrites only the
 * favourites in use. CaptureFavourite copies a Composer's state into a Favourite, and
 * RecallFavourite applies back only the items the favourite restores, all inside one ChangeGroup,
 * and hands the envelope size back to the caller. The remaining functions build menu captions, row
 * tips, font descriptions and the message shown when a favourite cannot be added.
 */
#include "envelope/Favourites.h"

#include "app/SettingsValues.h"
#include "envelope/Composer.h"
#include "envelope/FontChoices.h"
#include "platform/NumberText.h"
#include "platform/SettingsStore.h"

#include <cmath>

namespace {

// Entry i of this table is the key for f.skip[i] on both load and save, so the order must match
// the skip array.
const char* const kSkipKeys[kFavouriteItems] = {"NoRetAddr", "NoFont1",      "NoLogo",    "NoMailAddr",
                                                "NoFont2",   "NoBarCodePos", "NoTagLine", "NoFont3",
                                                "NoSize",    "NoCopies"};

// Example: position 3 gives "Fav3".
QString Section(int position) { return QStringLiteral("Fav%1").arg(position); }

// Hand-edited or older sections may hold anything: a value that cannot be
// read, or lies outside its range, keeps the default.
int ReadInt(const platform::SettingsStore& s, const QString& section, const char* key, int low, int high) {
    const auto v = settings::LeadingInteger(s.ReadSetting(section, key));
    // A missing, unreadable or out-of-range value gives 0. Example: a LogoTransparency of 150
    // reads as 0.
    return v && *v >= low && *v <= high ? *v : 0;
}

double ReadReal(const platform::SettingsStore& s, const QString& section, const char* key) {
    const auto v = settings::LeadingNumber(s.ReadSetting(section, key));
    // A magnitude above 1000 reads as 0; any other value is rounded through float precision.
    return v && std::abs(*v) <= 1000 ? double(float(*v)) : 0;
}

void ReadBool(const platform::SettingsStore& s, const QString& section, const QString& key, bool& value) {
    const QString text = s.ReadSetting(section, key);
    // An empty value leaves the field as it was; otherwise the upper-cased text is converted.
    if (!text.isEmpty()) value = settings::TextToBool(text.toUpper());
}

} // namespace

Favourites LoadFavourites(const platform::SettingsStore& s) {
    Favourites all;
    for (int n = 1; n <= 10; ++n) {
        Favourite& f = all[size_t(n - 1)];
        const QString section = Section(n);
        f.name = s.ReadSetting(section, "FavName").trimmed();
        // A section with no name, or only spaces as its name, leaves that favourite as built.
        if (f.name.isEmpty()) continue;
        f.retAddr = settings::UnpackLines(s.ReadSetting(section, "RetAddr"));
        f.mailAddr = settings::UnpackLines(s.ReadSetting(section, "MailAddr"));
        f.postNet = s.ReadSetting(section, "PostNet");
        f.barCodePos = s.ReadSetting(section, "BarCodePos");
        // Favourites saved before the kind was chosen keep POSTNET.
        f.barCodeKind = BarcodeKindOf(ReadInt(s, section, "BarCodeKind", 0, 2));
        f.envTagline = s.ReadSetting(section, "EnvTagLine");
        f.envSize = s.ReadSetting(section, "EnvSize");
        f.copies = s.ReadSetting(section, "Copies");
        f.logo.on = ReadInt(s, section, "PrintLogo", 0, 1) == 1;
        f.logo.file = s.ReadSetting(section, "LogoFile");
        f.logo.position = ReadInt(s, section, "LogoPosOption", 0, 3);
        f.logo.setTop = ReadReal(s, section, "LogoSetTop");
        f.logo.setLeft = ReadReal(s, section, "LogoSetLeft");
        f.logo.size = ReadInt(s, section, "LogoSizeOption", 0, 2);
        f.logo.setHeight = ReadReal(s, section, "LogoSetHeight");
        f.logo.setWidth = ReadReal(s, section, "LogoSetWidth");
        f.logo.tagline = ReadInt(s, section, "LogoTagLineOption", 0, 1);
        f.logo.transparency = ReadInt(s, section, "LogoTransparency", 0, 99);
        for (int k = 1; k <= 3; ++k) {
            FontSpec& font = f.fonts[size_t(k - 1)];
            const QString name = s.ReadSetting(section, QString("FontName%1").arg(k));
            // A missing font name keeps the default. A size outside 1-120 keeps the default;
            // inside that range it is rounded half to even. A colour outside 0..0xFFFFFF becomes
            // 0.
            if (!name.isEmpty()) font.name = name;
            const auto size = settings::LeadingNumber(s.ReadSetting(section, QString("FontSize%1").arg(k)));
            if (size && *size >= 1 && *size <= 120) font.size = settings::RoundHalfEven(*size);
            ReadBool(s, section, QString("FontBold%1").arg(k), font.bold);
            ReadBool(s, section, QString("FontItal%1").arg(k), font.italic);
            ReadBool(s, section, QString("FontUndr%1").arg(k), font.underline);
            const auto color = settings::LeadingNumber(s.ReadSetting(section, QString("FontColr%1").arg(k)));
            font.color = color && *color >= 0 && *color <= 0xFFFFFF ? quint32(*color) : 0;
        }
        for (int i = 0; i < kFavouriteItems; ++i) ReadBool(s, section, kSkipKeys[i], f.skip[size_t(i)]);
    }
    return all;
}

void SaveFavourites(platform::SettingsStore& s, const Favourites& all) {
    using namespace settings;
    for (int n = 1; n <= 10; ++n) {
        const Favourite& f = all[size_t(n - 1)];
        const QString section = Section(n);
        // The section is removed before the in-use check, so an unused slot leaves no section, and
        // no keys from an older save survive.
        s.RemoveSection(section);
        if (!f.IsUsed()) continue;
        s.WriteSetting(section, "FavName", f.name);
        s.WriteSetting(section, "RetAddr", PackLines(f.retAddr));
        s.WriteSetting(section, "MailAddr", PackLines(f.mailAddr));
        s.WriteSetting(section, "PostNet", f.postNet);
        s.WriteSetting(section, "BarCodePos", f.barCodePos);
        s.WriteSetting(section, "BarCodeKind", IntToText(int(f.barCodeKind)));
        s.WriteSetting(section, "EnvTagLine", f.envTagline);
        s.WriteSetting(section, "EnvSize", f.envSize);
        s.WriteSetting(section, "Copies", f.copies);
        s.WriteSetting(section, "PrintLogo", IntToText(f.logo.on ? 1 : 0));
        s.WriteSetting(section, "LogoFile", f.logo.file);
        s.WriteSetting(section, "LogoPosOption", IntToText(f.logo.position));
        s.WriteSetting(section, "LogoSetTop", RealToText(f.logo.setTop));
        s.WriteSetting(section, "LogoSetLeft", RealToText(f.logo.setLeft));
        s.WriteSetting(section, "LogoSizeOption", IntToText(f.logo.size));
        s.WriteSetting(section, "LogoSetHeight", RealToText(f.logo.setHeight));
        s.WriteSetting(section, "LogoSetWidth", RealToText(f.logo.setWidth));
        s.WriteSetting(section, "LogoTagLineOption", IntToText(f.logo.tagline));
        s.WriteSetting(section, "LogoTransparency", IntToText(f.logo.transparency));
        for (int k = 1; k <= 3; ++k) {
            const FontSpec& font = f.fonts[size_t(k - 1)];
            s.WriteSetting(section, QString("FontName%1").arg(k), font.name);
            s.WriteSetting(section, QString("FontSize%1").arg(k), IntToText(int(RoundHalfEven(font.size))));
            s.WriteSetting(section, QString("FontBold%1").arg(k), BoolToText(font.bold));
            s.WriteSetting(section, QString("FontItal%1").arg(k), BoolToText(font.italic));
            s.WriteSetting(section, QString("FontUndr%1").arg(k), BoolToText(font.underline));
            // The colour is written as a signed 32-bit number; loading accepts only 0..0xFFFFFF.
            s.WriteSetting(section, QString("FontColr%1").arg(k), QString::number(qint32(font.color)));
        }
        for (int i = 0; i < kFavouriteItems; ++i)
            s.WriteSetting(section, kSkipKeys[i], BoolToText(f.skip[size_t(i)]));
    }
}

Favourite CaptureFavourite(const Composer& c) {
    Favourite f;
    f.retAddr = c.AddressText(0);
    f.mailAddr = c.AddressText(1);
    f.postNet = c.Barcode();
    f.barCodePos = QString::number(c.BarcodePos());
    f.barCodeKind = c.Kind();
    f.envTagline = c.Tagline();
    f.envSize = c.SizeLabel();
    f.copies = QString::number(c.Copies().Value());
    // When the composer's logo is off, the favourite keeps default LogoSettings, whose on flag is
    // false.
    if (c.LogoOn()) f.logo = c.Logo();
    f.fonts = c.Fonts();
    return f;
}

std::optional<QString> RecallFavourite(const Favourite& f, Composer& c) {
    // Every change below is made while this one ChangeGroup on the composer is alive.
    const Composer::ChangeGroup group(c);
    if (f.Restores(FavouriteItem::ReturnAddress)) {
        // Each side is unlocked before its text is set, because a box holding several tagged
        // addresses is locked. The barcode is typed only together with the mailing address.
        c.Unlock(0);
        c.SetAddressText(0, f.retAddr);
    }
    if (f.Restores(FavouriteItem::MailingAddress)) {
        c.Unlock(1);
        c.SetAddressText(1, f.mailAddr);
        c.TypeBarcode(f.postNet);
    }
    // Hand-edited positions and copies outside their range are left alone.
    const int barcode = f.barCodePos.trimmed().toInt();
    if (f.Restores(FavouriteItem::BarcodePosition) && barcode >= 1 && barcode <= 3) c.SetBarcodePos(barcode);
    if (f.Restores(FavouriteItem::BarcodePosition)) c.SetKind(f.barCodeKind);
    if (f.Restores(FavouriteItem::Tagline)) c.SetTagline(f.envTagline);
    if (f.Restores(FavouriteItem::Logo)) c.SetLogo(f.logo);
    // The leading number is floored: "12.7" gives 12. A value outside 1-99, or no number at all,
    // leaves the copies unchanged.
    const int copies = int(std::floor(platform::LeadingNumber(f.copies).value_or(0)));
    if (f.Restores(FavouriteItem::Copies) && copies >= 1 && copies <= 99) c.SetCopies(copies);
    const FavouriteItem fonts[3] = {FavouriteItem::ReturnFont, FavouriteItem::MailingFont,
                                    FavouriteItem::TaglineFont};
    for (int k = 0; k < 3; ++k)
        if (f.Restores(fonts[k])) c.SetFont(k + 1, f.fonts[size_t(k)]);
    // The size is not applied here; its label goes to the caller, and nullopt means the size is
    // not restored.
    if (f.Restores(FavouriteItem::Size)) return f.envSize;
    return std::nullopt;
}

namespace {

// Named before unused; names without regard to case.
bool SortsBefore(const Favourite& a, const Favourite& b) {
    // Used favourites sort before unused ones; two unused favourites compare equal.
    if (a.IsUsed() != b.IsUsed()) return a.IsUsed();
    return a.IsUsed() && a.name.compare(b.name, Qt::CaseInsensitive) < 0;
}

// A quicksort around the middle position, so equal names may change order.
void QuickSort(Favourites& f, int low, int high) {
    int i = low, j = high;
    // The pivot is copied because the swaps below move the elements it was taken from.
    const Favourite pivot = f[size_t((low + high) / 2)];
    while (i <= j) {
        while (SortsBefore(f[size_t(i)], pivot)) ++i;
        while (SortsBefore(pivot, f[size_t(j)])) --j;
        if (i <= j) std::swap(f[size_t(i++)], f[size_t(j--)]);
    }
    if (low < j) QuickSort(f, low, j);
    if (i < high) QuickSort(f, i, high);
}

} // namespace

// All ten slots are sorted, from index 0 to index 9.
void SortFavourites(Favourites& favourites) { QuickSort(favourites, 0, int(favourites.size()) - 1); }

QString FavouriteMenuCaption(int position, const Favourite& favourite) {
    const QString name = favourite.IsUsed() ? favourite.name.trimmed() : QStringLiteral("-");
    // Position 10 gives "Ctrl+&0"; the & marks the menu mnemonic, and an unused slot shows "-".
    return name + "\tCtrl+&" + QString::number(position % 10);
}

QString FontDescription(const FontSpec& font) {
    // Example: Arial at 12.5 pt, bold, in an unnamed colour gives "Arial 12pt Bold Custom", since
    // 12.5 rounds half to even.
    QString text = font.name + " " + QString::number(int(settings::RoundHalfEven(font.size))) + "pt ";
    if (font.bold) text += "Bold ";
    if (font.italic) text += "Ital ";
    if (font.underline) text += "Undln ";
    const int named = NamedColorIndex(font.color);
    return text + (named < 0 ? QStringLiteral("Custom") : QString(NamedColors()[size_t(named)].name));
}

// Text that is empty or only spaces shows as "[blank]"; any other text is returned as it is.
QString OrBlank(const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("[blank]") : text; }

QString FavouriteRowTip(const Favourite& f) {
    // An unused favourite gets no tip; the FROM line ends with CR LF and the TO line does not.
    if (!f.IsUsed()) return {};
    QString tip;
    if (f.Restores(FavouriteItem::ReturnAddress)) tip += "FROM: " + OrBlank(f.retAddr) + "\r\n";
    if (f.Restores(FavouriteItem::MailingAddress)) tip += "TO: " + OrBlank(f.mailAddr);
    return tip;
}

QString CannotAddText(bool returnTagged, bool mailingTagged) {
    // Example: with both sides tagged the text reads "for the Return Address and Mailing
    // Address."; with only the mailing side it reads "for the Mailing Address."
    return "Multiple addresses have been selected for the " + QString(returnTagged ? "Return Address" : "") +
           (returnTagged && mailingTagged ? " and " : "") + (mailingTagged ? "Mailing Address" : "") +
           ".\r\n\r\nAn envelope can be saved as a Favorite only when it has a single (or blank) return "
           "address "
           "and a single (or blank) mailing address.";
}
