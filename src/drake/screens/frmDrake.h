#pragma once
// The Drake client screen: loads the client list from the chosen source,
// filters and shows it, and hands the highlighted entries to the main window,
// the address database or a CSV export.
#include "drake/DrakeClient.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <vector>

struct MainSettings;
class AddressStore;
class CListSearch;
namespace categories {
class CategoryTable;
}
namespace platform {
struct Services;
class PrintFileDecrypter;
} // namespace platform
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

struct DrakeScreenContext {
    const platform::Services& services;
    MainSettings& settings; // the Drake keys, saved by the main window
    int majorVersion;
    platform::PrintFileDecrypter* decrypter = nullptr;
    AddressStore* store = nullptr;                        // none: no copying
    const categories::CategoryTable* categories = nullptr;
    // Writes the chosen entries to a CSV file; empty: no export.
    std::function<void(const std::vector<AddressRecord>&)> exportEntries;
    // The file-locations screen; empty: not offered.
    std::function<void()> fileLocations;
};

class frmDrake : public QDialog {
    Q_OBJECT
public:
    // listSource: 1 the export list, 2 the filing addresses, else calculated returns.
    frmDrake(DrakeScreenContext context, int listSource, QWidget* parent = nullptr);
    ~frmDrake() override;

    // Entry numbers of the entries chosen by Select, in list order.
    std::vector<int> DrakeSelection;
    // The list source in force, as a number for the settings.
    int ListSourceNumber() const;
    const drake::DrakeClientList& Clients() const { return m_clients; }
    // The records of the chosen entries.
    std::vector<AddressRecord> SelectedRecords() const;

    // The loaders' progress: 0 at the start of a load, then the running count.
    void LoadingCount(int count);
    bool AbortLoading = false;
    // How long a load runs between two turns of the event loop.
    int yieldMilliseconds = 50;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void accept() override;
    void reject() override;

private:
    void BuildControls();
    void BuildMenus();
    void FirstActivation();
    void ChooseSource(drake::ListSource source);
    void Reload();
    void RebuildList(int currentEntry = 0);
    void ShowCurrentAddress();
    void ApplySearch();
    void ApplyFAFilter();
    void SetCase(int drakeCase);
    void SetListFontSize(int size);
    void LayoutColumns();
    int WidestItem() const;
    std::vector<int> HighlightedEntries() const;
    void CopyToDatabase();
    void ExportEntries();
    void SetupFileLocations();
    drake::DrakeAccess Access() const;

    DrakeScreenContext m_context;
    drake::ListSource m_source;
    drake::DrakeClientList m_clients;
    bool m_built = false; // the controls exist
    bool m_activated = false;
    bool m_loading = false;
    bool m_pauseRequested = false;
    bool m_searchChanged = false;
    QString m_faFilterInForce;
    QString m_sourceCaption;
    int m_widest = 0;
    QElapsedTimer m_sinceYield;

    QListWidget* lstNames;
    QPlainTextEdit* txtAddr;
    QCheckBox* chkSearch;
    QLineEdit* txtSearch;
    QComboBox* cboDrakeYear;
    QComboBox* cboPFAge;
    QRadioButton* optDrakeCalc;
    QRadioButton* optDrakeExp;
    QRadioButton* optDrakeFA;
    QComboBox* cboFAFilter;
    QPushButton* imgFARefresh;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdLoading;
    QMenu* m_options;
    QAction* m_selectAll;
    QAction* m_export;
    QAction* m_copy;
    QAction* m_sourceItems[3];
    QAction* m_ignoreTest;
    QAction* m_caseItems[3];
    std::vector<std::pair<int, QAction*>> m_sizeItems;
    CListSearch* m_listSearch;
};

// Opens the screen modally over the parent for a list source; gives the
// records of the entries chosen (none when cancelled) and leaves the source
// the screen ended with in listSource.
std::vector<AddressRecord> SelectDrakeClients(DrakeScreenContext context, int& listSource, QWidget* parent);
