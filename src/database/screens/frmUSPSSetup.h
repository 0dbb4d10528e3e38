#pragma once
// The USPS verification settings screen: which service, its address, the
// credentials, and a test of the connection. The consumer secret goes to the
// secret store (or, when none runs and the user agrees, is kept for this run).
#include "database/UspsSettings.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class UspsChecker;

namespace platform {
struct Services;
}

class frmUSPSSetup : public QDialog {
    Q_OBJECT
public:
    frmUSPSSetup(const platform::Services& services, UspsChecker& checker, QWidget* parent = nullptr);

    // Saves what is entered; false when the user keeps the screen open.
    bool SaveEntries();
    void TestConnection();

private:
    UspsSettings Entered() const;
    // The secret typed, else the one kept.
    platform::SecretRead EnteredSecret() const;

    const platform::Services& m_services;
    UspsChecker& m_checker;
    platform::SecretStatus m_stored = platform::SecretStatus::NotFound;

    QRadioButton* optAddresses3 = nullptr;
    QRadioButton* optWebTools = nullptr;
    QLineEdit* txtAddressesURL = nullptr;
    QLineEdit* txtConsumerKey = nullptr;
    QLineEdit* txtConsumerSecret = nullptr;
    QLineEdit* txtWebToolsURL = nullptr;
    QLineEdit* txtUserID = nullptr;
};
