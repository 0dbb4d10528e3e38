#pragma once
// Drake's own library (DRKENCLIB.DLL, function GETDECRYPTEDSTRINGFROMPRINTFILE)
// turns an encrypted print file into its text. Behind this interface so that
// the readers need not know how the library is reached.
#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

class PrintFileDecrypter {
public:
    virtual ~PrintFileDecrypter() = default;
    // The text the library in libraryFolder (a local folder holding
    // DRKENCLIB.DLL) returns for the print file; nothing when the library
    // cannot be reached or the call fails.
    virtual std::optional<QByteArray> Decrypt(const QString& libraryFolder, const QString& printFile) = 0;
    // The scan is over: whatever was kept for it may go.
    virtual void EndScan() {}
    // Why the library could not be used for the last file that failed, as a
    // sentence; empty when the library ran and gave nothing for that file.
    virtual QString LastProblem() const { return {}; }
};

} // namespace platform
