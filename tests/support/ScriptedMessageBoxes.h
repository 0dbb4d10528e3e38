#pragma once
// Answers message boxes from a script and keeps every message shown, so that
// tests can assert the exact texts, titles, buttons and icons.
#include "platform/MessageBoxes.h"

#include <deque>
#include <functional>
#include <vector>

class ScriptedMessageBoxes : public platform::MessageBoxes {
public:
    // A test failure when answers are left over: a message the test expected
    // was never shown.
    ~ScriptedMessageBoxes() override;

    // The next message gets this answer. A message without a queued answer is
    // a test failure naming its text; it is then answered with the button
    // that ends the prompt (Cancel, No, Abort), so that the test cannot hang.
    void Answer(platform::MsgAnswer answer) { m_answers.push_back(answer); }
    platform::MsgAnswer Show(const platform::Message& message) override;

    // Runs as each message is shown, before it is answered (to change the
    // world the way a user would before pressing Retry).
    std::function<void(const platform::Message&)> onShow;

    const std::vector<platform::Message>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    std::deque<platform::MsgAnswer> m_answers;
    std::vector<platform::Message> m_shown;
};
