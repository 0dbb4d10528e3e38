#pragma once
// Asks which version of an entry to keep when another workstation changed it
// while the user was changing it.
#include "database/Database.h"

#include <QDialog>

namespace platform {
struct Services;
}

class frmEditConflict : public QDialog {
    Q_OBJECT
public:
    frmEditConflict(const AddressRecord& mine, const AddressRecord& other, QWidget* parent = nullptr);

    // 0 = keep your version, 1 = keep the other user's version.
    int Chosen = 0;

public slots:
    void reject() override {} // one of the two buttons must be pressed
};

// Shows frmEditConflict for each conflict.
class DialogConflictChooser : public ConflictChooser {
public:
    explicit DialogConflictChooser(const platform::Services& services, QWidget* parent = nullptr)
        : m_services(services), m_parent(parent) {}
    Choice Choose(const AddressRecord& mine, const AddressRecord& other) override;

private:
    const platform::Services& m_services;
    QWidget* m_parent;
};
