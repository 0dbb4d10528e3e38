#pragma once
// Naming the 26 category letters; every change takes effect at once and OK
// writes "Envelope.cat".
#include <QDialog>

class QLabel;

class frmCatDefine : public QDialog {
    Q_OBJECT
public:
    explicit frmCatDefine(QWidget* parent = nullptr);

public slots:
    void accept() override;
    void reject() override { accept(); } // Esc presses OK too

private:
    QLabel* m_sample;
};
