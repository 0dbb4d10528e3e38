#pragma once
// "Edit Favorites": rename, reorder, sort, delete and set the properties of
// the ten favourites. Works on a copy; OK puts the copy in place.
#include "envelope/Favourites.h"

#include <QDialog>
#include <QImage>

class QLineEdit;
class QPushButton;

namespace platform {
struct Services;
}

class frmFavEdit : public QDialog {
    Q_OBJECT
public:
    frmFavEdit(Favourites& favourites, const QImage& stamp, const platform::Services& services,
               QWidget* parent = nullptr);

    void Move(int delta);
    void SortByName();
    void Delete(int row);
    void Properties(int row);
    int CurrentRow() const { return m_current; }

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRow(int row);
    void ShowRows();
    void SetCurrent(int row);
    // Leaving a name box: the trimmed name, or the empty-name question.
    // False when the user kept the favourite (the focus went back).
    bool FinishRow(int row);
    bool NoCurrentRow();

    Favourites& m_favourites;
    Favourites m_working;
    QImage m_stamp;
    const platform::Services& m_services;
    std::array<QLineEdit*, 10> m_names{};
    std::array<QPushButton*, 10> m_props{};
    std::array<QPushButton*, 10> m_deletes{};
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_cancel;
    int m_current = -1; // 0..9, -1 = none
    bool m_asking = false;
};
