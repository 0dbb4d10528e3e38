#include "Pictures.h"

namespace platform {

QStringList PictureFileFilters(const QString& allKindsName) {
    return {allKindsName + " (*.bmp *.emf *.gif *.ico *.jpg *.wmf)",
            "Bitmap Files (*.bmp)",
            "Enhanced Metafiles (*.emf)",
            "GIF Files (*.gif)",
            "Icon Files (*.ico)",
            "JPEG Files (*.jpg)",
            "Windows Metafiles (*.wmf)",
            "All Files (*.*)"};
}

} // namespace platform
