#pragma once
// "Filter Envelope Size List": which printers' definitions the main
// window's size list shows.
#include <QDialog>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class frmFilterEnvs : public QDialog {
    Q_OBJECT
public:
    // printers: the short names of the installed printers; on and list: the
    // filter, written back only by OK.
    frmFilterEnvs(const QStringList& printers, bool& on, QString& list, QWidget* parent = nullptr);

    static constexpr const char* kAlwaysShown = "[Windows Default Printer] or [Ask Each Time]  (always shown)";

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FilterChosen();
    void CheckAll(bool checked);
    void ItemChanged(QListWidgetItem* item);

    bool& m_on;
    QString& m_filterList;
    QRadioButton* m_off;
    QRadioButton* m_onOption;
    QListWidget* m_list;
    QPushButton* m_none;
    QPushButton* m_all;
};
