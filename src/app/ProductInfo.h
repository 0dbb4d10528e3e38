#pragma once
// The product's own addresses and the texts built from its version.
#include <QString>

namespace product {

inline constexpr const char* kWebSite = "https://www.tolvane.example";
inline constexpr const char* kSupportEmail = "support@tolvane.example";

// "2024.1, Build 7": major.minor and the build number.
QString VersionText();
// Subject of a support e-mail: "Tolvane " + VersionText().
QString SupportMailSubject();

} // namespace product
