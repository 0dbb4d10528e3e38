#pragma once
// The main window's preview: the selected envelope to scale, with its shadow
// and the stamp, drawn by the same layout as the printer page.
#include "envelope/EnvelopeLayout.h"
#include "envelope/PreviewGeometry.h"

#include <QImage>
#include <QWidget>

class EnvelopePreview : public QWidget {
    Q_OBJECT
public:
    explicit EnvelopePreview(QWidget* parent = nullptr);

    void SetGeometry(const PreviewGeometry& geometry);
    const PreviewGeometry& Geometry() const { return m_geometry; }
    void SetEnvelope(const EnvelopePositions& at, const EnvelopeContent& content, const EnvelopeStyle& style,
                     const QImage* logo);
    void SetStamp(const QImage& stamp) {
        m_stamp = stamp;
        update();
    }
    const QImage& Stamp() const { return m_stamp; }

    // Twips of the preview to widget pixels and back.
    double PixelsPerTwipX() const;
    double PixelsPerTwipY() const;
    QRectF StampPixels() const;

    // Paints the preview into an image of the widget's size.
    QImage Render();

signals:
    void StampDoubleClicked();
    void EnvelopeDoubleClicked(QPoint globalPosition);
    void EnvelopeRightClicked(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void Paint(QPainter& painter);
    // The stamp's tip over the stamp, the envelope's elsewhere.
    void TipFor(QPointF at);

    PreviewGeometry m_geometry;
    EnvelopePositions m_at;
    EnvelopeContent m_content;
    EnvelopeStyle m_style;
    QImage m_logo;
    bool m_hasLogo = false;
    QImage m_stamp;
};
