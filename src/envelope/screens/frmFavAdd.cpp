/*
 * Lets the user pick one of ten favourite slots and a name, then stores the current envelope in
 * that slot. Each slot's radio button calls Pick, which bolds the chosen slot and fills in the
 * slot's name unless the user has typed one. accept checks the input, confirms an overwrite,
 * builds the favourite from the callback and may open frmFavProps on it before writing. The
 * referenced favourites list is changed only in accept, so Cancel leaves it as it was.
 */
#include "envelope/screens/frmFavAdd.h"

#include "app/HelpTopics.h"
#include "envelope/screens/frmFavProps.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "ui/TextBoxMenu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

frmFavAdd::frmFavAdd(Favourites& favourites, std::function<Favourite()> current, const QImage& stamp,
                     const platform::Services& services, QWidget* parent)
    : QDialog(parent), m_favourites(favourites), m_current(std::move(current)), m_stamp(stamp),
      m_services(services) {
    setObjectName("frmFavAdd");
    setWindowTitle("Add Current Envelope to Favorites");
    setModal(true);

    auto* pick = new QLabel("Select Favorite Position to Replace:", this);
    auto* grid = new QGridLayout;
    for (int n = 1; n <= 10; ++n) {
        const Favourite& f = m_favourites[size_t(n - 1)];
        // n % 10 gives the mnemonic digits 1 to 9 and then 0 for the tenth slot.
        auto* option = new QRadioButton(
            QString("&%1 - %2").arg(n % 10).arg(f.IsUsed() ? f.name.trimmed() : QString("(blank)")), this);
        option->setObjectName(QString("optPos%1").arg(n));
        option->setToolTip(f.IsUsed() ? "FROM: " + f.retAddr.trimmed() + "\r\nTO: " + f.mailAddr.trimmed()
                                      : QString());
        connect(option, &QRadioButton::clicked, this, [this, n] { Pick(n); });
        // The slots are laid out as two columns of five. For example, n = 7 goes to row 1, column
        // 1.
        grid->addWidget(option, (n - 1) % 5, (n - 1) / 5);
        m_positions[size_t(n - 1)] = option;
    }
    auto* nameLabel = new QLabel("&Name for New Favorite:    (required)", this);
    m_name = new QLineEdit(this);
    m_name->setObjectName("txtName");
    m_name->setMaxLength(30);
    nameLabel->setBuddy(m_name);
    clsTBMenu::Attach(m_name);
    // textEdited fires only for the user's own edits, not for setText in Pick, so a typed name
    // stops later picks from overwriting it.
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_nameTyped = true; });
    m_advanced = new QCheckBox("Show &Advanced Properties when Saving Favorite", this);
    m_advanced->setObjectName("chkAdvanced");

    auto* save = new QPushButton("Save", this);
    save->setObjectName("cmdSave");
    save->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    cancel->setAutoDefault(false);
    auto* help = new QPushButton("Help - F1", this);
    help->setObjectName("cmdHelp");
    help->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &frmFavAdd::accept);
    connect(cancel, &QPushButton::clicked, this, &frmFavAdd::reject);
    const auto showHelp = [this] { m_services.ShowHelpTopic(help::kFavourites); };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pick);
    layout->addLayout(grid);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(m_advanced);
    layout->addLayout(buttons);
}

void frmFavAdd::Pick(int position) {
    // Positions are 1-based, and 0 means nothing has been picked yet, which accept checks.
    m_picked = position;
    for (int n = 1; n <= 10; ++n) {
        QFont f = m_positions[size_t(n - 1)]->font();
        f.setBold(n == position);
        m_positions[size_t(n - 1)]->setFont(f);
    }
    // The slot's existing name is offered as the default until the user types one.
    if (!m_nameTyped) m_name->setText(m_favourites[size_t(position - 1)].name.trimmed());
}

void frmFavAdd::accept() {
    const QString name = m_name->text().trimmed();
    // The name is trimmed first, so a name made only of spaces counts as missing and the dialog
    // stays open.
    if (m_picked == 0 || name.isEmpty()) {
        platform::Message m;
        m.title = "Missing Information";
        m.text =
            "In order to save a favorite to the list, you must select one of the 10 positions and supply a "
            "name for the favorite.";
        m_services.messages->Show(m);
        return;
    }
    Favourite& slot = m_favourites[size_t(m_picked - 1)];
    if (slot.IsUsed()) {
        platform::Message q;
        q.title = QString("Replace Existing Favorite %1?").arg(m_picked);
        q.text = "Replace the existing Favorite " + slot.name + " with this one?";
        q.buttons = platform::MsgButtons::YesNo;
        q.defaultButton = 2;
        q.icon = platform::MsgIcon::Question;
        // Any answer other than Yes returns without closing, so the user can pick another slot.
        if (m_services.messages->Show(q) != platform::MsgAnswer::Yes) return;
    }
    // The callback runs only after every check has passed, and its name is replaced by the typed
    // one.
    Favourite made = m_current();
    made.name = name;
    if (m_advanced->isChecked()) {
        // The dialog is hidden while the properties dialog runs. The result of exec is ignored, so
        // the favourite is stored either way.
        hide();
        frmFavProps props(m_picked, made, m_stamp, m_services, parentWidget());
        props.exec();
    }
    // The slot is written only here, just before the dialog closes as accepted.
    slot = made;
    QDialog::accept();
}
