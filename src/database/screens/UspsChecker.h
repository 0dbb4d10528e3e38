#pragma once
// The one entry point of USPS checks, shared by every Zip+4 button: it builds
// the chosen service from the settings, keeps the consumer secret and the
// service's token between checks, and shows frmUSPS for each address.
#include "database/AddressesService.h"
#include "database/UspsSettings.h"
#include "address/PostnetCode.h"

#include <QObject>

#include <functional>

namespace platform {
struct Services;
}

class UspsChecker {
public:
    // How long one attempt may wait for the service.
    static constexpr int kDefaultTimeoutMs = 15000;

    explicit UspsChecker(const platform::Services& services);

    // Checks one address; gives the checked address with its delivery point,
    // or the address unchanged when the check failed, was abandoned or cannot
    // be made yet.
    VerifiedAddress Check(const QString& address, const QString& displayName);
    // What callers are handed: Check as a function.
    std::function<VerifiedAddress(const QString&, const QString&)> Verifier();

    // The settings screen (service, addresses, credentials, connection test).
    void ShowSettings();

    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }
    UspsSecret& secret() { return m_secret; }
    // A new key or secret makes the kept token useless.
    void ForgetToken() { m_token = {}; }

private:
    // Without settings to send a request with, says what to enter and offers
    // the settings screen; true when the check can go on.
    bool ReadyOrExplained(const UspsSettings& settings);
    // Leaves the rest of the current command's entries unchecked.
    void StopCommand();

    const platform::Services& m_services;
    UspsSecret m_secret;
    UspsToken m_token;
    int m_timeoutMs = kDefaultTimeoutMs;
    // Set once the user declined to set up or cancelled "Try again?"; cleared
    // when the command ends, so that the rest of a multiple selection is left
    // alone without asking again.
    bool m_stopped = false;
    QObject m_afterCommand; // the context of that clearing
};
