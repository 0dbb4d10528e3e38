#pragma once
// In a drop-down list, "+" or "=" selects the next entry and "-" the
// previous one, without wrapping.
#include <QObject>

class QComboBox;

class ComboStepKeys : public QObject {
public:
    static void Attach(QComboBox* box);
    // Selects the entry `delta` away from the current one when there is one.
    static void Step(QComboBox* box, int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ComboStepKeys(QComboBox* box);
    QComboBox* m_box;
};
