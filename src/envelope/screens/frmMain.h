#pragma once
// The main window: shows the envelope being composed (Composer) and follows
// its changes; the commands and menus. It reads the remembered settings into
// the program's MainSettings when it loads and writes them when it closes.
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
    // The screens of other components, one seam each, made for this window
    // (their screens open over it).
    using SeamMaker = std::function<ComposerSeams(frmMain& window)>;

    // `settings` is the program's: the window fills it when it loads, keeps
    // its own parts in it while it runs and writes it when it closes.
    frmMain(const platform::Services& services, DataFiles& files, AddressStore& store, MainSettings& settings,
            const SeamMaker& makeSeams, QWidget* parent = nullptr);

    // The load step: reads the settings and the definitions, fills the size
    // list, sizes and shows the window, then runs the due update check and
    // the About screen when asked for on the command line.
    void Load(bool showAbout);

    // The screens of other components, from the seam maker.
    ComposerSeams seams;
    // The Drake buttons and their keys follow NoDrake (after a screen changed it).
    void ShowDrakeButtons();
    // The file locations screen, and what its changes mean for this window:
    // the Drake buttons, and the sizes when the definitions file changed.
    void SetupFileLocations();

    const EnvelopeDefinitions& definitions() const { return m_definitions; }
    int SizeEntry() const { return m_composer.SizeEntry(); }
    EnvelopeJob Job() const { return m_composer.Job(); }
    bool IsLocked(int side) const { return m_composer.IsLocked(side); }
    const Composer& composer() const { return m_composer; }

    // Refills the size list (see ChooseSize), then selects the size.
    void FillSizeList(const QString& preferredLabel = {});
    void SizeSelected();
    void Refresh();
    void ShowAbout();
    void CompactAddressDatabase();
    void RedrawPreview(bool rebuildLogo = false);
    // Sizes the preview for the selected envelope and the window's room.
    void SizePreview();
    void ChangeStampImage();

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
    void RebuildFavouritesMenu();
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
    void SizeWindow();
    // The window's state and normal size, in twips, into the settings.
    void RememberWindow();
    // The smallest window in which every control keeps its full caption.
    QSize MinimumWindowSize() const;
    void ReloadDefinitions();
    void AddressEdited(int side);
    // Puts the composer's state into the controls that differ from it, and
    // redraws the preview: the one reaction to Composer::changed.
    void ShowComposer();
    void ShowLockState(int side);
    void ShowMismatch();
    // Asks before an envelope would print without its barcode; false for Cancel.
    bool ConfirmBarcode();
    void ShowBarcodePos();
    // Before the mailing side takes several addresses: whether a typed
    // tagline overrides the entries' own.
    void AskTaglineOverride();
    void LoadStamp();
    bool CopiesKey(int key, const QString& text);
    void ChooseFont(int number);
    void FocusBox(int side);

    const platform::Services& m_services;
    DataFiles& m_files;
    AddressStore& m_store;
    MainSettings& m_settings;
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
    std::array<QAction*, 3> mnuBarKind{}; // by BarcodeKind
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
