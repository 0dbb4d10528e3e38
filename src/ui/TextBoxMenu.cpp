/*
 * One QMenu per top-level window is created on demand as that window's child and found again among
 * its direct children. Each text box carries a clsTBMenu filter that opens the menu on a right
 * click, on Shift, Ctrl or Alt with F10, or on the Menu key. Before opening, it sets which items
 * show and which are enabled for that box. A chosen item acts on the window's focused widget, or
 * else on the box the menu was opened for. The textbox helpers do the selecting and the undoable
 * replacement of the whole text.
 */
#include "ui/TextBoxMenu.h"

#include "address/AddressText.h"
#include "platform/AnsiCodec.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace textbox {

bool IsTextBox(QWidget* widget) {
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
}

namespace {

QString Text(QWidget* box) {
    if (auto* l = qobject_cast<QLineEdit*>(box)) return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->toPlainText();
    return {};
}
bool HasSelection(QWidget* box) {
    if (auto* l = qobject_cast<QLineEdit*>(box)) return l->hasSelectedText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->textCursor().hasSelection();
    return false;
}
bool Locked(QWidget* box) {
    if (auto* l = qobject_cast<QLineEdit*>(box)) return l->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->isReadOnly();
    // Anything that is not a text box counts as locked.
    return true;
}
bool CanUndo(QWidget* box) {
    if (auto* l = qobject_cast<QLineEdit*>(box)) return l->isUndoAvailable();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->document()->isUndoAvailable();
    return false;
}

} // namespace

void SelectAll(QWidget* box) {
    box->setFocus();
    if (auto* l = qobject_cast<QLineEdit*>(box)) {
        // Moving the caret to the end and then going home with selection leaves the anchor at the
        // end and the caret at the start.
        l->setCursorPosition(int(l->text().size()));
        l->home(true);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        QTextCursor c = p->textCursor();
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
        p->setTextCursor(c);
        p->ensureCursorVisible();
    }
}

void ReplaceAllUndoable(QWidget* box, const QString& text) {
    if (auto* l = qobject_cast<QLineEdit*>(box)) {
        const int caret = l->cursorPosition();
        // Selecting and inserting, rather than calling setText, keeps the change on the box's undo
        // stack.
        l->selectAll();
        l->insert(text);
        // The old caret is clamped to the new length: caret 8 in a text that is now 5 long lands
        // at 5.
        l->setCursorPosition(std::min(caret, int(text.size())));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        QTextCursor c = p->textCursor();
        const int caret = c.position();
        // The edit block makes the select and the insert a single undo step.
        c.beginEditBlock();
        c.select(QTextCursor::Document);
        c.insertText(text);
        c.endEditBlock();
        // characterCount includes the final paragraph separator, so minus 1 is the end of the
        // text.
        c.setPosition(std::min(caret, p->document()->characterCount() - 1));
        p->setTextCursor(c);
    }
}

} // namespace textbox

using namespace textbox;

modTBMenu* modTBMenu::For(QWidget* screen) {
    screen = screen->window();
    // The menu object is created as a direct child of the window, so this lookup finds it without
    // searching deeper.
    if (auto* existing = screen->findChild<modTBMenu*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new modTBMenu(screen);
}

modTBMenu::modTBMenu(QWidget* screen) : QObject(screen), m_screen(screen) {
    m_menu = new QMenu("Popup TextBox Menu", screen);
    m_menu->setObjectName("mnuTextBox");
    // The indices matter elsewhere: 0 Undo, 2 Cut, 3 Copy, 4 Paste, 5 Delete, 7 Select All and 9
    // to 11 the case changes. Entries 1, 6 and 8 are separators, and 12 is a second Copy shown
    // only in copy-only mode.
    const char* captions[kItems] = {"&Undo\tCtrl+Z",
                                    "-",
                                    "Cu&t\tCtrl+X",
                                    "&Copy\tCtrl+C",
                                    "&Paste\tCtrl+V",
                                    "&Delete\tDel",
                                    "-",
                                    "Select &All\tCtrl+A",
                                    "-",
                                    "Make All &Upper Case",
                                    "Make All P&roper Case",
                                    "Make All &Lower Case",
                                    "&Copy\tCtrl+C"};
    for (int i = 0; i < kItems; ++i) {
        QAction* a = captions[i] == QString("-") ? m_menu->addSeparator() : m_menu->addAction(captions[i]);
        // Separators are named too, so mnuTB0 to mnuTB12 follow the indices.
        a->setObjectName(QString("mnuTB%1").arg(i));
        // The captured index is what RunTextBoxMenuItem switches on.
        if (!a->isSeparator()) connect(a, &QAction::triggered, this, [this, i] { RunTextBoxMenuItem(i); });
        m_items[size_t(i)] = a;
    }
}

void modTBMenu::ShowTextBoxMenu(QWidget* box, bool byMouse, bool noCaseChange, bool copyOnly) {
    if (byMouse) {
        box->setEnabled(false);
        box->setEnabled(true);
        box->setFocus(Qt::MouseFocusReason);
    }
    m_box = box;
    // Copy-only mode hides items 0 to 11 and shows only item 12, which copies the whole text.
    for (int i = 0; i < 12; ++i) m_items[size_t(i)]->setVisible(!copyOnly);
    m_items[12]->setVisible(copyOnly);
    if (!copyOnly) {
        const bool selection = HasSelection(box), locked = Locked(box), empty = Text(box).isEmpty();
        m_items[2]->setEnabled(selection && !locked);
        m_items[5]->setEnabled(selection && !locked);
        m_items[3]->setEnabled(selection);
        m_items[4]->setEnabled(!QApplication::clipboard()->text().isEmpty() && !locked);
        m_items[7]->setEnabled(!empty);
        // Separator 8 is hidden along with the case items, so no separator trails Select All when
        // case changes are off.
        for (int i = 8; i <= 11; ++i) {
            m_items[size_t(i)]->setEnabled(!empty && !locked);
            m_items[size_t(i)]->setVisible(!noCaseChange);
        }
        m_items[0]->setEnabled(CanUndo(box));
    }
    const QPoint at =
        byMouse ? QCursor::pos() : box->mapToGlobal(QPoint(box->width() / 2, box->height() / 2));
    m_menu->popup(at);
}

void modTBMenu::RunTextBoxMenuItem(int index) {
    QWidget* box = QApplication::focusWidget();
    // The focused widget is used only if it is in this window; otherwise the box the menu was
    // opened for, which becomes null once that box is destroyed.
    if (!box || box->window() != m_screen) box = m_box;
    // A non-text box does nothing, so in the cases below exactly one of line or plain is set.
    if (!box || !IsTextBox(box)) return;
    auto* line = qobject_cast<QLineEdit*>(box);
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    switch (index) {
    case 0: line ? line->undo() : plain->undo(); break;
    case 2: line ? line->cut() : plain->cut(); break;
    case 3: line ? line->copy() : plain->copy(); break;
    case 4: line ? line->paste() : plain->paste(); break;
    // The cursor returned is a copy, but removing text through it edits the box's document.
    case 5:
        if (line)
            line->del();
        else
            plain->textCursor().removeSelectedText();
        break;
    case 7: SelectAll(box); break;
    case 9:
    case 10:
    case 11: {
        const QString text = Text(box);
        // An empty box is left alone, so no undo step is added.
        if (text.isEmpty()) break;
        QString changed;
        // Upper case goes through the platform's ANSI conversion and lower case through Qt.
        if (index == 9)
            changed = platform::ToUpperAnsi(text);
        else if (index == 11)
            changed = text.toLower();
        else {
            // Proper case works on CR LF lines; a multi-line box holds LF.
            changed = address::ToProperCase(QString(text).replace("\n", "\r\n"), false).replace("\r\n", "\n");
        }
        ReplaceAllUndoable(box, changed);
        break;
    }
    // Copies the whole text, whether or not any of it is selected.
    case 12: QApplication::clipboard()->setText(Text(box)); break;
    default: break;
    }
}

clsTBMenu* clsTBMenu::Attach(QWidget* box) { return new clsTBMenu(box); }

clsTBMenu::clsTBMenu(QWidget* box) : QObject(box), m_box(box) {
    // Qt's own context menu is turned off so that only this menu appears.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->installEventFilter(this);
    // A plain-text box receives its mouse events on its viewport, so the viewport is filtered as
    // well.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->viewport()->installEventFilter(this);
}

bool clsTBMenu::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The right-button press is consumed, so it does not move the caret or change the
        // selection.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            modTBMenu::For(m_box)->ShowTextBoxMenu(m_box, true, NoCaseChange, CopyOnly);
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 &&
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            modTBMenu::For(m_box)->ShowTextBoxMenu(m_box, false, NoCaseChange, CopyOnly);
            return true;
        }
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            SelectAll(m_box);
            return true;
        }
        // The Menu key's press is swallowed, and the menu opens on its release.
        if (key->key() == Qt::Key_Menu) return true;
        break;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu) {
            modTBMenu::For(m_box)->ShowTextBoxMenu(m_box, false, NoCaseChange, CopyOnly);
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (IgnoreDefaultButton) {
            // Only the first default button found is switched off. Its object name is kept so that
            // FocusOut can find the button again.
            for (QPushButton* b : m_box->window()->findChildren<QPushButton*>())
                if (b->isDefault()) {
                    m_defaultButton = b->objectName();
                    b->setDefault(false);
                    break;
                }
        }
        break;
    case QEvent::FocusOut:
        if (!m_defaultButton.isEmpty()) {
            // The button is looked up by name, so one deleted in the meantime is simply not found.
            if (auto* b = m_box->window()->findChild<QPushButton*>(m_defaultButton)) b->setDefault(true);
            m_defaultButton.clear();
        }
        break;
    default: break;
    }
    // Every event, including the handled ones that reach here, still goes on to the box.
    return QObject::eventFilter(watched, event);
}
