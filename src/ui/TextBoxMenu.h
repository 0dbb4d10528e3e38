#pragma once
// The context menu every editable text box shares: undo, cut, copy, paste,
// delete, select all and three case changes. One menu per screen (modTBMenu);
// one clsTBMenu attached to each box carries that box's options.
#include <QObject>
#include <QPointer>

#include <array>

class QAction;
class QMenu;
class QWidget;

// The screen's menu, built once and shared by the boxes of that screen.
class modTBMenu : public QObject {
    Q_OBJECT
public:
    static constexpr int kItems = 13;
    // The screen's menu, built on first use.
    static modTBMenu* For(QWidget* screen);

    QMenu* Menu() const { return m_menu; }
    QAction* Item(int index) const { return m_items[size_t(index)]; }

    void ShowTextBoxMenu(QWidget* box, bool byMouse, bool noCaseChange, bool copyOnly);
    // Acts on the screen's focused control; nothing when it is not a text box.
    void RunTextBoxMenuItem(int index);

private:
    explicit modTBMenu(QWidget* screen);
    QWidget* m_screen;
    QMenu* m_menu;
    std::array<QAction*, kItems> m_items{};
    QPointer<QWidget> m_box; // the box the menu was opened for
};

// Attaches the menu and Ctrl+A to one text box (QLineEdit or QPlainTextEdit).
class clsTBMenu : public QObject {
    Q_OBJECT
public:
    static clsTBMenu* Attach(QWidget* box);

    QWidget* TextBox() const { return m_box; }
    bool CopyOnly = false;
    bool NoCaseChange = false;
    // Enter reaches the box instead of pressing the screen's default button.
    bool IgnoreDefaultButton = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit clsTBMenu(QWidget* box);
    QWidget* m_box;
    QString m_defaultButton; // object name of the default button switched off
};

namespace textbox {
// Selects the whole text with the caret at its start.
void SelectAll(QWidget* box);
// Replaces the whole text as one edit the box can undo, keeping the caret.
void ReplaceAllUndoable(QWidget* box, const QString& text);
bool IsTextBox(QWidget* widget);
} // namespace textbox
