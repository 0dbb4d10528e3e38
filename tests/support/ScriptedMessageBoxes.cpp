/*
 * Implements the scripted message boxes. Show records each message, runs the onShow hook and then
 * hands out the next queued answer. The destructor fails the test when queued answers were never
 * used.
 */
#include "ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

using platform::MsgAnswer;
using platform::MsgButtons;

namespace {

// The answer that ends a prompt instead of repeating its step.
MsgAnswer WayOut(MsgButtons buttons) {
    // Picks one way out for each button set; YesNo, for example, gives No. The return after the
    // switch covers a value not listed.
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    }
    return MsgAnswer::Cancel;
}

} // namespace

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size()
                      << " scripted answer(s) left: a message the test expected was not shown";
}

platform::MsgAnswer ScriptedMessageBoxes::Show(const platform::Message& message) {
    m_shown.push_back(message);
    // The message is recorded and the hook runs even when no answer is queued.
    if (onShow) onShow(message);
    if (!m_answers.empty()) {
        const MsgAnswer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    // ADD_FAILURE does not stop the test, so Show still returns an answer and the code under test
    // can go on.
    ADD_FAILURE() << "unexpected message \"" << message.title.toStdString()
                  << "\": " << message.text.toStdString();
    return WayOut(message.buttons);
}
