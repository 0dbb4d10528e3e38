#include "platform/Pictures.h"

namespace platform {

QStringList PictureFileFilters(const QString& allKindsName) {
    // PNG and the long JPEG name load as well as the rest; offices keep logos in them.
    return {allKindsName + " (*.bmp *.emf *.gif *.ico *.jpg *.jpeg *.png *.wmf)",
            "Bitmap Files (*.bmp)",
            "Enhanced Metafiles (*.emf)",
            "GIF Files (*.gif)",
            "Icon Files (*.ico)",
            "JPEG Files (*.jpg *.jpeg)",
            "PNG Files (*.png)",
            "Windows Metafiles (*.wmf)",
            "All Files (*.*)"};
}

} // namespace platform
