#pragma once
// "Favorite Properties": which items a favourite restores, as check boxes on
// a picture of the envelope. OK writes the choice into the favourite.
#include "envelope/Favourites.h"

#include <QDialog>
#include <QImage>

class QCheckBox;

namespace platform {
struct Services;
}

class frmFavProps : public QDialog {
    Q_OBJECT
public:
    frmFavProps(int position, Favourite& favourite, const QImage& stamp, const platform::Services& services,
                QWidget* parent = nullptr);

    QCheckBox* Box(FavouriteItem item) const { return m_boxes[size_t(item)]; }

public slots:
    void accept() override;

private:
    void ShowChecks();

    Favourite& m_favourite;
    const platform::Services& m_services;
    std::array<QCheckBox*, kFavouriteItems> m_boxes{};
};
