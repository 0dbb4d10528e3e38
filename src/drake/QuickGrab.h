#pragma once
// Quick Grab's model: Drake's window found by its title, and the addresses of
// the client open there, from its e-file data or its print files.
#include "drake/PrintFileText.h"
#include "platform/MessageBoxes.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace drake {

struct DrakeAccess;

struct DrakeWindow {
    int year = 0;
    QString tid; // nine digits
};

// "DRAKE ", a four-digit year, anything, "(", nine digits: compared in upper case.
std::optional<DrakeWindow> DrakeWindowFromTitle(const QString& title);
// The first title, in window order, that is Drake's.
std::optional<DrakeWindow> FindDrakeWindow(const QStringList& titles);

struct GrabCandidate {
    QString address;
    QChar clientType; // the second-to-last character of the file's name
    QString listLine; // the address on one line, K-1 recipients marked
};

struct GrabSearch {
    std::vector<GrabCandidate> candidates;
    // The print-file folder is missing and no encrypted file was passed
    // over: end without a message.
    bool silent = false;
    EncryptedSkips skipped;
};

// The candidates of the client with this id in the access's tax year.
GrabSearch GrabCandidates(const DrakeAccess& access, const QString& tid);

// 123456789 -> 123-45-6789.
QString FormattedTid(const QString& tid);

platform::Message NoDrakeClientMessage();
platform::Message NewerDrakeMessage(int year, int majorVersion);
// Names the encrypted files passed over, when there were any, instead of
// asking for the return to be calculated.
platform::Message NoGrabAddressMessage(int year, const QString& tid, const EncryptedSkips& skipped = {});
platform::Message NeedsX11Message();

} // namespace drake
