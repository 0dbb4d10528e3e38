/*
 * Builds the version text from the version constants, and the support mail subject from that text.
 */
#include "app/ProductInfo.h"

#include "app/Version.h"

namespace product {

QString VersionText() {
    return QString("%1.%2, Build %3").arg(version::kMajor).arg(version::kMinor).arg(version::kBuild);
}

QString SupportMailSubject() { return "Tolvane " + VersionText(); }

} // namespace product
