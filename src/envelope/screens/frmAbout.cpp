/*
 * Shows a modal, fixed-size About dialog with the product picture, the version, two link labels, a
 * read-only information box and an Exit button. Link clicks go through the shell service taken
 * from the services passed in. InfoText is static, so the information text can be built without
 * creating the dialog.
 */
#include "envelope/screens/frmAbout.h"

#include "app/MainSettings.h"
#include "app/ProductInfo.h"
#include "platform/Services.h"
#include "platform/UserServices.h"

#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmAbout::frmAbout(const QString& databaseFolder, const MainSettings& settings,
                   const platform::Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmAbout");
    setWindowTitle("About Tolvane");
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setObjectName("imgProduct");
    picture->setPixmap(QIcon(":/images/tolvane.svg").pixmap(64, 64));
    auto* version = new QLabel("Tolvane and Address Database version " + product::VersionText(), this);
    version->setObjectName("lblVersion");
    auto* notice = new QLabel("Tolvane is made for tax and accounting offices.\n"
                              "Questions and suggestions are welcome:",
                              this);
    notice->setObjectName("lblNotice");
    const QString web = product::kWebSite, mail = product::kSupportEmail;
    // The href is only a tag that the handler ignores; the text is HTML-escaped so the address
    // shows literally instead of being read as markup.
    auto* lblWeb = new QLabel(QString("<a href=\"web\">%1</a>").arg(web.toHtmlEscaped()), this);
    lblWeb->setObjectName("lblWebSite");
    auto* lblMail = new QLabel(QString("<a href=\"mail\">%1</a>").arg(mail.toHtmlEscaped()), this);
    lblMail->setObjectName("lblEmail");
    // The shell pointer is captured by value; when it is null, clicking a link does nothing.
    platform::Shell* shell = services.shell;
    connect(lblWeb, &QLabel::linkActivated, this, [shell] {
        if (shell) shell->OpenUrl(product::kWebSite);
    });
    connect(lblMail, &QLabel::linkActivated, this, [shell] {
        if (shell) shell->OpenMail(product::kSupportEmail, product::SupportMailSubject());
    });

    auto* info = new QPlainTextEdit(InfoText(services.ProgramFolder(), databaseFolder, settings), this);
    info->setObjectName("txtInfo");
    info->setReadOnly(true);

    auto* exit = new QPushButton("Exit", this);
    exit->setObjectName("cmdExit");
    exit->setDefault(true);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(version);
    layout->addWidget(notice);
    layout->addWidget(lblWeb);
    layout->addWidget(lblMail);
    layout->addWidget(info);
    layout->addWidget(exit, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Exit gets focus and is the default button, so Enter closes the dialog at once.
    exit->setFocus();
}

QString frmAbout::InfoText(const QString& programFolder, const QString& databaseFolder,
                           const MainSettings& settings) {
    // CR-LF pairs put a blank line between entries, and the tabs line up the values in the
    // plain-text box.
    QString text = "Program Location:\t" + programFolder + "\r\n\r\n" + "Database Folder:\t" +
                   databaseFolder + "\r\n\r\n";
    // When the setting that turns those features off is set, a single line replaces both drive
    // entries.
    if (settings.NoDrake)
        text += "Drake features turned off.";
    else
        text += "Drake Prog Drive:\t" + settings.DrakeFTDir.left(2) + "\r\n\r\n" + "Drake Data Drive:\t" +
                settings.DrakePFDir.left(2);
    return text;
}
