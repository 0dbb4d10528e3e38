#pragma once
// Takes address entries in from a comma-separated file: the file and how its
// fields make the entries' fields, what to do with duplicates, and the import
// itself with its messages.
#include "database/CsvImport.h"
#include "ui/FocusWatch.h"

#include <QDialog>

#include <array>
#include <optional>
#include <vector>

class AddressStore;
class DatabaseGuard;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace platform {
struct Services;
}

class frmImport : public QDialog {
    Q_OBJECT
public:
    // `guard` is the database screen's, held while the import replaces entries.
    frmImport(const platform::Services& services, AddressStore& store, const DatabaseGuard& guard,
              QWidget* parent = nullptr);

public slots:
    // During an import: stops it, keeping what it added.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Browse();
    void BrowseDuplicateFile();
    void LoadFile();
    void ShowCustom(bool custom);
    void Preview(int index, bool keepListPosition);
    void DuplicateActionChosen();
    void InsertFieldCode(bool moveFocus);
    void TrackFocus(QWidget* now);
    void Import();
    QString TemplateText(int field) const;
    void SetTemplateText(int field, const QString& text);
    void RememberTemplates() const;
    void RecallTemplates();
    void NoticeProgress(qsizetype handled, qsizetype total);
    // While importing only Cancel takes input.
    void ShowImporting(bool importing);

    const platform::Services& m_services;
    AddressStore& m_store;
    const DatabaseGuard& m_guard;
    csv::ImportFile m_file;
    int m_target = -1; // the template box that last had the focus
    bool m_importing = false;
    bool m_stopAsked = false;
    std::vector<QWidget*> m_heldDuringImport;
    std::optional<FocusWatch> m_focusWatch;

    QLineEdit* txtImportFile;
    std::array<QRadioButton*, 2> optImport{};
    QCheckBox* chkSkipFirst;
    QScrollBar* hsbRec;
    QLabel* lblRecNum;
    QListWidget* lstFields;
    std::array<QWidget*, 5> txtData{};
    QComboBox* cboDupAction;
    QComboBox* cboDupFields;
    QLabel* lblMatch;
    QLabel* lblDupNote;
    QLineEdit* txtDupFile;
    QPushButton* cmdDupBrowse;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;
    QLabel* lblNotice;
    std::array<QWidget*, 6> m_custom{}; // enabled with the custom import only

    friend class ImportProgress;
};
