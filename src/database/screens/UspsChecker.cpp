/*
 * Runs USPS address verification for the screens. Check confirms that the settings and secret are
 * complete, offering the setup screen when they are not. It then builds a service, shows frmUSPS,
 * and returns the dialog's address and delivery point. Once a check is stopped or refused,
 * m_stopped makes later checks return the address unchanged until the event loop next runs.
 */
#include "database/screens/UspsChecker.h"

#include "database/screens/frmUSPS.h"
#include "database/screens/frmUSPSSetup.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"

#include <QApplication>
#include <QTimer>

UspsChecker::UspsChecker(const platform::Services& services)
    : m_services(services), m_secret(services.secrets) {}

std::function<VerifiedAddress(const QString&, const QString&)> UspsChecker::Verifier() {
    // The function captures this, so the checker must outlive it.
    return [this](const QString& address, const QString& displayName) { return Check(address, displayName); };
}

void UspsChecker::StopCommand() {
    m_stopped = true;
    // The zero-delay timer clears the flag only after control returns to the event loop, ending
    // the current command.
    QTimer::singleShot(0, &m_afterCommand, [this] { m_stopped = false; });
}

bool UspsChecker::ReadyOrExplained(const UspsSettings& settings) {
    const QString missing = MissingUspsSetup(settings, m_secret.Read());
    if (missing.isEmpty()) return true;
    platform::Message m;
    m.title = kUspsSetupTitle;
    m.text = missing + "\r\n\r\nOpen the USPS verification settings now?";
    m.buttons = platform::MsgButtons::YesNo;
    m.icon = platform::MsgIcon::Information;
    if (m_services.messages && m_services.messages->Show(m) == platform::MsgAnswer::Yes) {
        ShowSettings();
        // Settings are reloaded because the setup screen may have saved new ones.
        if (MissingUspsSetup(settings::LoadUspsSettings(*m_services.settings), m_secret.Read()).isEmpty())
            return true;
    }
    // Reached on No, with no message service, or when setup is still incomplete.
    StopCommand();
    return false;
}

VerifiedAddress UspsChecker::Check(const QString& address, const QString& displayName) {
    // Missing services or a stopped command give back the unchanged address with an empty delivery
    // point.
    if (!m_services.settings || !m_services.messages || !m_services.http || m_stopped) return {address, {}};
    if (!ReadyOrExplained(settings::LoadUspsSettings(*m_services.settings))) return {address, {}};
    // Loaded again so any settings saved from the setup prompt are used.
    const UspsSettings settings = settings::LoadUspsSettings(*m_services.settings);
    const auto service = MakeUspsService(settings, m_secret.Read(), *m_services.http, m_timeoutMs, m_token);
    if (!service) return {address, {}};
    m_services.CloseHelpWindows();
    frmUSPS dialog(*service, *m_services.messages, QApplication::activeWindow());
    dialog.CheckAddress = address;
    dialog.AddrDesc = displayName;
    dialog.exec();
    if (dialog.Stopped()) StopCommand();
    return {dialog.CheckAddress, dialog.DeliveryPoint};
}

void UspsChecker::ShowSettings() {
    if (!m_services.settings || !m_services.messages) return;
    m_services.CloseHelpWindows();
    frmUSPSSetup screen(m_services, *this, QApplication::activeWindow());
    screen.exec();
}
