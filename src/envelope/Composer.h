#pragma once
// The envelope being composed and the composer's rules: the two sides with
// their tagged lists while several addresses are picked, the barcode and its
// mismatch marking, the tagline, copies and the chosen size. The main window
// shows this state; the preview, the print job and favourites read it.
#include "address/AddressRecord.h"
#include "envelope/ComposerText.h"
#include "envelope/EnvelopeLayout.h"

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

// Checks one address: (address, display name) -> the checked address.
using AddressVerifier = std::function<QString(const QString& address, const QString& displayName)>;

class Composer {
public:
    // Side 0 is the return address, side 1 the mailing address.
    const QString& AddressText(int side) const { return m_text[size_t(side)]; }
    bool IsLocked(int side) const { return m_locked[size_t(side)]; }
    const std::vector<AddressRecord>& TaggedList(int side) const { return m_lists[size_t(side)]; }
    const QString& Barcode() const { return m_barcode; }
    const QString& Tagline() const { return m_tagline; }
    bool BarcodeMismatch() const { return m_mismatch; }
    int SizeEntry() const { return m_sizeEntry; }
    int BarcodePos() const { return m_barcodePos; }
    bool LogoOn() const { return m_logoOn; }
    bool ForceCaps() const { return m_forceCaps; }
    CopiesCounter& Copies() { return m_copies; }
    const CopiesCounter& Copies() const { return m_copies; }

    EnvelopeJob Job() const;
    // What the preview draws.
    EnvelopeContent Content() const;

    // Typed by the user: an unlocked side keeps what fits the box; true when
    // the text had to be cut.
    bool TypeAddress(int side, const QString& text);
    // Filled by the program, as it is.
    void SetAddressText(int side, const QString& text);
    // Typed into the barcode box: the marking waits for the next comparison.
    void TypeBarcode(const QString& text);
    void SetTagline(const QString& text) { m_tagline = text; }
    void SetSizeEntry(int entry) { m_sizeEntry = entry; }
    // 1 above, 2 below, 3 none; anything else is below.
    void SetBarcodePos(int position);
    void SetLogoOn(bool on) { m_logoOn = on; }
    void SetForceCaps(bool on) { m_forceCaps = on; }

    // Several addresses on one side: the box shows their count, and the
    // mailing side's barcode is left to each entry.
    void Lock(int side, std::vector<AddressRecord> list);
    // Leaves the multiple-address state of a side (its box is emptied).
    void Unlock(int side);
    // One entry's address (and, on the mailing side, its tagline and barcode).
    void ShowEntry(int side, const AddressRecord& entry);
    // The entries picked for a side: one is shown, several are tagged.
    void PickAddresses(int side, std::vector<AddressRecord> chosen);
    // Swaps the sides; a tagged list moves with its side.
    void Swap();
    // Empties both sides, the tagline and the barcode.
    void ClearTexts();
    // ClearTexts, and one copy.
    void Erase();
    // The barcode from the mailing address's ZIP code.
    void FillBarcodeFromAddress();
    // Checks the side's address, or each tagged entry's; the mailing side's
    // barcodes follow the checked ZIP codes.
    void VerifyAddresses(int side, const AddressVerifier& verify);

private:
    void CompareBarcode();

    std::array<QString, 2> m_text;
    std::array<bool, 2> m_locked{};
    std::array<std::vector<AddressRecord>, 2> m_lists;
    QString m_barcode;
    QString m_tagline;
    bool m_mismatch = false;
    CopiesCounter m_copies;
    int m_sizeEntry = 0;
    int m_barcodePos = 2;
    bool m_logoOn = false;
    bool m_forceCaps = false;
};
