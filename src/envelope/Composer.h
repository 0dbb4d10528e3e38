#pragma once
// The envelope being composed and the composer's rules: the two sides with
// their tagged lists while several addresses are picked, the barcode and its
// mismatch marking, the tagline, copies, the chosen size, the logo, the
// fonts and the print options. The main window shows this state and follows
// changed(); the preview, the print job and favourites read it.
#include "address/AddressRecord.h"
#include "address/PostnetCode.h"
#include "app/FontSpec.h"
#include "envelope/ComposerText.h"
#include "envelope/EnvelopeLayout.h"
#include "envelope/ImbSettings.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <vector>

// The envelope as composed: what the print job reads.
struct EnvelopeJob {
    QString ReturnText; // lines separated by CR LF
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

// Checks one address: (address, display name) -> the checked address and its
// delivery point.
using AddressVerifier = std::function<VerifiedAddress(const QString& address, const QString& displayName)>;

struct MainSettings;

class Composer : public QObject {
    Q_OBJECT
public:
    explicit Composer(QObject* parent = nullptr) : QObject(parent) {}

    // Side 0 is the return address, side 1 the mailing address.
    const QString& AddressText(int side) const { return m_text[size_t(side)]; }
    bool IsLocked(int side) const { return m_locked[size_t(side)]; }
    const std::vector<AddressRecord>& TaggedList(int side) const { return m_lists[size_t(side)]; }
    const QString& Barcode() const { return m_barcode; }
    const QString& Tagline() const { return m_tagline; }
    bool BarcodeMismatch() const { return m_mismatch; }
    // The mailing address's ZIP code when the envelope would print without
    // its barcode: the barcode box holds another code, or nothing. Empty when
    // the barcode prints, or none is wanted.
    QString BarcodeLeftOff() const;
    // Before printing: an empty barcode box takes the address's barcode;
    // then what BarcodeLeftOff gives.
    QString FillUnreachedBarcode();
    int SizeEntry() const { return m_sizeEntry; }
    // The selected size as the size list shows it ("COM-10 on HP"), empty for none.
    const QString& SizeLabel() const { return m_sizeLabel; }
    int BarcodePos() const { return m_barcodePos; }
    BarcodeKind Kind() const { return m_kind; }
    const ImbSettings& Imb() const { return m_imb; }
    bool LogoOn() const { return m_logo.on; }
    const LogoSettings& Logo() const { return m_logo; }
    const FontSet& Fonts() const { return m_fonts; }
    bool ForceCaps() const { return m_forceCaps; }
    const CopiesCounter& Copies() const { return m_copies; }
    // "Force Program to Make Each Copy" rather than "Printer Makes Copies".
    bool ForceCopies() const { return m_forceCopies; }
    // "Suppress Printer Warnings".
    bool SuppressWarnings() const { return m_suppressWarnings; }

    EnvelopeJob Job() const;
    // What the preview draws; an Intelligent Mail barcode shows the fixed
    // serial number, or zeros where the counter gives each envelope its own.
    EnvelopeContent Content() const;
    // What the preview and the printer draw with.
    EnvelopeStyle Style() const;

    // Typed by the user: an unlocked side keeps what fits the box; true when
    // the text had to be cut.
    bool TypeAddress(int side, const QString& text);
    // Filled by the program, as it is.
    void SetAddressText(int side, const QString& text);
    // Typed into the barcode box: the marking waits for the next comparison.
    void TypeBarcode(const QString& text);
    void SetTagline(const QString& text);
    void SetSize(int entry, const QString& label);
    // 1 above, 2 below, 3 none; anything else is below.
    void SetBarcodePos(int position);
    void SetKind(BarcodeKind kind);
    void SetImb(const ImbSettings& imb);
    void SetLogoOn(bool on);
    // Kept normalised (NormaliseLogoSettings).
    void SetLogo(LogoSettings logo);
    // Font 1 return address, 2 mailing address, 3 tagline.
    void SetFont(int number, const FontSpec& font);
    void SetFonts(const FontSet& fonts);
    void SetForceCaps(bool on);
    void SetForceCopies(bool on);
    void SetSuppressWarnings(bool on);

    // The copies box's rules (CopiesCounter); true asks for a beep.
    bool SetCopies(int value);
    bool TypeCopiesDigit(int digit);
    bool EditCopies(const QString& text);
    bool StepCopies(int delta);
    void StartNewCopiesEntry() { m_copies.StartNewEntry(); }

    // Several addresses on one side: the box shows their count, and the
    // mailing side's barcode is left to each entry.
    void Lock(int side, std::vector<AddressRecord> list);
    // Leaves the multiple-address state of a side (its box is emptied).
    void Unlock(int side);
    // One entry's address (and, on the mailing side, its tagline and barcode).
    void ShowEntry(int side, const AddressRecord& entry);
    // The entries picked for a side: one is shown, several are tagged.
    void PickAddresses(int side, std::vector<AddressRecord> chosen);
    // Swaps the sides; a tagged list moves with its side, and the barcode
    // follows the new mailing address.
    void Swap();
    // Empties both sides, the tagline and the barcode.
    void ClearTexts();
    // ClearTexts, and one copy.
    void Erase();
    // The barcode from the mailing address's ZIP code.
    void FillBarcodeFromAddress();
    // Checks the side's address, or each tagged entry's; the mailing side's
    // barcodes follow the checked ZIP codes, with the delivery point when
    // USPS gave one.
    void VerifyAddresses(int side, const AddressVerifier& verify);

    // The envelope as the settings remember it between runs: restored at
    // start, remembered at exit. The size is only named there; the size list
    // decides which entry that label is.
    void Restore(const MainSettings& settings);
    void Remember(MainSettings& settings) const;

    // Edits made while one is alive reach the view as one change.
    class ChangeGroup {
    public:
        explicit ChangeGroup(Composer& composer) : m_composer(composer) { ++m_composer.m_groups; }
        ~ChangeGroup();
        ChangeGroup(const ChangeGroup&) = delete;
        ChangeGroup& operator=(const ChangeGroup&) = delete;

    private:
        Composer& m_composer;
    };

signals:
    // Once per edit that changed the envelope (once per ChangeGroup).
    void changed();

private:
    void CompareBarcode();
    // Emits changed() now, or when the outermost ChangeGroup ends.
    void Changed();
    // Sets a value and reports a change when it differs.
    template <class T> void Update(T& value, const T& next) {
        if (value == next) return;
        value = next;
        Changed();
    }
    bool ChangeCopies(bool beep, int before);

    std::array<QString, 2> m_text;
    std::array<bool, 2> m_locked{};
    std::array<std::vector<AddressRecord>, 2> m_lists;
    QString m_barcode;
    QString m_tagline;
    bool m_mismatch = false;
    CopiesCounter m_copies;
    int m_sizeEntry = 0;
    QString m_sizeLabel;
    int m_barcodePos = 2;
    BarcodeKind m_kind = BarcodeKind::Postnet;
    ImbSettings m_imb;
    LogoSettings m_logo;
    FontSet m_fonts = DefaultFonts();
    bool m_forceCaps = false;
    bool m_forceCopies = false;
    bool m_suppressWarnings = false;
    int m_groups = 0;
    bool m_pending = false;
};
