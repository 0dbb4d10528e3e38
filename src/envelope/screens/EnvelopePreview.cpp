/*
 * Draws the selected envelope at preview scale, working in twips and turning them into widget
 * pixels through the widget's logical DPI on each axis. SetGeometry fixes the widget's size, and
 * SetEnvelope stores what to draw; both ask for a repaint. Paint draws the shadow, then the white
 * face, then the envelope through the shared DrawEnvelope layout and finally the stamp image. Both
 * paintEvent and Render go through Paint. Mouse events are split by whether the pointer is inside
 * the stamp rectangle, which sets both the tooltip and the signal emitted.
 */
#include "envelope/screens/EnvelopePreview.h"

#include "envelope/PainterSurface.h"
#include "platform/Twips.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
// The shadow sits this far right of and below the face, and the widget is made this much larger on
// both axes to hold it.
constexpr double kShadowTwips = 30;
const char* const kEnvelopeTip = "Double-click or right-click envelope to select from list of sizes\r\n\r\n"
                                 "Double-click stamp to clear all envelope fields";
const char* const kStampTip = "Double-click stamp to clear all envelope fields";
} // namespace

EnvelopePreview::EnvelopePreview(QWidget* parent) : QWidget(parent) {
    setObjectName("picPreview");
    // The stamp is drawn, not a widget of its own: the tip follows the pointer.
    setMouseTracking(true);
    setToolTip(kEnvelopeTip);
}

void EnvelopePreview::TipFor(QPointF at) {
    // The stamp's tip is used only when a stamp image is set and the pointer is inside its
    // rectangle.
    const QString tip = !m_stamp.isNull() && StampPixels().contains(at) ? kStampTip : kEnvelopeTip;
    // Comparing first means the tooltip is not set again on every mouse move.
    if (tip != toolTip()) setToolTip(tip);
}

// Each axis uses its own DPI, so the scale may differ between width and height.
double EnvelopePreview::PixelsPerTwipX() const { return 1 / twips::PerPixel(logicalDpiX()); }
double EnvelopePreview::PixelsPerTwipY() const { return 1 / twips::PerPixel(logicalDpiY()); }

void EnvelopePreview::SetGeometry(const PreviewGeometry& geometry) {
    m_geometry = geometry;
    // Rounding up keeps a fractional last pixel from cutting off the shadow. For example, a
    // 12000-twip width plus 30 is 12030; at 1/15 pixel per twip that gives 802.
    setFixedSize(int(std::ceil((geometry.size.width() + kShadowTwips) * PixelsPerTwipX())),
                 int(std::ceil((geometry.size.height() + kShadowTwips) * PixelsPerTwipY())));
    update();
}

void EnvelopePreview::SetEnvelope(const EnvelopePositions& at, const EnvelopeContent& content,
                                  const EnvelopeStyle& style, const QImage* logo) {
    m_at = at;
    m_content = content;
    m_style = style;
    // The flag is kept apart from the image so that Paint passes a null logo to DrawEnvelope when
    // no logo was given.
    m_hasLogo = logo != nullptr;
    // Implicitly shared: no pixels are copied.
    m_logo = logo ? *logo : QImage();
    update();
}

// The rectangle uses the same twip-to-pixel scale as the face, so hit tests and stamp drawing
// agree.
QRectF EnvelopePreview::StampPixels() const {
    const QRectF& s = m_geometry.stamp;
    return QRectF(s.x() * PixelsPerTwipX(), s.y() * PixelsPerTwipY(), s.width() * PixelsPerTwipX(),
                  s.height() * PixelsPerTwipY());
}

void EnvelopePreview::Paint(QPainter& painter) {
    const double px = PixelsPerTwipX(), py = PixelsPerTwipY();
    const QSizeF size(m_geometry.size.width() * px, m_geometry.size.height() * py);
    // The shadow is filled first and then mostly covered by the face, leaving a strip on the right
    // and the bottom.
    painter.fillRect(QRectF(QPointF(kShadowTwips * px, kShadowTwips * py), size),
                     palette().color(QPalette::Shadow));
    const QColor background(Qt::white);
    painter.fillRect(QRectF(QPointF(0, 0), size), background);
    painter.save();
    // The clip keeps envelope content from spilling onto the shadow. save and restore confine the
    // clip and the render hint to this drawing.
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    PainterSurface surface(painter, logicalDpiX(), logicalDpiY(), twips::kPerInch);
    DrawEnvelope(surface, EnvelopeTarget::Preview, m_geometry.scale, m_at, m_content, m_style,
                 m_hasLogo ? &m_logo : nullptr, background);
    // The stamp is drawn last so it sits above anything the layout drew there; smooth scaling is
    // used because the rectangle rarely matches the image's pixel size.
    if (!m_stamp.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(StampPixels(), m_stamp);
    }
    painter.restore();
}

void EnvelopePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter);
}

QImage EnvelopePreview::Render() {
    QImage image(size(), QImage::Format_RGB32);
    // Paint leaves the two corners beside the shadow unpainted, so the image is filled with the
    // window colour first.
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);
    Paint(painter);
    return image;
}

void EnvelopePreview::mouseDoubleClickEvent(QMouseEvent* event) {
    // The hit test uses the stamp rectangle alone, whether or not a stamp image is set.
    if (StampPixels().contains(event->position()))
        emit StampDoubleClicked();
    else
        emit EnvelopeDoubleClicked(event->globalPosition().toPoint());
}

void EnvelopePreview::enterEvent(QEnterEvent* event) { TipFor(event->position()); }

void EnvelopePreview::mouseMoveEvent(QMouseEvent* event) { TipFor(event->position()); }

void EnvelopePreview::mousePressEvent(QMouseEvent* event) {
    // Only a plain right-click counts; the global position is passed along so the receiver can
    // place a popup there.
    if (event->button() == Qt::RightButton &&
        !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        emit EnvelopeRightClicked(event->globalPosition().toPoint());
}
