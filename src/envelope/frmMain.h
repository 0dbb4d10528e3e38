#pragma once
// The main window: the envelope being composed, its commands and menus. It
// reads every remembered setting when it loads and writes them when it closes.
#include "app/MainSettings.h"
#include "database/AddressRecord.h"
#include "definitions/Envelopes.h"
#include "envelope/ComposerSeams.h"
#include "envelope/ComposerText.h"
#include "envelope/EnvelopeLayout.h"
#include "envelope/LogoPicture.h"
#include "envelope/SizeList.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class EnvelopePreview;

// The envelope as composed: what the preview and the print job read.
struct EnvelopeJob {
    QString ReturnText;
    QString MailText;
    QString BarcodeText;
    QString Tagline;
    int Copies = 1;
    int SizeEntry = 0;
    int BarcodePos = 2;
    bool LogoOn = false;
    bool ForceCaps = false;
    std::vector<AddressRecord> ReturnList; // tagged addresses while the side is locked
    std::vector<AddressRecord> MailList;
    bool BarcodeMismatch = false;
};

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    // The load step: reads the settings and the definitions, fills the size
    // list, sizes and shows the window, then runs the due update check and
    // the About screen when asked for on the command line.
    void Load(bool showAbout);

    // The screens of other components, reached through one seam each.
    ComposerSeams seams;

    const MainSettings& settings() const { return m_settings; }
    MainSettings& settings() { return m_settings; }
    const EnvelopeDefinitions& definitions() const { return m_definitions; }
    int SizeEntry() const { return m_sizeEntry; }
    EnvelopeJob Job() const;
    bool IsLocked(int side) const { return m_locked[size_t(side)]; }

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
    void TagMulti(int side, bool multi);
    void PickAddresses(int side, bool fromDrake);
    void SaveAddress(int side);
    void VerifyAddresses(int side);
    void QuickGrab(int side);
    void Swap();
    void Erase();
    void Define(bool printerSetup = false);
    void Print();

    // The large centred notice shown while a command takes a while; the
    // window is disabled and the pointer is an hourglass meanwhile.
    void ShowNotice(const QString& text);
    void HideNotice();

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildShortcuts();
    void AttachTextBoxes();
    void ApplySettings();
    void CollectSettings();
    void SizeWindow();
    void ReloadDefinitions();
    void AddressEdited(int side);
    // Compares the barcode with the mailing address's ZIP, then shows the result.
    void UpdateMismatch();
    void ShowMismatch();
    void FillBarcodeFromAddress();
    void SetAddressText(int side, const QString& text);
    // An entry's address (and, on the mailing side, its tagline and barcode), filled by the program.
    void ShowEntry(int side, const AddressRecord& entry);
    void SetCopies(int value);
    void LoadStamp();
    bool CopiesKey(int key, const QString& text);
    void StepSize(int delta);
    void ChooseFont(int number);
    void FocusBox(int side);
    int Twips(double twips, Qt::Orientation orientation) const;

    MainSettings m_settings;
    EnvelopeDefinitions m_definitions;
    std::vector<SizeListItem> m_sizeItems;
    int m_sizeEntry = 0;
    bool m_loading = false;
    std::array<bool, 2> m_locked{};
    std::array<std::vector<AddressRecord>, 2> m_lists;
    bool m_mismatch = false;
    CopiesCounter m_copies;
    LogoCache m_logo;
    QImage m_stamp;
    int m_windowState = 0;
    QSize m_normalSize;

    // controls, indexed by side (0 return, 1 mailing) or number
    std::array<QPlainTextEdit*, 2> txtAddr{};
    std::array<QPushButton*, 2> cmdSelAddr{}, cmdDrake{}, cmdDrakeZap{}, cmdUSPS{}, cmdSave{};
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
    std::array<QAction*, 4> mnuAutoUpdate{};
};
