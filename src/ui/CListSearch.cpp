/*
 * Implements type-ahead search over a sorted list view. SetClient checks the widget and installs
 * this object as event filter on the list and its viewport. KeyPress builds a case-insensitive
 * prefix and makes the first row that starts with it current. eventFilter ends the search on
 * navigation keys and mouse presses, and so does a gap of more than m_timeLimit milliseconds
 * between keys as measured by clock; the next character then starts a new prefix.
 */
#include "ui/CListSearch.h"

#include <QKeyEvent>
#include <QListWidget>

CListSearch::CListSearch(std::function<void()> beep) : m_beep(std::move(beep)) {}

bool CListSearch::SetClient(QWidget* widget) {
    // Clears the previous error, so ErrorSource and ErrorDescription describe only this call.
    m_errorSource = m_errorDescription = QString();
    auto* list = qobject_cast<QListView*>(widget);
    if (!list) {
        m_errorSource = "CListSearch.Client";
        m_errorDescription = "Client property must be of type ListBox.";
        return false;
    }
    const auto* items = qobject_cast<QListWidget*>(list);
    // A QListWidget must have sorting enabled; any other list view must carry a true "sorted"
    // property.
    if (items ? !items->isSortingEnabled() : !list->property("sorted").toBool()) {
        m_errorSource = "CListSearch.Client";
        m_errorDescription = "Client ListBox must have Sorted = True.";
        return false;
    }
    if (m_client) m_client->removeEventFilter(this);
    m_client = list;
    m_client->installEventFilter(this);
    // Mouse presses reach the viewport, not the view, so eventFilter must watch both.
    m_client->viewport()->installEventFilter(this);
    m_lastKey = clock();
    return true;
}

int CListSearch::KeyPress(int character) {
    if (!m_client) return character;
    const QDateTime now = clock();
    // clock drops milliseconds. Keys at 10:00:00.9 and 10:00:02.1 read as 00 and 02, which is 2000
    // ms and not more than the default limit, so the search goes on.
    if (m_searching && m_lastKey.msecsTo(now) > m_timeLimit) m_searching = false;
    int start;
    if (!m_searching) {
        m_prefix.clear();
        // With no current item the row is -1, so the search starts at row 0.
        start = m_client->currentIndex().row() + 1; // after the current item, wrapping round
    } else {
        // A continuing search scans from the top, so a longer prefix can stay on the item already
        // found.
        start = 0;
    }
    bool changed = false;
    // Backspace shortens the prefix. With an empty prefix it is handed back, like any other
    // control character.
    if (character == 8 && !m_prefix.isEmpty()) {
        m_prefix.chop(1);
        changed = true;
    } else if (character >= 32) {
        m_prefix += QChar(character);
        changed = true;
    } else {
        return character;
    }
    if (changed && !m_prefix.isEmpty()) {
        const int count = m_client->model() ? m_client->model()->rowCount() : 0;
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i) {
            // Example: for rows Apple, Banana, Berry with Banana current, a new "b" starts at row
            // 2 and finds Berry. A following "e" gives "be", scans from row 0 and stays on Berry.
            const int row = (start + i) % count;
            if (ItemText(row).startsWith(m_prefix, Qt::CaseInsensitive)) found = row;
        }
        if (found < 0) {
            // Drops the unmatched character, so the prefix always names something in the list.
            m_prefix.chop(1);
            if (AudibleError && m_beep) m_beep();
        } else {
            // In multi-selection modes the earlier selection would otherwise stay next to the new
            // item.
            if (m_client->selectionMode() == QAbstractItemView::MultiSelection ||
                m_client->selectionMode() == QAbstractItemView::ExtendedSelection)
                m_client->clearSelection();
            const QModelIndex index = m_client->model()->index(found, 0);
            m_client->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            m_client->scrollTo(index);
        }
    }
    // Any used character, including a backspace that empties the prefix, keeps the search going
    // and restarts the timer.
    m_searching = true;
    m_lastKey = now;
    return 0;
}

QString CListSearch::ItemText(int row) const {
    return m_client->model()->index(row, 0).data(Qt::DisplayRole).toString();
}

bool CListSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        // Navigation moves the current item, so the next character starts a fresh search after it.
        case Qt::Key_Down: m_searching = false; break;
        default: break;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        m_searching = false;
    }
    return QObject::eventFilter(watched, event);
}
