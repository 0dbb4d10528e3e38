#pragma once
// "Select Printer": the installed printers, for a definition that asks each
// time which one to print on.
#include <QDialog>
#include <QStringList>

#include <functional>

class CListSearch;
class QListWidget;

class frmPickPrinter : public QDialog {
    Q_OBJECT
public:
    frmPickPrinter(const QStringList& printers, std::function<void()> beep, QWidget* parent = nullptr);

    // In: the printer to preselect and the one remembered; out after Select:
    // the chosen printer in both; PrinterName is empty after Cancel.
    QString PrinterName;
    QString AskPrinter;

    int exec() override;

private:
    void Select();

    QListWidget* m_list;
    CListSearch* m_search;
};
