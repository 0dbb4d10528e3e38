#include "ScriptedMessageBoxes.h"

using platform::MsgAnswer;
using platform::MsgButtons;

platform::MsgAnswer ScriptedMessageBoxes::Show(const platform::Message& message) {
    m_shown.push_back(message);
    if (onShow) onShow(message);
    if (!m_answers.empty()) {
        const MsgAnswer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    switch (message.buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    }
    return MsgAnswer::Ok;
}
