#pragma once
// The address-verification services of USPS: one interface, with the Web
// Tools "Verify" request and the Addresses 3.0 REST request behind it.
#include "database/UspsAddress.h"
#include "platform/HttpClient.h"

class UspsService {
public:
    virtual ~UspsService() = default;
    // The service's answer; noReply when none came (the user may try again).
    virtual UspsAnswer Verify(const UspsAddress& address) = 0;
};

// Why `reply` to a request to `url` is no answer: no connection (with the
// system's reason), a server whose identity could not be verified, no reply
// within `timeoutMs`, a reply that broke off or was empty, or a server error.
UspsAnswer NoReplyAnswer(const platform::HttpReply& reply, const QUrl& url, int timeoutMs);

// The check's own texts for replies that cannot be used.
inline const QString kReplyTooLarge =
    QStringLiteral("The reply of the USPS service was too large to be read.");
inline const QString kReplyUnreadable = QStringLiteral("The reply of the USPS service could not be read.");
inline const QString kCredentialsRefused =
    QStringLiteral("The USPS service did not accept the consumer key and secret.");
