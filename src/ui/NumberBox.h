#pragma once
// A text box for a number of inches: red text while the text is not a clean
// number (or is negative where that is not allowed), rounded to three
// decimals (a half to the even digit) when left, whole text selected when
// entered by keyboard.
#include <QObject>

class QLineEdit;

class NumberBox : public QObject {
    Q_OBJECT
public:
    static NumberBox* Attach(QLineEdit* box, bool allowNegative);

    double Value() const;
    void SetValue(double value);
    // Shows a stored single-precision value without the digits its binary
    // form adds (1.234 rather than 1.23399996757507).
    void SetSingle(double value);
    // The leaving rule: round to three decimals, a negative size becomes 0.
    void Normalise();
    bool Invalid() const;

    // The standard text of a value ("1.5", "0.125", "-2").
    static QString TextOf(double value);
    static double RoundThree(double value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumberBox(QLineEdit* box, bool allowNegative);
    void UpdateColour();
    void FitWidth();

    QLineEdit* m_box;
    bool m_allowNegative;
};
