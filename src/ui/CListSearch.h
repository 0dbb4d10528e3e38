#pragma once
// Jumps through a sorted list as the user types the beginning of an item.
// The list's owner passes every typed character to KeyPress and lets the list
// see it only when it comes back unchanged. The list is a sorted QListWidget,
// or any list view over a sorted model that says so with the view's "sorted"
// property.
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QListView;
class QWidget;

class CListSearch : public QObject {
public:
    // `beep` sounds when a typed character matches nothing.
    explicit CListSearch(std::function<void()> beep = {});

    // Attaches to a list; fails (and stays unattached) when the widget is not
    // a list or does not keep itself sorted.
    bool SetClient(QWidget* widget);
    QListView* Client() const { return m_client; }
    // The error of the last failed SetClient: source and description.
    QString ErrorSource() const { return m_errorSource; }
    QString ErrorDescription() const { return m_errorDescription; }

    int TimeLimit() const { return m_timeLimit; }
    void SetTimeLimit(int milliseconds) { m_timeLimit = milliseconds > 0 ? milliseconds : 0; }
    bool AudibleError = true;

    // The typed character's code; 0 when the search used it.
    int KeyPress(int character);

    // The time-of-day clock (whole seconds); tests replace it.
    std::function<QDateTime()> clock = [] {
        QDateTime now = QDateTime::currentDateTime();
        return now.addMSecs(-now.time().msec());
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_beep;
    QListView* m_client = nullptr;
    QString ItemText(int row) const;
    QString m_errorSource, m_errorDescription;
    int m_timeLimit = 2000;
    bool m_searching = false;
    QString m_prefix;
    QDateTime m_lastKey;
};
