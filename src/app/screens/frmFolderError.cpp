/*
 * Asks what to do when the database folder cannot be used, and turns the answer into a folder. The
 * constructor shows the folder read-only and the reason, then offers three options. The second
 * option's caption depends on the services' DefaultsToUserDataFolder. OnOk maps the checked option
 * to m_folder and closes as Accepted. reject is routed to OnOk, so Esc acts exactly like OK.
 */
#include "app/screens/frmFolderError.h"

#include "app/HelpTopics.h"
#include "platform/Services.h"
#include "platform/UserServices.h"
#include "ui/TextBoxMenu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

frmFolderError::frmFolderError(const QString& folder, const QString& problem,
                               const platform::Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_services(services),
      m_folder(folder) {
    setObjectName("frmFolderError");
    setWindowTitle("Tolvane - Folder Access Error");
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setObjectName("imgError");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    auto* heading =
        new QLabel("Tolvane is unable to access its data files from the specified location.", this);
    heading->setObjectName("lblHeading");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setWordWrap(true);

    auto* lblLoc = new QLabel("Specified Location:", this);
    m_txtSpecLoc = new QLineEdit(folder, this);
    m_txtSpecLoc->setObjectName("txtSpecLoc");
    m_txtSpecLoc->setReadOnly(true);
    clsTBMenu::Attach(m_txtSpecLoc);
    auto* lblProblem = new QLabel("Reason:  " + problem, this);
    lblProblem->setObjectName("lblProblem");
    lblProblem->setWordWrap(true);
    // Without a reason the label would read only "Reason:", so it is hidden.
    lblProblem->setVisible(!problem.isEmpty());

    auto* lblOptions = new QLabel("Options:", this);
    lblOptions->setFont(bold);
    // The caption indices match m_optAction, which OnOk reads as 0 exit, 1 default folder and 2
    // browse.
    const QString captions[3] = {"&Exit Tolvane (so you can correct the problem).",
                                 services.DefaultsToUserDataFolder()
                                     ? "&Use your own Tolvane data folder for data file storage."
                                     : "&Use the Tolvane program folder for data file storage.",
                                 "&Browse for another folder to use for data file storage."};
    for (int i = 0; i < 3; ++i) {
        m_optAction[i] = new QRadioButton(captions[i], this);
        m_optAction[i]->setObjectName(QString("optAction%1").arg(i));
    }
    // Exit is preselected, so pressing OK or Esc straight away leaves ChosenFolder empty.
    m_optAction[0]->setChecked(true);

    auto* cmdHelp = new QPushButton("Help", this);
    cmdHelp->setObjectName("cmdHelp");
    cmdHelp->setAutoDefault(false);
    auto* cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { m_services.ShowHelpTopic(help::kFolderError); });
    connect(cmdOK, &QPushButton::clicked, this, &frmFolderError::OnOk);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(heading, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblLoc);
    layout->addWidget(m_txtSpecLoc);
    layout->addWidget(lblProblem);
    layout->addWidget(lblOptions);
    for (auto* opt : m_optAction) layout->addWidget(opt);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The beep sounds while the screen is built, before it is shown.
    m_services.Beep();
}

// Esc and window closing go through the same path as OK. With the browse option checked, Esc
// therefore opens the folder browser.
void frmFolderError::reject() { OnOk(); }

void frmFolderError::OnOk() {
    if (m_optAction[0]->isChecked()) {
        m_folder.clear();
    } else if (m_optAction[1]->isChecked()) {
        m_folder = m_services.DefaultDatabaseFolder();
    } else {
        // The browser starts at the same default folder that option 1 would use. An empty result
        // means the user cancelled, and then done is never reached.
        const auto chosen = m_services.folders->BrowseForFolder("Select Tolvane Data Folder",
                                                                m_services.DefaultDatabaseFolder());
        if (!chosen) return; // the screen stays open
        m_folder = *chosen;
    }
    // Every route that closes the screen ends here as Accepted. The caller tells exit from a
    // folder only by whether ChosenFolder is empty.
    done(QDialog::Accepted);
}
