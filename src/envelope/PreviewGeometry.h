#pragma once
// The size of the envelope preview and of its stamp, in twips.
#include <QRectF>
#include <QSize>

struct PreviewGeometry {
    double envWidth = 9, envHeight = 6; // inches the preview stands for
    double scale = 0;                   // preview twips per envelope twip
    QSizeF size;                        // the preview picture, twips
    QRectF stamp;                       // within the preview, twips
};

// envWidth/envHeight of the selected definition (0 for none; a size out of
// range counts as none);
// the room the main window leaves, in twips; the stamp picture's pixel size.
PreviewGeometry SizePreview(double envWidth, double envHeight, double roomWidth, double roomHeight,
                            QSize stampPicture);
