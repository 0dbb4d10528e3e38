/*
 * Builds the settings form from the stored USPS settings: two radio buttons, each followed by a
 * group of its own fields, and an OK, Cancel and Test row. The secret box starts empty and only
 * hints at what the store holds. OK goes through SaveEntries and closes only when it succeeds.
 * Test builds a throwaway service from the values on screen, sends one sample address and reports
 * the outcome. Entered and EnteredSecret feed both paths, so a test uses values that have not yet
 * been saved.
 */
#include "database/screens/frmUSPSSetup.h"

#include "database/screens/UspsChecker.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include "ui/TextRoom.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The minimum width is set only for a non-empty value; an empty box keeps the layout's default
// width.
QLineEdit* Box(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    // A service address shows whole at the screen's smallest size.
    if (!text.isEmpty()) box->setMinimumWidth(LineEditWidthFor(box, text));
    return box;
}

// Only the title, text and icon are set; the buttons stay at platform::Message's default.
platform::Message Notice(const QString& title, const QString& text, platform::MsgIcon icon) {
    platform::Message m;
    m.title = title;
    m.text = text;
    m.icon = icon;
    return m;
}

const QString kTestTitle = QStringLiteral("USPS Connection Test");

} // namespace

frmUSPSSetup::frmUSPSSetup(const platform::Services& services, UspsChecker& checker, QWidget* parent)
    : QDialog(parent), m_services(services), m_checker(checker) {
    setObjectName("frmUSPSSetup");
    setWindowTitle("USPS Verification Settings");
    const UspsSettings s = settings::LoadUspsSettings(*services.settings);
    // The store's status is read once, here, and used only to choose the placeholder; it is not
    // refreshed while the screen is open.
    m_stored = checker.secret().Read().status;

    optAddresses3 = new QRadioButton("USPS &Addresses 3.0 (consumer key and secret)", this);
    optAddresses3->setObjectName("optAddresses3");
    auto* addresses = new QGroupBox(this);
    auto* a = new QFormLayout(addresses);
    txtAddressesURL = Box(addresses, "txtAddressesURL", s.AddressesURL);
    txtConsumerKey = Box(addresses, "txtConsumerKey", s.ConsumerKey);
    // The stored secret is never put in the box; an empty box means "keep the stored one".
    txtConsumerSecret = Box(addresses, "txtConsumerSecret", {});
    txtConsumerSecret->setEchoMode(QLineEdit::Password);
    if (m_stored == platform::SecretStatus::Ok)
        txtConsumerSecret->setPlaceholderText("(kept; type a new one to replace it)");
    else if (m_stored == platform::SecretStatus::Unavailable)
        txtConsumerSecret->setPlaceholderText("(no secret store is running)");
    a->addRow("Service &address:", txtAddressesURL);
    a->addRow("Consumer &key:", txtConsumerKey);
    a->addRow("Consumer &secret:", txtConsumerSecret);

    optWebTools = new QRadioButton("USPS &Web Tools (user ID)", this);
    optWebTools->setObjectName("optWebTools");
    auto* webTools = new QGroupBox(this);
    auto* w = new QFormLayout(webTools);
    txtWebToolsURL = Box(webTools, "txtWebToolsURL", s.WebToolsURL);
    txtUserID = Box(webTools, "txtUserID", s.WebToolsUserID);
    w->addRow("Service a&ddress:", txtWebToolsURL);
    w->addRow("&User ID:", txtUserID);
    (s.Kind() == UspsServiceKind::WebTools ? optWebTools : optAddresses3)->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* cmdTest = buttons->addButton("&Test Connection", QDialogButtonBox::ActionRole);
    cmdTest->setObjectName("cmdTest");
    buttons->button(QDialogButtonBox::Ok)->setObjectName("cmdOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cmdCancel");
    connect(cmdTest, &QPushButton::clicked, this, &frmUSPSSetup::TestConnection);
    // When SaveEntries returns false (Cancel on the secret-store question), the dialog stays open
    // with the entries intact.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (SaveEntries()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optAddresses3);
    layout->addWidget(addresses);
    layout->addWidget(optWebTools);
    layout->addWidget(webTools);
    layout->addWidget(buttons);
}

// Values are trimmed; the secret is not part of UspsSettings, and the service choice is stored as
// the enum's int value.
UspsSettings frmUSPSSetup::Entered() const {
    UspsSettings s;
    s.Service = int(optWebTools->isChecked() ? UspsServiceKind::WebTools : UspsServiceKind::Addresses3);
    s.AddressesURL = txtAddressesURL->text().trimmed();
    s.ConsumerKey = txtConsumerKey->text().trimmed();
    s.WebToolsURL = txtWebToolsURL->text().trimmed();
    s.WebToolsUserID = txtUserID->text().trimmed();
    return s;
}

// A typed secret is used as typed, untrimmed. Otherwise the store is read again, so the returned
// status may be other than Ok, and MissingUspsSetup judges it.
platform::SecretRead frmUSPSSetup::EnteredSecret() const {
    if (!txtConsumerSecret->text().isEmpty()) return {platform::SecretStatus::Ok, txtConsumerSecret->text()};
    return m_checker.secret().Read();
}

// Writes the secret first, because the user may cancel at that step and nothing else should be
// saved then. Only afterwards are the settings compared and written.
bool frmUSPSSetup::SaveEntries() {
    const UspsSettings s = Entered();
    const QString secret = txtConsumerSecret->text();
    if (!secret.isEmpty()) {
        // When the store refuses, Yes keeps the secret in memory for this run, No drops it but
        // still saves the other settings, and Cancel returns before anything is written, leaving
        // the typed secret in the box.
        if (m_checker.secret().Save(secret) != platform::SecretStatus::Ok) {
            platform::Message m;
            m.title = "Secret Store Not Available";
            m.text = "The desktop's secret store is not running, so the consumer secret cannot be kept for "
                     "later sessions.\r\n\r\nKeep it for this session only? Tolvane will ask for it again "
                     "after it is closed.";
            m.buttons = platform::MsgButtons::YesNoCancel;
            m.icon = platform::MsgIcon::Exclamation;
            const platform::MsgAnswer answer = m_services.messages->Show(m);
            if (answer == platform::MsgAnswer::Cancel) return false;
            if (answer == platform::MsgAnswer::Yes) m_checker.secret().KeepForThisRun(secret);
        }
        // Clearing the box means a later OK or Test falls back to the kept secret instead of
        // saving it again.
        txtConsumerSecret->clear();
    }
    // The settings are read before they are overwritten so that a change can be detected. A new
    // secret, Addresses 3.0 service address or consumer key drops the checker's token; changes to
    // the Web Tools fields or to the service choice keep it.
    const UspsSettings before = settings::LoadUspsSettings(*m_services.settings);
    if (!secret.isEmpty() || before.AddressesURL != s.AddressesURL || before.ConsumerKey != s.ConsumerKey)
        m_checker.ForgetToken();
    settings::SaveUspsSettings(*m_services.settings, s);
    return true;
}

void frmUSPSSetup::TestConnection() {
    const UspsSettings s = Entered();
    const platform::SecretRead secret = EnteredSecret();
    // A non-empty text names what is missing, and it is shown without contacting the service.
    if (const QString missing = MissingUspsSetup(s, secret); !missing.isEmpty()) {
        m_services.messages->Show(Notice(kTestTitle, missing, platform::MsgIcon::Exclamation));
        return;
    }
    // Without an HTTP service the test ends silently, with no message.
    if (!m_services.http) return;
    UspsToken token; // a test never reuses a token fetched with other credentials
    // The local token keeps the test from touching the checker's own token, so a failed test with
    // unsaved credentials leaves the working session alone.
    const auto service = MakeUspsService(s, secret, *m_services.http, m_checker.timeout(), token);
    const auto sample = SplitForUsps("USPS\r\n475 L'Enfant Plaza SW\r\nWashington, DC 20260");
    // Verify blocks, so the wait cursor covers the call and is restored before any message box is
    // opened.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto answer = service->Verify(*sample);
    QApplication::restoreOverrideCursor();
    // No reply at all, an error answer, and success are reported apart; only success shows the
    // corrected sample address.
    if (answer.noReply)
        m_services.messages->Show(Notice(kTestTitle, answer.error, platform::MsgIcon::Exclamation));
    else if (!answer.error.isEmpty())
        m_services.messages->Show(Notice(kTestTitle,
                                         "The USPS service answered with an error:\r\n\r\n" + answer.error,
                                         platform::MsgIcon::Exclamation));
    else
        m_services.messages->Show(Notice(kTestTitle,
                                         "The connection works. USPS answered:\r\n\r\n" + answer.corrected,
                                         platform::MsgIcon::Information));
}
