#pragma once
// Message boxes as one service, so that every text, title, button set and icon
// can be answered and asserted by a test.
#include <QString>

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Error, Question, Exclamation, Information };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1; // 1 = first button of the set, 2 = second, 3 = third
    int helpTopic = 0;     // non-zero adds a Help button that shows this topic

    bool operator==(const Message&) const = default;
};

inline Message MakeMessage(const QString& title, const QString& text, MsgIcon icon,
                           MsgButtons buttons = MsgButtons::Ok) {
    return {.text = text, .title = title, .buttons = buttons, .icon = icon};
}

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgAnswer Show(const Message& message) = 0;
};

} // namespace platform
