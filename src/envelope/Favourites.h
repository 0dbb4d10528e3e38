#pragma once
// Ten named snapshots of the envelope, recalled with Ctrl+1 .. Ctrl+0, each
// with the items it restores. Read from the settings store when the main
// window loads and written back when it closes (sections "Fav1" .. "Fav10").
#include "app/FontSpec.h"
#include "envelope/EnvelopeLayout.h"

#include <QString>

#include <array>
#include <optional>

class Composer;

namespace platform {
class SettingsStore;
}

// The items a favourite may leave alone, in the order of its properties screen.
enum class FavouriteItem {
    ReturnAddress,
    ReturnFont,
    Logo,
    MailingAddress,
    MailingFont,
    BarcodePosition,
    Tagline,
    TaglineFont,
    Size,
    Copies,
};
inline constexpr int kFavouriteItems = 10;

struct Favourite {
    QString name;    // empty = position unused
    QString retAddr; // lines separated by CR LF
    QString mailAddr;
    QString postNet;
    QString barCodePos; // "1".."3" or empty
    BarcodeKind barCodeKind = BarcodeKind::Postnet; // restored with the position
    QString envTagline;
    QString envSize; // definition label
    QString copies;
    LogoSettings logo; // as it was set up when switched on; the defaults when off
    FontSet fonts = DefaultFonts();
    std::array<bool, kFavouriteItems> skip{}; // true = not restored

    bool IsUsed() const { return !name.isEmpty(); }
    bool Restores(FavouriteItem item) const { return !skip[size_t(item)]; }
    bool operator==(const Favourite&) const = default;
};

using Favourites = std::array<Favourite, 10>; // index 0 = position 1

Favourites LoadFavourites(const platform::SettingsStore& store);
// Each position's section is removed, then written again when it has a name.
void SaveFavourites(platform::SettingsStore& store, const Favourites& favourites);

// The composed envelope as a favourite that restores everything (unnamed).
Favourite CaptureFavourite(const Composer& composer);
// Puts what the favourite restores into the composer, as one change. Which
// entry of the size list its size is depends on the list, so the label to
// select is given back (none when the favourite leaves the size alone).
std::optional<QString> RecallFavourite(const Favourite& favourite, Composer& composer);

// Named favourites first, by name without regard to case; unused ones last.
void SortFavourites(Favourites& favourites);

// The menu entry of position n (1..10): "Office\tCtrl+&3", "-\tCtrl+&0".
QString FavouriteMenuCaption(int position, const Favourite& favourite);
// "Arial 12pt Bold Black": face, size, styles and the colour's name.
QString FontDescription(const FontSpec& font);
// A text as the favourites screens show it: "[blank]" when empty.
QString OrBlank(const QString& text);
// The tool tip of a favourite's row on the edit screen: its addresses, each
// left out when the favourite does not restore it.
QString FavouriteRowTip(const Favourite& favourite);

// The refusal when a side holds several tagged addresses.
QString CannotAddText(bool returnTagged, bool mailingTagged);
