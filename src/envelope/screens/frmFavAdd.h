#pragma once
// "Add Current Envelope to Favorites": the position to fill and the name.
#include "envelope/Favourites.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace platform {
struct Services;
}

class frmFavAdd : public QDialog {
    Q_OBJECT
public:
    // `current` gives the envelope as a favourite (all items restored).
    frmFavAdd(Favourites& favourites, std::function<Favourite()> current, const QImage& stamp,
              const platform::Services& services, QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    void Pick(int position);

    Favourites& m_favourites;
    std::function<Favourite()> m_current;
    QImage m_stamp;
    const platform::Services& m_services;
    std::array<QRadioButton*, 10> m_positions{};
    QLineEdit* m_name;
    QCheckBox* m_advanced;
    int m_picked = 0;
    bool m_nameTyped = false;
};
