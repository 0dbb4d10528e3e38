/*
 * Edits the ten favourites on a working copy, which is copied back to the referenced list only
 * when OK is accepted. Each row has a name box, a properties button and a delete button. ShowRow
 * redraws one row from the working copy and bolds the current row. The event filter drives the
 * editing: focus entering a name box makes that row current, and focus leaving it runs FinishRow,
 * which stores the name or offers to delete a favourite left without one. Move, SortByName, Delete
 * and Properties all change only the working copy.
 */
#include "envelope/screens/frmFavEdit.h"

#include "app/HelpTopics.h"
#include "envelope/screens/frmFavProps.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "ui/DialogButtons.h"
#include "ui/TextBoxMenu.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

frmFavEdit::frmFavEdit(Favourites& favourites, const QImage& stamp, const platform::Services& services,
                       QWidget* parent)
    : QDialog(parent), m_favourites(favourites), m_working(favourites), m_stamp(stamp), m_services(services) {
    setObjectName("frmFavEdit");
    setWindowTitle("Edit Favorites");
    setModal(true);

    auto* moveLabel = new QLabel("Move item up or down:", this);
    m_up = new QPushButton(QString(QChar(0x2191)), this);
    m_up->setObjectName("cmdUp");
    m_up->setToolTip("Move highlighted item up in list (Alt+Up Arrow)");
    m_down = new QPushButton(QString(QChar(0x2193)), this);
    m_down->setObjectName("cmdDown");
    m_down->setToolTip("Move highlighted item down in list (Alt+Down Arrow)");
    auto* sort = new QPushButton("&Sort by Name", this);
    sort->setObjectName("cmdSort");
    for (QPushButton* b : {m_up, m_down, sort}) {
        // Turning off auto-default keeps these buttons from becoming the default button when they
        // take focus.
        b->setAutoDefault(false);
        // The filter lets eventFilter see focus changes and mouse presses on these buttons.
        b->installEventFilter(this);
    }
    connect(m_up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { Move(1); });
    connect(sort, &QPushButton::clicked, this, &frmFavEdit::SortByName);
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Up), this), &QShortcut::activated, this,
            [this] { Move(-1); });
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), this), &QShortcut::activated, this,
            [this] { Move(1); });

    auto* grid = new QGridLayout;
    for (int row = 0; row < 10; ++row) {
        // The mnemonics run 1 to 9, then 0 for the tenth row; the buddy link moves focus to that
        // row's box.
        auto* label = new QLabel(QString("&%1").arg((row + 1) % 10), this);
        m_names[size_t(row)] = new QLineEdit(this);
        m_names[size_t(row)]->setObjectName(QString("txtName%1").arg(row + 1));
        m_names[size_t(row)]->setMaxLength(30);
        // Focus entering and leaving each name box is what sets the current row and runs
        // FinishRow.
        m_names[size_t(row)]->installEventFilter(this);
        clsTBMenu::Attach(m_names[size_t(row)]);
        label->setBuddy(m_names[size_t(row)]);
        m_props[size_t(row)] = new QPushButton("...", this);
        m_props[size_t(row)]->setObjectName(QString("cmdProps%1").arg(row + 1));
        m_props[size_t(row)]->setToolTip("Advanced properties");
        m_deletes[size_t(row)] = new QPushButton("X", this);
        m_deletes[size_t(row)]->setObjectName(QString("cmdDelete%1").arg(row + 1));
        m_deletes[size_t(row)]->setToolTip("Delete favorite");
        for (QPushButton* b : {m_props[size_t(row)], m_deletes[size_t(row)]}) b->setAutoDefault(false);
        connect(m_props[size_t(row)], &QPushButton::clicked, this, [this, row] { Properties(row); });
        connect(m_deletes[size_t(row)], &QPushButton::clicked, this, [this, row] { Delete(row); });
        grid->addWidget(label, row, 0);
        grid->addWidget(m_names[size_t(row)], row, 1);
        grid->addWidget(m_props[size_t(row)], row, 2);
        grid->addWidget(m_deletes[size_t(row)], row, 3);
    }
    auto* help = new QPushButton("Help - F1", this);
    help->setObjectName("cmdHelp");
    help->setAutoDefault(false);
    const auto showHelp = [this] { m_services.ShowHelpTopic(help::kFavourites); };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);

    auto* top = new QHBoxLayout;
    top->addWidget(moveLabel);
    top->addWidget(m_up);
    top->addWidget(m_down);
    top->addStretch();
    top->addWidget(sort);
    QHBoxLayout* okCancel = OkCancelRow(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addLayout(okCancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The Cancel button is found by the object name given by OkCancelRow. If it is not found, the
    // pointer stays null and NoCurrentRow skips the focus move.
    m_cancel = findChild<QPushButton*>("cmdCancel");
    ShowRows();
}

void frmFavEdit::ShowRow(int row) {
    const Favourite& f = m_working[size_t(row)];
    QLineEdit* box = m_names[size_t(row)];
    // Unused slots show an empty, disabled box with the button colour as background, and their
    // properties and delete buttons are disabled.
    box->setText(f.IsUsed() ? f.name.trimmed() : QString());
    box->setToolTip(FavouriteRowTip(f));
    box->setEnabled(f.IsUsed());
    QPalette p = box->palette();
    p.setColor(QPalette::Base, palette().color(f.IsUsed() ? QPalette::Base : QPalette::Button));
    box->setPalette(p);
    m_props[size_t(row)]->setEnabled(f.IsUsed());
    m_deletes[size_t(row)]->setEnabled(f.IsUsed());
    QFont font = box->font();
    // The current row is marked only by a bold name.
    font.setBold(row == m_current);
    box->setFont(font);
}

void frmFavEdit::ShowRows() {
    for (int row = 0; row < 10; ++row) ShowRow(row);
}

void frmFavEdit::SetCurrent(int row) {
    const int old = m_current;
    m_current = row;
    // The old row is redrawn to drop its bold. A value of -1 means there is no current row and
    // nothing is redrawn.
    if (old >= 0) ShowRow(old);
    if (row >= 0) ShowRow(row);
}

bool frmFavEdit::FinishRow(int row) {
    // While the question below is open, any further call returns true at once, so focus changes
    // caused by the message box cannot ask a second time.
    if (row < 0 || m_asking) return true;
    QLineEdit* box = m_names[size_t(row)];
    Favourite& f = m_working[size_t(row)];
    const QString name = box->text().trimmed();
    if (!name.isEmpty()) {
        // A non-empty name is stored only in a used slot; text in an unused slot is ignored.
        if (f.IsUsed()) f.name = name;
        return true;
    }
    // An empty box on an unused slot needs no question.
    if (!f.IsUsed()) return true;
    platform::Message q;
    q.title = QString("Favorite Number %1").arg(row + 1);
    q.text = "Every favorite must have a name.\r\n\r\nDo you want to delete this favorite?";
    q.buttons = platform::MsgButtons::YesNo;
    q.defaultButton = 2;
    q.icon = platform::MsgIcon::Exclamation;
    m_asking = true;
    const bool remove = m_services.messages->Show(q) == platform::MsgAnswer::Yes;
    m_asking = false;
    if (remove) {
        // On Yes the slot becomes blank, and the current row is cleared if it was this one.
        f = Favourite{};
        if (m_current == row) m_current = -1;
        ShowRow(row);
        return true;
    }
    // On No the old name is restored and focus goes back to the box. Returning false makes accept
    // keep the dialog open.
    box->setText(f.name.trimmed());
    box->setFocus();
    return false;
}

bool frmFavEdit::NoCurrentRow() {
    // The function returns true when no row is current, after telling the user; focus moves to
    // Cancel so that Up or Down do not keep focus.
    if (m_current >= 0) return false;
    platform::Message m;
    m.title = "No favorite selected";
    m.text = "Please click on the favorite you wish to move before clicking the Up or Down button.";
    m.icon = platform::MsgIcon::Information;
    m_services.messages->Show(m);
    if (m_cancel) m_cancel->setFocus();
    return true;
}

void frmFavEdit::Move(int delta) {
    if (NoCurrentRow()) return;
    const int row = m_current;
    // The name typed in the current box is stored before the swap, so an edit moves with its
    // favourite.
    if (!m_names[size_t(row)]->text().trimmed().isEmpty() && m_working[size_t(row)].IsUsed())
        m_working[size_t(row)].name = m_names[size_t(row)]->text().trimmed();
    const int other = row + delta;
    // At either end nothing moves; for example, row 0 with delta -1 gives -1. The name stored
    // above is kept.
    if (other < 0 || other > 9) return;
    std::swap(m_working[size_t(row)], m_working[size_t(other)]);
    // The current row follows the moved favourite, and giving its box focus runs SetCurrent for
    // the same row again.
    m_current = other;
    ShowRow(row);
    ShowRow(other);
    m_names[size_t(other)]->setFocus();
}

void frmFavEdit::SortByName() {
    platform::Message q;
    q.title = "Sort Favorites";
    q.text = "Sorting the favorites by name may change which hotkey\r\n"
             "(Ctrl+1, Ctrl+2, etc.) is associated with each favorite.\r\n\r\nConfirm?";
    q.buttons = platform::MsgButtons::YesNo;
    q.defaultButton = 2;
    q.icon = platform::MsgIcon::Question;
    if (m_services.messages->Show(q) != platform::MsgAnswer::Yes) return;
    // The sort works on the working copy only; m_current keeps its row number even if a different
    // favourite lands there.
    SortFavourites(m_working);
    ShowRows();
}

void frmFavEdit::Delete(int row) {
    platform::Message q;
    q.title = QString("Delete Favorite Number %1").arg(row + 1);
    q.text = "Confirm deletion of '" + m_working[size_t(row)].name + "'?";
    q.buttons = platform::MsgButtons::YesNo;
    q.defaultButton = 2;
    q.icon = platform::MsgIcon::Question;
    if (m_services.messages->Show(q) != platform::MsgAnswer::Yes) return;
    // The current row is cleared even when another row was current.
    m_working[size_t(row)] = Favourite{};
    m_current = -1;
    ShowRow(row);
}

void frmFavEdit::Properties(int row) {
    // The dialog gets the 1-based number and the working entry; the row is redrawn afterwards to
    // show any change.
    frmFavProps props(row + 1, m_working[size_t(row)], m_stamp, m_services, this);
    props.exec();
    ShowRow(row);
}

void frmFavEdit::accept() {
    // The current row is checked first, because focus may not have left its box. Refusing to
    // delete keeps the dialog open.
    if (!FinishRow(m_current)) return;
    for (int row = 0; row < 10; ++row) {
        const QString name = m_names[size_t(row)]->text().trimmed();
        // Any box left empty makes its slot blank, and other used slots take the name shown in
        // their box.
        if (name.isEmpty())
            m_working[size_t(row)] = Favourite{};
        else if (m_working[size_t(row)].IsUsed())
            m_working[size_t(row)].name = name;
    }
    m_favourites = m_working;
    QDialog::accept();
}

bool frmFavEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int row = 0; row < 10; ++row)
            if (watched == m_names[size_t(row)]) SetCurrent(row);
        // When Up or Down gets focus by keyboard with no current row, the user is warned; mouse
        // focus is left to the press branch below.
        if ((watched == m_up || watched == m_down) &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            NoCurrentRow();
    }
    if (event->type() == QEvent::FocusOut) {
        for (int row = 0; row < 10; ++row)
            if (watched == m_names[size_t(row)]) FinishRow(row);
    }
    // A press on Up or Down with no current row is swallowed after the warning, so the click never
    // reaches Move.
    if (event->type() == QEvent::MouseButtonPress && (watched == m_up || watched == m_down) &&
        m_current < 0) {
        NoCurrentRow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
