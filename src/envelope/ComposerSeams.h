#pragma once
// The main window's commands whose screens live in their own components.
// Every seam is filled when the main window is made (by the program, or by a
// test with stand-ins).
#include "address/AddressRecord.h"
#include "address/PostnetCode.h"
#include "app/FontSpec.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct ComposerSeams {
    // Address database screen: the caption and purpose (1 return, 2 mailing)
    // give the entries chosen there (none = cancelled).
    std::function<std::vector<AddressRecord>(const QString& caption, int purpose)> selectAddresses;
    // Address database screen in add mode: the entry as saved (none = cancelled).
    std::function<std::optional<AddressRecord>(const AddressRecord& pending)> saveAddress;
    // Drake client screen for a side, starting with a list source; gives the
    // chosen clients and the list source it ended with.
    std::function<std::vector<AddressRecord>(int side, int& listSource)> selectDrakeClients;
    // Quick Grab: the address of the client open in Drake, or empty.
    std::function<QString()> quickGrab;
    // USPS verification of one address; gives the checked address.
    std::function<VerifiedAddress(const QString& address, const QString& displayName)> verifyAddress;
    // The USPS verification settings screen.
    std::function<void()> uspsSettings;
    std::function<void()> fileLocations;
    std::function<void(bool withMessages)> checkForUpdate;
};
