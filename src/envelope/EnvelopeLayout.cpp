/*
 * Lays out and draws one envelope on a DrawingSurface. PrinterPositions and PreviewPositions give
 * block positions in inches, each bounded by Inches. DrawEnvelope multiplies those positions by k,
 * the surface's units per inch times the scale, so one routine serves both the printer page and
 * the preview. It works in a fixed order: it measures the return block and the tagline, sizes and
 * draws the logo, draws the return text and the tagline, draws a panel behind the mailing block,
 * then draws the mailing text and the barcode. Later steps read the surface.current value left by
 * earlier ones. DrawBarcode picks the routine for the barcode kind and can also measure without
 * drawing, which the panel step uses. The logo-settings functions copy fields to and from
 * MainSettings and repair values that are out of range.
 */
#include "envelope/EnvelopeLayout.h"

#include "address/AddressText.h"
#include "address/PostnetCode.h"
#include "app/MainSettings.h"
#include "definitions/Envelopes.h"
#include "envelope/DrawingSurface.h"
#include "envelope/ImbBars.h"
#include "envelope/basPostNet.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// All of these constants are envelope inches except the point size; each is multiplied by k where
// it is used, so it shrinks with the preview scale.
constexpr double kGap = 0.125;         // between stacked blocks
constexpr double kBarcodeAbove = 0.25; // barcode top above the mailing position
constexpr double kPanelMargin = 0.25;  // white panel beyond the mailing block
constexpr double kImbHeight = 0.15;    // full bars of the Intelligent Mail barcode
constexpr double kImbTextGap = 0.02;   // between its bars and its line of digits
constexpr double kImbTextPoints = 8;

// A stored position in inches that the drawing can convert to device units:
// not a number counts as 0, and none lies beyond the largest envelope.
double Inches(double value) {
    // Example: NaN becomes 0, and a value past kMaxInches becomes kMaxInches (or its negative for
    // a negative value).
    constexpr double limit = EnvelopeDefinition::kMaxInches;
    return std::isfinite(value) ? std::clamp(value, -limit, limit) : 0.0;
}

// Draws a block line by line from the current position.
void DrawLines(DrawingSurface& surface, const QString& text, bool trimLines) {
    // An empty text draws nothing and leaves surface.current where it was. On the printer,
    // trailing spaces are trimmed from each line.
    if (text.isEmpty()) return;
    for (const QString& line : text.split(QLatin1String("\r\n")))
        surface.DrawTextLine(trimLines ? address::TrimRight(line) : line);
}

// The Intelligent Mail barcode and, when asked for, its digits: under the
// bars, or over them when the barcode stands above the address.
double DrawIntelligentMail(DrawingSurface& surface, double scale, const EnvelopeContent& content,
                           const EnvelopeStyle& style, bool measureOnly) {
    const auto routing = imb::RoutingDigits(content.barcodeText);
    const QString tracking = content.tracking.Digits();
    // When there are no routing digits, or the tracking code cannot be encoded, the width is 0, so
    // nothing is drawn and the panel is not widened.
    if (!routing || !imb::Encodable(tracking, *routing)) return 0;
    // Measuring takes the bars' count, not their states: the page is not encoded twice.
    const QString states =
        measureOnly ? QString(imb::kBars, QLatin1Char('T')) : imb::BarStates(tracking, *routing);
    if (states.isEmpty()) return 0;
    const QPointF start = surface.current;
    const double width = DrawImb(states, surface, scale, measureOnly);
    // The returned width is that of the bars alone; the digits are drawn only for a real drawing
    // and only when they are asked for.
    if (!style.imbHumanReadable || measureOnly) return width;
    // The position DrawImb left is restored after the digits, so callers see only the movement the
    // bars caused.
    const QPointF after = surface.current;
    // The digits use the mailing font's face at 8 pt, plain and in colour 0.
    FontSpec font = style.fonts[1];
    font.size = kImbTextPoints;
    font.bold = font.italic = font.underline = false;
    font.color = 0;
    surface.SetFont(font, scale);
    const QString line = imb::HumanReadable(content.tracking, *routing);
    const double k = surface.UnitsPerInch() * scale;
    // Above the bars, the digits end one gap above the barcode top. Below them, the digits start
    // one bar height plus one gap down. Example: on the printer (k=1), the digits below start at
    // start.y + 0.17.
    const double y = style.barcodePos == 1 ? start.y() - kImbTextGap * k - surface.TextHeight(line)
                                           : start.y() + (kImbHeight + kImbTextGap) * k;
    surface.current = QPointF(start.x(), y);
    surface.DrawTextLine(line);
    surface.current = after;
    return width;
}

} // namespace

BarcodeKind BarcodeKindOf(int number) {
    // Example: 1 gives IntelligentMail, 2 gives None, and 0 or 7 gives Postnet.
    return number == 1 ? BarcodeKind::IntelligentMail : number == 2 ? BarcodeKind::None : BarcodeKind::Postnet;
}

double DrawBarcode(DrawingSurface& surface, double scale, const EnvelopeContent& content,
                   const EnvelopeStyle& style, bool measureOnly) {
    switch (style.barcodeKind) {
    case BarcodeKind::Postnet: return DrawPostnet(content.barcodeText, surface, scale, measureOnly);
    case BarcodeKind::IntelligentMail: return DrawIntelligentMail(surface, scale, content, style, measureOnly);
    case BarcodeKind::None: break;
    }
    return 0;
}

LogoSettings LogoSettingsOf(const MainSettings& s) {
    LogoSettings logo;
    // Only a PrintLogo value of 1 counts as on; StoreLogoSettings writes the flag back as 1 or 0.
    logo.on = s.PrintLogo == 1;
    logo.file = s.LogoFile;
    logo.position = s.LogoPosOption;
    logo.size = s.LogoSizeOption;
    logo.tagline = s.LogoTaglineOption;
    logo.setTop = s.LogoSetTop;
    logo.setLeft = s.LogoSetLeft;
    logo.setHeight = s.LogoSetHeight;
    logo.setWidth = s.LogoSetWidth;
    logo.transparency = s.LogoTransparency;
    return logo;
}

void StoreLogoSettings(const LogoSettings& logo, MainSettings& s) {
    s.PrintLogo = logo.on ? 1 : 0;
    s.LogoFile = logo.file;
    s.LogoPosOption = logo.position;
    s.LogoSizeOption = logo.size;
    s.LogoTaglineOption = logo.tagline;
    s.LogoSetTop = logo.setTop;
    s.LogoSetLeft = logo.setLeft;
    s.LogoSetHeight = logo.setHeight;
    s.LogoSetWidth = logo.setWidth;
    s.LogoTransparency = logo.transparency;
}

void NormaliseLogoSettings(LogoSettings& logo) {
    // Example: size 1 with a setHeight of 0 becomes autosize 0, and a transparency of 150 becomes
    // 0.
    if ((logo.size == 1 && logo.setHeight <= 0) || (logo.size == 2 && logo.setWidth <= 0)) logo.size = 0;
    if (logo.transparency < 0 || logo.transparency > 99) logo.transparency = 0;
}

EnvelopePositions PrinterPositions(const EnvelopeDefinition& d, const LogoSettings& logo, double offX,
                                   double offY) {
    EnvelopePositions p;
    // The printable-area offsets are subtracted and each block is floored at 0 before the
    // adjustment is added. Example: RetX 0.5, offX 0.25 and HorzAdj 0.1 give 0.35, while RetX 0.2
    // gives max(0, -0.05) + 0.1 = 0.1.
    offX = Inches(offX);
    offY = Inches(offY);
    const double horzAdj = Inches(d.HorzAdj), vertAdj = Inches(d.VertAdj);
    p.retX = std::max(0.0, Inches(d.RetX) - offX) + horzAdj;
    p.retY = std::max(0.0, Inches(d.RetY) - offY) + vertAdj;
    p.mailX = std::max(0.0, Inches(d.MailX) - offX) + horzAdj;
    p.mailY = std::max(0.0, Inches(d.MailY) - offY) + vertAdj;
    // The set logo position is not floored at 0, unlike the text blocks.
    p.logoLeft = Inches(logo.setLeft) - offX + horzAdj;
    p.logoTop = Inches(logo.setTop) - offY + vertAdj;
    return p;
}

EnvelopePositions PreviewPositions(const EnvelopeDefinition& d, const LogoSettings& logo) {
    // The values follow the field order retX, retY, mailX, mailY, logoLeft, logoTop, with no
    // offsets or adjustments.
    return {Inches(d.RetX),  Inches(d.RetY),       Inches(d.MailX),
            Inches(d.MailY), Inches(logo.setLeft), Inches(logo.setTop)};
}

void DrawEnvelope(DrawingSurface& surface, EnvelopeTarget target, double scale, const EnvelopePositions& at,
                  const EnvelopeContent& content, const EnvelopeStyle& style, const QImage* logo,
                  const QColor& background) {
    const bool preview = target == EnvelopeTarget::Preview;
    // Example: the preview at 1440 twips per inch and scale 0.5 gives k = 720, so the 0.125-inch
    // gap is 90 twips.
    const double k = surface.UnitsPerInch() * scale; // surface units per envelope inch
    const auto caps = [&](const QString& s) { return style.forceCaps ? s.toUpper() : s; };
    // On the preview, a side holding several tagged addresses shows "MULTIPLE ADDRESSES"; the
    // printer draws the given text.
    const QString returnText =
        caps(preview && content.returnMultiple ? "MULTIPLE ADDRESSES" : content.returnText);
    const QString mailText = caps(preview && content.mailMultiple ? "MULTIPLE ADDRESSES" : content.mailText);
    const QString tagline = caps(content.tagline);
    const double retX = at.retX * k, retY = at.retY * k, mailX = at.mailX * k, mailY = at.mailY * k;
    const double gap = kGap * k;
    const LogoSettings& ls = style.logo;
    // The tagline option applies only when the logo is left of (0) or below (2) the return
    // address; otherwise the tagline always stays with the return text.
    const int tagRule = (ls.position == 0 || ls.position == 2) ? ls.tagline : 0;

    // 1. Heights of the return block and the tagline.
    surface.SetFont(style.fonts[0], scale);
    // retH covers the whole return block in fonts[0]; it sets the autosized logo height and the
    // places of the logo and the tagline.
    const double retH = surface.TextHeight(returnText);
    double tagH = 0;
    if (!tagline.isEmpty()) {
        surface.SetFont(style.fonts[2], scale);
        tagH = surface.TextHeight(tagline);
    }

    // 2. Size of the logo.
    double logoW = 0, logoH = 0;
    // The logo is sized only when it is switched on and the picture has a nonzero size, so the
    // divisions below never divide by zero.
    if (ls.on && logo && !logo->isNull() && logo->width() > 0 && logo->height() > 0) {
        const double picW = logo->width(), picH = logo->height();
        const double setHeight = Inches(ls.setHeight), setWidth = Inches(ls.setWidth);
        // A set height keeps the aspect ratio. Example: a 300x100 picture with a setHeight of 0.5
        // at k=1 gives logoH 0.5 and logoW 1.5.
        if (ls.size == 1 && setHeight > 0) {
            logoH = setHeight * k;
            logoW = picW * logoH / picH;
        } else if (ls.size == 2 && setWidth > 0) {
            logoW = setWidth * k;
            logoH = picH * logoW / picW;
        } else {
            // Autosize matches the return block, plus a gap and the tagline when the tagline stays
            // with it. Example: 0.6 + 0.125 + 0.2 = 0.925.
            logoH = (tagRule == 0 && tagH > 0) ? retH + gap + tagH : retH;
            logoW = picW * logoH / picH;
        }
    }
    // An empty return block under autosize gives logoH 0, so no logo is drawn and the text is not
    // shifted.
    const bool drawLogo = logoW > 0 && logoH > 0;

    // 3. The logo by its placement, and where the return text starts.
    QPointF textStart(retX, retY);
    if (drawLogo) {
        QPointF logoAt(retX, retY);
        switch (ls.position) {
        // Left places the text one logo width plus a gap to the right; above places it below the
        // logo. Below places the logo under the return block and under a kept tagline; 3 uses the
        // set position and leaves the text in place.
        case 0: textStart = QPointF(retX + logoW + gap, retY); break;
        case 1: textStart = QPointF(retX, retY + logoH + gap); break;
        case 2: logoAt.ry() = retY + retH + gap + ((tagH > 0 && tagRule == 0) ? tagH + gap : 0); break;
        default: logoAt = QPointF(at.logoLeft * k, at.logoTop * k); break;
        }
        surface.DrawPicture(*logo, QRectF(logoAt, QSizeF(logoW, logoH)));
    }

    // 4. The return address.
    surface.SetFont(style.fonts[0], scale);
    surface.current = textStart;
    // The printer trims trailing spaces from each line; the preview shows the lines as typed.
    DrawLines(surface, returnText, !preview);

    // 5. The tagline.
    if (tagH > 0) {
        // DrawLines has left current under the last return line, which is the tagline's default
        // top.
        const double lastLineBottom = surface.current.y();
        surface.SetFont(style.fonts[2], scale);
        const bool belowLogo = tagRule == 1 && drawLogo;
        // With option 1 and a drawn logo, the tagline goes at retX under the whole stack. For a
        // logo below, that is under the return block and the logo; for a logo to the left, under
        // the taller of the two. Otherwise it follows the return text by one gap.
        if (belowLogo && ls.position == 2) {
            surface.current =
                QPointF(retX, retY + (retH > 0 ? retH + gap : 0) + (logoH > 0 ? logoH + gap : 0));
        } else if (belowLogo && ls.position == 0) {
            surface.current = QPointF(retX, retY + std::max(retH, logoH) + (retH + logoH > 0 ? gap : 0));
        } else {
            surface.current =
                QPointF(textStart.x(), (returnText.isEmpty() ? textStart.y() : lastLineBottom) + gap);
        }
        surface.DrawTextLine(address::TrimRight(tagline));
    }

    // 6. The panel that keeps the logo out of the mailing area.
    surface.SetFont(style.fonts[1], scale);
    // The ZIP code comes from the mailing text as entered, not from the capitalised or "MULTIPLE"
    // text.
    const QString zip = ZipFromAddress(content.mailText);
    // The panel is drawn after the logo and before the mailing text, so it covers any part of the
    // logo that reaches the mailing block.
    if (drawLogo) {
        double mailH = surface.TextHeight(mailText), mailW = surface.TextWidth(mailText), shift = 0;
        const bool barcodeShown =
            (style.barcodePos == 1 || style.barcodePos == 2) && style.barcodeKind != BarcodeKind::None;
        // The preview relies on the barcode box's mismatch mark; the printer needs a nonempty
        // barcode that matches the ZIP code.
        const bool roomForBarcode =
            preview ? (barcodeShown && !content.barcodeMismatch)
                    : (barcodeShown && !content.barcodeText.isEmpty() && BarcodeMatchesZip(content.barcodeText, zip));
        if (roomForBarcode) {
            // A barcode above moves the panel's top up by kBarcodeAbove; in both positions the
            // panel grows by that height, and the barcode is only measured here.
            shift = style.barcodePos == 1 ? -kBarcodeAbove * k : 0;
            surface.current = QPointF(mailX, mailY);
            mailW = std::max(mailW, DrawBarcode(surface, scale, content, style, true));
            mailH += kBarcodeAbove * k;
        }
        const double margin = kPanelMargin * k;
        // The panel reaches kPanelMargin beyond the block on every side and is filled with the
        // preview background or, on the printer, with white.
        surface.FillRect(
            QRectF(mailX - margin, mailY - margin + shift, mailW + 2 * margin, mailH + 2 * margin),
            preview ? background : QColor(Qt::white));
    }

    // 7. The mailing address.
    surface.current = QPointF(mailX, mailY);
    DrawLines(surface, mailText, !preview);
    // A barcode below the address starts one gap under this bottom edge.
    const double mailBottom = surface.current.y();

    // 8. The barcode, when it belongs to the mailing address.
    if (BarcodePrints(content.barcodeText, zip)) {
        if (style.barcodePos == 1) {
            surface.current = QPointF(mailX, mailY - kBarcodeAbove * k);
            DrawBarcode(surface, scale, content, style, false);
        } else if (style.barcodePos == 2) {
            surface.current = QPointF(mailX, mailBottom + gap);
            DrawBarcode(surface, scale, content, style, false);
        }
    }
}
