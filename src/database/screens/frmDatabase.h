#pragma once
// The address database screen: browsing, searching and filtering the loaded
// table, adding, editing, removing and categorising entries, and choosing
// entries for the envelope. It keeps a guard open on the address file from
// start to close, so that no workstation compacts the file underneath it.
#include "address/PostnetCode.h"
#include "database/AddressListModel.h"
#include "database/Database.h"
#include "ui/FocusWatch.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class DataFiles;
class MainSettings;
class CListSearch;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace categories {
class CategoryTable;
}
namespace platform {
struct Services;
}

// Whether the category filter is on, and its text.
struct CategoryFilterState {
    bool on = false;
    QString text;
};

// What the screen works with, made once by the composition root.
struct DatabaseScreenContext {
    const platform::Services& services;
    AddressStore& store;
    categories::CategoryTable& categories;
    const DataFiles& files;
    // The filter states of choosing a return and a mailing address, the
    // category reminder and the list text size.
    MainSettings& settings;
    // The filter state of saving a new entry, kept for the run.
    CategoryFilterState saveFilter;
    // USPS verification of an address with its Display Name; gives the
    // checked address. Empty: the address stays as it is.
    std::function<VerifiedAddress(const QString& address, const QString& displayName)> verifyAddress;
};

class frmDatabase : public QDialog {
    Q_OBJECT
public:
    // Sizes and places itself like `mainWindow`.
    frmDatabase(DatabaseScreenContext& context, QWidget* mainWindow);
    ~frmDatabase() override;

    QString DesiredCaption = QStringLiteral("Address Database");
    // 1 choose a return address, 2 choose mailing addresses, 0 save PendingRecord.
    int WhichFilter = 0;
    // Record numbers of LoadedRecords chosen by Select, in list order (0 is the
    // blank-lines entry); empty after Cancel.
    std::vector<int> SelectedRecordNumbers;
    // The records of the chosen entries.
    std::vector<AddressRecord> SelectedRecords() const;
    // Purpose 0: the entry to add; the entry as saved once saved.
    AddressRecord PendingRecord;
    bool PendingSaved() const { return m_pendingSaved; }

    // The loading indicator's count.
    void LoadingCount(int count);
    // Fills the list, making record n current when listed.
    void FillList(int reselect);
    const AddressListModel& listModel() const { return *m_model; }

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void FirstActivation();
    void AskToDefineCategories();
    // False, after saying so, while the category file could not be read.
    bool CategoriesReadable();
    void RenewCategoryTips();
    // The title with the number of entries the list shows.
    void ShowEntryCount();
    void LayOut();
    // The top of the button rows: below the filter rows.
    int BelowFilters() const;
    QSize MinimumSizeForControls() const;
    void SetColumns();
    int WidestItem() const;

    CategoryFilterState Filter() const;
    void StoreFilter(const CategoryFilterState& state);
    // The box, its text and (for categories) the menu check and the stored
    // state; the caller refills the list.
    void SetSearchOn(bool on);
    void SetCategoryFilterOn(bool on);
    // What the list shows: the category filter and the search as set.
    RecordFilter ListFilter() const;

    int CurrentRow() const;
    std::vector<int> HighlightedRows() const;
    void MakeCurrent(int row);
    void ShowEntry();
    void ShowEditState();
    void ShowBarcodeMatch();

    bool BeginEdit();
    void FinishEdit();
    void ShowSavedEntry(int n);
    void CancelEdit();
    void Add();
    void Remove();
    void Select();
    void Export();
    void Import();
    void Categorize();
    void DefineCategories();
    void VerifyZip();
    void Suggest();
    void SetTextSize(int points);

    void BoxEdited(int field);
    void EnterBarcodeBox();
    void FilterEdited();
    void SearchLeft();
    void ShowCategoryHelp(bool show);
    void ShowHelpInfo(QWidget* focused);
    bool ScreenKey(QKeyEvent* key);
    // Refills re-selecting the entry below the current item (above when last).
    void FillListAtNeighbour();
    // A file step was given up on: the program is ending.
    void Abandon();

    const AddressRecord& Loaded(int n) const;
    QString BoxText(int field) const;
    void SetBoxText(int field, const QString& text);

    DatabaseScreenContext& m_context;
    const platform::Services& m_services;
    AddressStore& m_store;
    QWidget* m_mainWindow;
    DatabaseGuard m_guard;
    AddressListModel* m_model;
    CListSearch* m_search;

    int m_current = 0;
    AddressRecord m_snapshot;
    bool m_editing = false;
    bool m_newEntry = false;
    bool m_categoriesTouched = false;
    bool m_searchChanged = false;
    bool m_activated = false;
    bool m_showing = false; // the program is filling the boxes
    bool m_filling = false;
    bool m_pendingSaved = false;
    bool m_abandoned = false;
    int m_widest = 0;
    std::optional<FocusWatch> m_focusWatch;

    QWidget* m_client = nullptr;
    QListView* lstNames = nullptr;
    QPushButton* cmdLoading = nullptr;
    QFrame* fraAddr = nullptr;
    std::array<QLabel*, 5> lblData{};
    std::array<QWidget*, 5> txtData{};
    QPlainTextEdit* txtAddress = nullptr;
    QToolButton* imgSuggest = nullptr;
    QLabel* imgDisabled = nullptr;
    QPushButton* cmdUSPS = nullptr;
    QCheckBox* chkFilter = nullptr;
    QLineEdit* txtFilter = nullptr;
    QCheckBox* chkSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QFrame* fraButtons = nullptr;
    QPushButton *cmdEdit = nullptr, *cmdRemove = nullptr, *cmdAdd = nullptr, *cmdSelect = nullptr,
                *cmdCancel = nullptr;
    QFrame* fraEdit = nullptr;
    QPushButton *cmdFinishedEdit = nullptr, *cmdCancelEdit = nullptr;
    QPlainTextEdit* txtHelpInfo = nullptr;
    QPlainTextEdit* txtCatHelp = nullptr;
    QPushButton *cmdHideUnderList = nullptr, *cmdHideUnderCancel = nullptr;

    QMenu* mnuOptions = nullptr;
    QMenu* mnuTextSize = nullptr;
    QAction *mnuSelect = nullptr, *mnuCancel = nullptr, *mnuAdd = nullptr, *mnuEdit = nullptr,
            *mnuRemove = nullptr, *mnuHighlightAll = nullptr, *mnuExport = nullptr, *mnuImport = nullptr,
            *mnuFilter = nullptr, *mnuCategorize = nullptr, *mnuDefine = nullptr, *mnuRefresh = nullptr;
    std::array<QAction*, 5> mnuSize{};
};
