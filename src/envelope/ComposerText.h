#pragma once
// Texts and small rules of the envelope composer that need no window.
#include <QString>

// The display name proposed when an address is saved to the database, from
// the first line of the address ("JOHN Q SMITH JR." -> "Smith Jr., John Q").
QString ProposeDisplayName(const QString& address);

// The text shown in an address box that holds several tagged addresses.
QString LockedBoxText(int count);

// Address boxes hold at most 200 characters, each line break counting two
// (CR LF). The text cut to that limit.
QString LimitAddressText(const QString& text, int limit = 200);

// The copies box: digits only, the first digit typed replaces the value and
// the second is appended; a third starts a new value. Out-of-range values
// become the nearest bound with a beep.
class CopiesCounter {
public:
    static constexpr int kMin = 1, kMax = 99;

    int Value() const { return m_value; }
    // Sets the value (clamped) and starts a new entry; true when it had to be clamped.
    bool Set(int value);
    // A typed digit; true when the result had to be clamped (beep).
    bool TypeDigit(int digit);
    // The box's text after an edit other than a typed digit (Backspace,
    // Delete, paste, a drop): plain digits are taken (clamped), an empty box
    // is one copy, anything else is refused. True when the text could not be
    // taken as it is (beep); the box then shows Value() again.
    bool Edit(const QString& text);
    // Up/Down/+/- (1) and Page Up/Down (10); true at a bound (beep).
    bool Step(int delta);
    // The next digit typed replaces the value (after focus, a step or a set).
    void StartNewEntry() { m_digits = 0; }

private:
    int m_value = 1;
    int m_digits = 0; // digits typed into the current entry
};
