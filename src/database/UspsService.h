#pragma once
// The address-verification services of USPS: one interface, with the Web
// Tools "Verify" request and the Addresses 3.0 REST request behind it.
#include "database/UspsAddress.h"

#include <optional>

class UspsService {
public:
    virtual ~UspsService() = default;
    // The service's answer, or nothing when no reply came (the user may try
    // again).
    virtual std::optional<UspsAnswer> Verify(const UspsAddress& address) = 0;
};

// The check's own texts for replies that cannot be used.
inline const QString kReplyTooLarge =
    QStringLiteral("The reply of the USPS service was too large to be read.");
inline const QString kReplyUnreadable = QStringLiteral("The reply of the USPS service could not be read.");
