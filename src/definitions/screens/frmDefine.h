#pragma once
// "Define Envelopes": the office's envelope sizes, each bound to a printer,
// its paper, source and orientation, with the envelope's size and the
// address positions. Only one workstation at a time may have it open.
#include "app/HelpTopics.h"
#include "definitions/DefinitionRules.h"
#include "definitions/DefinitionSample.h"
#include "definitions/Envelopes.h"
#include "platform/Printers.h"

#include <QDialog>

#include <functional>
#include <map>
#include <optional>

class DataFiles;
class NumberBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
struct Services;
}

class DefinitionPreview;

class frmDefine : public QDialog {
    Q_OBJECT
public:
    frmDefine(const platform::Services& services, const DataFiles& files, EnvelopeDefinitions& definitions,
              QWidget* parent = nullptr);
    ~frmDefine() override;

    // In: the main window's size entry; out: the label of the definition
    // selected at OK, empty after Cancel.
    QString ActiveDefName;
    // Runs once the screen has loaded (the main window hides its notice).
    std::function<void()> loaded;

    // Takes the lock and fills the screen; false (after saying so) when
    // another editor holds it, and the screen must not be shown.
    bool Open();

public slots:
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillPrinters();
    void FillDefinitions();
    void UpdateListButtons();
    void SelectLabel(const QString& label);
    void DefinitionSelected();
    void LoadDefinition(int entry);
    void ShowLocked(const EnvelopeDefinition& d);
    void ShowEditable(bool editable);
    void PrinterChosen();
    void RebuildSizeList();
    void RebuildSourceList();
    void SizeChosen();
    void OrientationChosen();
    void ApplyEnvelopeAuto();
    void ApplyReturnAuto();
    void ApplyMailAuto();
    void AutoChecked(QCheckBox* box);
    void StoreControls();
    void LeaveSizeBox(QLineEdit* box, bool height);
    void DrawPreview();
    void Add();
    void Rename();
    void Delete();
    void AutoCreate();
    void Override();
    void EditPrefs();
    void RemovePrefs();
    void PrintTest();
    void Finish(bool saved);

    bool RealPrinterChosen() const;
    QString ChosenQueue() const;
    const platform::PrintQueueDetails& QueueDetails(const QString& queue);
    // The real queue's paper the size list names (its default when none is
    // chosen) and whether it is fed landscape; none for the fixed printer
    // choices or a paper the queue does not have.
    struct QueuePaper {
        platform::PaperSize paper;
        bool landscape = false;
    };
    std::optional<QueuePaper> ChosenPaper();
    // The paper as fed, in inches; 0 x 0 without a printer or paper.
    QSizeF PaperInches();
    // The unprintable edges of the chosen paper, as the page lies; none for
    // the fixed printer choices.
    QMarginsF PaperMargins();
    int SelectedNumber(const QComboBox* box) const;
    bool SelectNumber(QComboBox* box, int number);
    double Number(QLineEdit* box) const;
    void SetNumber(QLineEdit* box, double value);
    DefinitionSample Sample();
    EnvelopeDefinition DefinitionOnScreen();
    QListWidgetItem* ShownItem() const;
    bool Ask(const QString& text, const QString& title, int defaultButton = 1);

    const platform::Services& m_services;
    const DataFiles& m_files;
    EnvelopeDefinitions& m_defs;
    DefinitionsLock m_lock;
    platform::PrintQueueList m_queues;
    std::map<QString, platform::PrintQueueDetails> m_details;
    int m_current = 0; // the entry the controls hold; 0 = none
    bool m_loading = false;
    bool m_noAutoFill = false;
    bool m_noPreview = false;
    bool m_finished = false;

    QListWidget* lstDefs;
    QPushButton* cmdList[3];
    QMenu* mnuEdit;
    QAction* mnuEditEntries[3];
    QPushButton* cmdAutoCreate;
    QWidget* fraNoDefs;
    QGroupBox* fraDetails;
    QComboBox* cboPrinters;
    QPushButton* cmdPrefs;
    QPushButton* cmdRemovePrefs;
    QLabel* lblSize;
    QComboBox* cboSize;
    QLabel* lblSource;
    QComboBox* cboSource;
    QRadioButton* optPortrait;
    QRadioButton* optLandscape;
    QLabel* picOrientation;
    QCheckBox* chkEnv;
    QCheckBox* chkRet;
    QCheckBox* chkMail;
    QLineEdit* txtHeight;
    QLineEdit* txtWidth;
    QLineEdit* txtHorzAdj;
    QLineEdit* txtVertAdj;
    QLineEdit* txtRetX;
    QLineEdit* txtRetY;
    QLineEdit* txtMailX;
    QLineEdit* txtMailY;
    std::map<QLineEdit*, NumberBox*> m_numbers;
    QGroupBox* fraLocked;
    QLabel* lblLockPrinter;
    QLabel* lblLockSize;
    QLabel* lblLockSource;
    QLabel* lblLockOrientation;
    QLineEdit* txtLock[8];
    QCheckBox* chkLock[3];
    QPushButton* cmdLockRemovePrefs;
    QWidget* fraOverride;
    QPushButton* cmdOverride;
    DefinitionPreview* picSample;
    QPushButton* cmdTest;
};

// The Define button's screen for the main window: gives the label to select
// afterwards (empty after Cancel or when the screen could not open).
QString DefineEnvelopes(const platform::Services& services, const DataFiles& files,
                        EnvelopeDefinitions& definitions, const QString& label, std::function<void()> loaded,
                        QWidget* parent);

// The message when the definitions file cannot be opened for writing (as
// opposed to another user holding the editor).
QString CannotWriteDefinitionsText(const QString& path, const QString& reason);

inline constexpr int kDefineHelpTopic = help::kDefineEnvelopes;
