#pragma once
// Chooses one of several addresses Quick Grab found for the client open in
// Drake (the client and its K-1 recipients).
#include "drake/QuickGrab.h"

#include <QDialog>

#include <vector>

class QListWidget;

class frmPickGrab : public QDialog {
    Q_OBJECT
public:
    frmPickGrab(QString tid, std::vector<drake::GrabCandidate> candidates, QWidget* parent = nullptr);

    QString TID;
    QString ClientData; // empty when cancelled
    QChar ClientType = QChar('I');

public slots:
    void accept() override;

private:
    std::vector<drake::GrabCandidate> m_candidates;
    QListWidget* m_list;
};
