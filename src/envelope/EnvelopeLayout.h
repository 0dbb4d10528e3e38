#pragma once
// Places and draws one envelope - logo, return address, tagline, mailing
// address and barcode - on a drawing surface. The printer page and the
// preview use the same routine; they differ only in the inputs below.
#include "address/ImbCode.h"
#include "app/FontSpec.h"

#include <QImage>
#include <QString>

class DrawingSurface;
struct EnvelopeDefinition;
struct MainSettings;

// The logo as set up on Logo Setup and switched on or off: what the settings
// and each favourite remember, and what the drawing follows.
struct LogoSettings {
    bool on = false; // switched on; drawn when there is a picture too
    QString file;
    int position = 0; // 0 left of return address, 1 above it, 2 below it, 3 set position
    int size = 0;     // 0 autosize height, 1 set height, 2 set width
    int tagline = 0;  // 0 keep with return address, 1 left margin below logo
    double setTop = 0, setLeft = 0, setHeight = 0, setWidth = 0; // inches
    int transparency = 0;                                        // percent, 0 to 99

    bool operator==(const LogoSettings&) const = default;
};
// The logo keys of the settings, and back.
LogoSettings LogoSettingsOf(const MainSettings& settings);
void StoreLogoSettings(const LogoSettings& logo, MainSettings& settings);

// A set height or width of 0 or less falls back to autosize; a transparency
// outside 0-99 becomes 0. The changed values are what is remembered.
void NormaliseLogoSettings(LogoSettings& logo);

// Where the blocks start, in inches from the page's (or envelope's) top-left.
struct EnvelopePositions {
    double retX = 0, retY = 0, mailX = 0, mailY = 0;
    double logoLeft = 0, logoTop = 0; // the set logo position
};
// The printer page: positions less the printable-area offsets (not below 0),
// plus the definition's adjustments.
EnvelopePositions PrinterPositions(const EnvelopeDefinition& d, const LogoSettings& logo, double offX,
                                   double offY);
// The preview: the definition's positions as they are.
EnvelopePositions PreviewPositions(const EnvelopeDefinition& d, const LogoSettings& logo);

struct EnvelopeContent {
    QString returnText; // lines separated by CR LF
    QString mailText;
    QString barcodeText;
    QString tagline;
    bool returnMultiple = false; // preview: several tagged addresses on that side
    bool mailMultiple = false;
    bool barcodeMismatch = false; // preview: the barcode box is marked as mismatching
    imb::TrackingCode tracking;   // this envelope's, for an Intelligent Mail barcode
};

// Which barcode goes with the mailing address (the settings' numbers).
enum class BarcodeKind { Postnet = 0, IntelligentMail = 1, None = 2 };
// A number that is no kind is POSTNET.
BarcodeKind BarcodeKindOf(int number);

struct EnvelopeStyle {
    FontSet fonts = DefaultFonts();
    bool forceCaps = false;
    int barcodePos = 2; // 1 above, 2 below, 3 none
    BarcodeKind barcodeKind = BarcodeKind::Postnet;
    bool imbHumanReadable = false; // the digits under an Intelligent Mail barcode
    LogoSettings logo;
};

enum class EnvelopeTarget { Printer, Preview };

// Draws (or only measures) the chosen kind of barcode for the envelope's
// barcode text, its top-left corner at the surface's current position; gives
// its width in the surface's units. An Intelligent Mail barcode whose
// tracking or routing code cannot be encoded is not drawn.
double DrawBarcode(DrawingSurface& surface, double scale, const EnvelopeContent& content,
                   const EnvelopeStyle& style, bool measureOnly);

// Draws the envelope. `scale` is 1 on the printer and the preview scale on
// the preview; `logo` is the prepared logo picture, or null for none.
void DrawEnvelope(DrawingSurface& surface, EnvelopeTarget target, double scale, const EnvelopePositions& at,
                  const EnvelopeContent& content, const EnvelopeStyle& style, const QImage* logo,
                  const QColor& background = Qt::white);
