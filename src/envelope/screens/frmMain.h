#pragma once
// The main window: the envelope being composed, its commands and menus. It
// reads every remembered setting when it loads and writes them when it closes.
#include "address/AddressRecord.h"
#include "app/MainSettings.h"
#include "definitions/Envelopes.h"
#include "envelope/Composer.h"
#include "envelope/ComposerSeams.h"
#include "envelope/EnvelopeLayout.h"
#include "envelope/Favourites.h"
#include "envelope/LogoPicture.h"
#include "envelope/SizeList.h"
#include "printing/PrintJob.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QShortcut;
class QToolButton;
class EnvelopePreview;

class AddressStore;
class DataFiles;

namespace platform {
struct Services;
}

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(const platform::Services& services, DataFiles& files, AddressStore& store,
            QWidget* parent = nullptr);

    // The load step: reads the settings and the definitions, fills the size
    // list, sizes and shows the window, then runs the due update check and
    // the About screen when asked for on the command line.
    void Load(bool showAbout);

    // The screens of other components, reached through one seam each.
    ComposerSeams seams;
    // The Drake buttons and their keys follow NoDrake (after a screen changed it).
    void ShowDrakeButtons();
    // The file locations screen, and what its changes mean for this window:
    // the Drake buttons, and the sizes when the definitions file changed.
    void SetupFileLocations();

    const MainSettings& settings() const { return m_settings; }
    MainSettings& settings() { return m_settings; }
    const EnvelopeDefinitions& definitions() const { return m_definitions; }
    int SizeEntry() const { return m_composer.SizeEntry(); }
    EnvelopeJob Job() const { return m_composer.Job(); }
    bool IsLocked(int side) const { return m_composer.IsLocked(side); }
    const Composer& composer() const { return m_composer; }

    // Refills the size list (see ChooseSize), then selects the size.
    void FillSizeList(const QString& preferredLabel = {});
    void SizeSelected();
    void Refresh();
    void SetBarcodePos(int position);
    void ShowAbout();
    void CompactAddressDatabase();
    void RedrawPreview(bool rebuildLogo = false);
    // Sizes the preview for the selected envelope and the window's room.
    void SizePreview();
    void ChangeStampImage();

    // What the preview and the printer draw with.
    EnvelopeStyle CurrentStyle() const;
    EnvelopeContent PreviewContent() const;
    // The prepared logo when the logo is on, else null.
    const QImage* PreparedLogo(bool forceRebuild = false);

    // Side 0 return, 1 mailing.
    void PickAddresses(int side, bool fromDrake);
    void SaveAddress(int side);
    void VerifyAddresses(int side);
    void QuickGrab(int side);
    void Swap();
    void Erase();
    void Define(bool printerSetup = false);
    void RecallFavourite(int position);
    void AddToFavourites();
    void EditFavourites();
    const Favourites& favourites() const { return m_favourites; }
    void Print();
    void PrintToPdf();
    void FilterSizes();

    // The large centred notice shown while a command takes a while; the
    // window is disabled and the pointer is an hourglass meanwhile.
    void ShowNotice(const QString& text);
    // A command whose screen is not built yet says so; true when it is built.
    bool Available(bool built, const QString& what);
    void RebuildFavouritesMenu();
    // The envelope as a favourite that restores everything.
    Favourite CurrentFavourite() const;
    void HideNotice();

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The envelope as the print commands send it.
    PrintRequest CurrentPrintRequest();
    void BuildControls();
    void BuildMenus();
    void BuildShortcuts();
    bool IsWindowKey(const QKeyEvent& key) const;
    void AttachTextBoxes();
    void ApplySettings();
    void CollectSettings();
    void SizeWindow();
    // The smallest window in which every control keeps its full caption.
    QSize MinimumWindowSize() const;
    void ReloadDefinitions();
    void AddressEdited(int side);
    // Puts the composer's state into the controls that differ from it.
    void ShowComposer();
    void ShowLockState(int side);
    void ShowMismatch();
    // Before the mailing side takes several addresses: whether a typed
    // tagline overrides the entries' own.
    void AskTaglineOverride();
    // Leaves the multiple-address state of a side.
    void UnlockSide(int side);
    void SetCopies(int value);
    void LoadStamp();
    bool CopiesKey(int key, const QString& text);
    void ChooseFont(int number);
    void FocusBox(int side);

    const platform::Services& m_services;
    DataFiles& m_files;
    AddressStore& m_store;
    MainSettings m_settings;
    EnvelopeDefinitions m_definitions;
    std::vector<SizeListItem> m_sizeItems;
    Composer m_composer;
    bool m_loading = false; // the program fills an address box (no Save button)
    bool m_showing = false; // the controls are being set from the composer
    LogoCache m_logo;
    Favourites m_favourites;
    QImage m_stamp;
    int m_windowState = 0;
    QSize m_normalSize;

    // controls, indexed by side (0 return, 1 mailing) or number
    std::array<QPlainTextEdit*, 2> txtAddr{};
    std::array<QPushButton*, 2> cmdSelAddr{}, cmdDrake{}, cmdDrakeZap{}, cmdUSPS{}, cmdSave{};
    std::array<QShortcut*, 2> m_grabKeys{};
    std::array<QPushButton*, 3> cmdFont{};
    QCheckBox* chkLogo = nullptr;
    QPushButton* cmdLogo = nullptr;
    QPushButton* cmdSwap = nullptr;
    QLabel* lblBarcode = nullptr;
    QLineEdit* txtBarcode = nullptr;
    QToolButton* cmdBarPos = nullptr;
    QLineEdit* txtTagline = nullptr;
    QComboBox* cboSize = nullptr;
    QPushButton* cmdDefine = nullptr;
    QLineEdit* txtCopies = nullptr;
    QPushButton* cmdPrint = nullptr;
    EnvelopePreview* picPreview = nullptr;
    QPushButton* cmdNoEnvelopes = nullptr;
    QPushButton* cmdNotice = nullptr;
    QMenu* mnuPreview = nullptr;
    QWidget* m_column = nullptr; // the right-hand column beside the preview
    QMenu* mnuPrintPopup = nullptr;

    // menu entries
    QAction* mnuForceCaps = nullptr;
    QAction* mnuLogoOnOff = nullptr;
    std::array<QAction*, 3> mnuBarPos{};
    QMenu* mnuBarcodePos = nullptr;
    QMenu* mnuCopyMethod = nullptr;
    QAction* mnuAutoErase = nullptr;
    QAction* mnuCopyPrinter = nullptr;
    QAction* mnuCopyForce = nullptr;
    QAction* mnuSuppressWarnings = nullptr;
    QAction* mnuSuppressPopup = nullptr;
    QAction* mnuFilter = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuPrintPdf = nullptr;
    QAction* mnuFavEdit = nullptr;
    std::array<QAction*, 10> mnuFav{};
    std::array<QAction*, 4> mnuAutoUpdate{};
};
