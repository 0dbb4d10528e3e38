/*
 * Holds the envelope being composed and applies its editing rules. Every setter goes through
 * Update or Changed, so changed() fires right away, or only once when the outermost ChangeGroup
 * ends. Side 1 is tied to the barcode: a new mailing text reruns CompareBarcode, which marks a
 * mismatch between the barcode and the address's ZIP code. Locking a side replaces its text with a
 * count and keeps the picked records instead. Job, Content and Style are snapshots for printing
 * and the preview, and Restore and Remember move the state to and from MainSettings.
 */
#include "envelope/Composer.h"

#include "address/AddressText.h"
#include "address/PostnetCode.h"
#include "app/MainSettings.h"

EnvelopeJob Composer::Job() const {
    EnvelopeJob job;
    job.ReturnText = m_text[0];
    job.MailText = m_text[1];
    job.BarcodeText = m_barcode;
    job.Tagline = m_tagline;
    job.BarcodeMismatch = m_mismatch;
    job.Copies = m_copies.Value();
    job.SizeEntry = m_sizeEntry;
    job.BarcodePos = m_barcodePos;
    job.LogoOn = m_logo.on;
    job.ForceCaps = m_forceCaps;
    job.ReturnList = m_lists[0];
    job.MailList = m_lists[1];
    return job;
}

EnvelopeContent Composer::Content() const {
    EnvelopeContent content;
    content.returnText = m_text[0];
    content.mailText = m_text[1];
    content.barcodeText = m_barcode;
    content.tagline = m_tagline;
    content.returnMultiple = m_locked[0];
    content.mailMultiple = m_locked[1];
    content.barcodeMismatch = m_mismatch;
    content.tracking = TrackingCodeWithSerial(m_imb, 0);
    return content;
}

EnvelopeStyle Composer::Style() const {
    EnvelopeStyle style;
    style.fonts = m_fonts;
    style.forceCaps = m_forceCaps;
    style.barcodePos = m_barcodePos;
    style.barcodeKind = m_kind;
    style.imbHumanReadable = m_imb.humanReadable;
    style.logo = m_logo;
    // The style turns the logo on only when a file is named, while Job passes m_logo.on through
    // unchanged.
    style.logo.on = m_logo.on && !m_logo.file.isEmpty();
    return style;
}

Composer::ChangeGroup::~ChangeGroup() {
    // Each group raises the counter by one. Only the group whose end brings it back to zero emits,
    // and only if some edit inside it set m_pending, so groups that changed nothing emit nothing.
    if (--m_composer.m_groups == 0 && m_composer.m_pending) {
        m_composer.m_pending = false;
        emit m_composer.changed();
    }
}

void Composer::Changed() {
    if (m_groups > 0)
        m_pending = true;
    else
        emit changed();
}

bool Composer::TypeAddress(int side, const QString& text) {
    // A locked side holds the count text set by Lock and is never cut. The return value is true
    // only when LimitAddressText actually shortened the typed text.
    const QString kept = m_locked[size_t(side)] ? text : LimitAddressText(text);
    SetAddressText(side, kept);
    return kept != text;
}

void Composer::SetAddressText(int side, const QString& text) {
    // The old mismatch flag is saved so that a change to the flag alone, caused by CompareBarcode
    // on side 1, still signals even when the text itself is the same.
    const bool mismatch = m_mismatch;
    const bool differs = m_text[size_t(side)] != text;
    m_text[size_t(side)] = text;
    if (side == 1) CompareBarcode();
    if (differs || m_mismatch != mismatch) Changed();
}

void Composer::TypeBarcode(const QString& text) {
    // Typing the same text again returns early only when no mismatch is marked; otherwise the mark
    // is cleared and a change is signalled.
    if (m_barcode == text && !m_mismatch) return;
    m_barcode = text;
    m_mismatch = false;
    Changed();
}

void Composer::SetTagline(const QString& text) { Update(m_tagline, text); }

void Composer::SetSize(int entry, const QString& label) {
    // The group makes the entry and the label one change, so the view never sees one updated
    // without the other.
    ChangeGroup group(*this);
    Update(m_sizeEntry, entry);
    Update(m_sizeLabel, label);
}

void Composer::SetBarcodePos(int position) {
    // Any position outside 1 to 3, for example 0 or 4, is stored as 2.
    Update(m_barcodePos, position >= 1 && position <= 3 ? position : 2);
}

void Composer::SetKind(BarcodeKind kind) { Update(m_kind, kind); }

void Composer::SetImb(const ImbSettings& imb) { Update(m_imb, imb); }

void Composer::SetLogoOn(bool on) { Update(m_logo.on, on); }

void Composer::SetLogo(LogoSettings logo) {
    NormaliseLogoSettings(logo);
    Update(m_logo, logo);
}

// Font numbers start at 1, so font 1 is m_fonts[0].
void Composer::SetFont(int number, const FontSpec& font) { Update(m_fonts[size_t(number - 1)], font); }

void Composer::SetFonts(const FontSet& fonts) { Update(m_fonts, fonts); }

void Composer::SetForceCaps(bool on) { Update(m_forceCaps, on); }

void Composer::SetForceCopies(bool on) { Update(m_forceCopies, on); }

void Composer::SetSuppressWarnings(bool on) { Update(m_suppressWarnings, on); }

bool Composer::ChangeCopies(bool beep, int before) {
    // The counter's operations return a request to beep, not a change flag, so a change is found
    // by comparing the value before and after. The beep request is passed back to the caller as it
    // is.
    if (m_copies.Value() != before) Changed();
    return beep;
}

bool Composer::SetCopies(int value) {
    const int before = m_copies.Value();
    return ChangeCopies(m_copies.Set(value), before);
}

bool Composer::TypeCopiesDigit(int digit) {
    const int before = m_copies.Value();
    return ChangeCopies(m_copies.TypeDigit(digit), before);
}

bool Composer::EditCopies(const QString& text) {
    const int before = m_copies.Value();
    return ChangeCopies(m_copies.Edit(text), before);
}

bool Composer::StepCopies(int delta) {
    const int before = m_copies.Value();
    return ChangeCopies(m_copies.Step(delta), before);
}

void Composer::CompareBarcode() {
    // A locked mailing side never shows a mismatch, because its box holds the count text rather
    // than an address with a ZIP code.
    m_mismatch = !m_locked[1] && !BarcodeMatchesZip(m_barcode, ZipFromAddress(m_text[1]));
}

void Composer::Lock(int side, std::vector<AddressRecord> list) {
    m_locked[size_t(side)] = true;
    m_text[size_t(side)] = LockedBoxText(int(list.size()));
    m_lists[size_t(side)] = std::move(list);
    // Locking the mailing side drops the single barcode and its mismatch mark, since each tagged
    // entry carries its own barcode.
    if (side == 1) {
        m_barcode.clear();
        m_mismatch = false;
    }
    Changed();
}

void Composer::Unlock(int side) {
    const bool mismatch = m_mismatch;
    // A change is reported when the side was locked or still held a list, even if its text was
    // already empty.
    const bool differs = m_locked[size_t(side)] || !m_lists[size_t(side)].empty();
    if (m_locked[size_t(side)]) {
        m_locked[size_t(side)] = false;
        m_text[size_t(side)].clear();
    }
    m_lists[size_t(side)].clear();
    if (side == 1) CompareBarcode();
    if (differs || m_mismatch != mismatch) Changed();
}

void Composer::ShowEntry(int side, const AddressRecord& entry) {
    ChangeGroup group(*this);
    if (side == 1) {
        Update(m_tagline, address::TrimRight(entry.EnvelopeTagline()));
        Update(m_barcode, address::TrimRight(entry.PostnetBarcode()));
    }
    SetAddressText(side, address::TrimRight(entry.FullAddress()));
}

void Composer::PickAddresses(int side, std::vector<AddressRecord> chosen) {
    ChangeGroup group(*this);
    // Any earlier lock or list is cleared first. One entry is then shown and two or more are
    // tagged, for example three entries lock the side with the count text. An empty choice only
    // ends the lock.
    Unlock(side);
    if (chosen.size() == 1)
        ShowEntry(side, chosen.front());
    else if (chosen.size() > 1)
        Lock(side, std::move(chosen));
}

void Composer::Swap() {
    // When exactly one side is locked, the lock moves to the other side; when both or neither are
    // locked, the flags stay. A lock moving onto the mailing side drops the barcode.
    if (m_locked[0] != m_locked[1]) {
        const int from = m_locked[0] ? 0 : 1, to = 1 - from;
        m_locked[size_t(from)] = false;
        m_locked[size_t(to)] = true;
        if (to == 1) m_barcode.clear();
    }
    std::swap(m_lists[0], m_lists[1]);
    std::swap(m_text[0], m_text[1]);
    // The barcode follows the new mailing address; a locked side has none.
    if (!m_locked[1]) m_barcode = ZipFromAddress(m_text[1]);
    m_mismatch = false;
    Changed();
}

QString Composer::BarcodeLeftOff() const {
    // Nothing is reported for a locked mailing side, for the None kind, or for position 3.
    if (m_locked[1] || m_kind == BarcodeKind::None || (m_barcodePos != 1 && m_barcodePos != 2)) return {};
    const QString zip = ZipFromAddress(m_text[1]);
    if (zip.isEmpty() || BarcodePrints(m_barcode, zip)) return {};
    return zip;
}

QString Composer::FillUnreachedBarcode() {
    // An empty box is one the user never reached: it takes the address's
    // barcode, as it does when the focus enters it.
    if (m_barcode.trimmed().isEmpty() && !BarcodeLeftOff().isEmpty()) FillBarcodeFromAddress();
    return BarcodeLeftOff();
}

void Composer::ClearTexts() {
    ChangeGroup group(*this);
    Unlock(0);
    Unlock(1);
    // Unlock empties only the boxes of locked sides, so unlocked texts are emptied here.
    for (QString& text : m_text) Update(text, QString());
    Update(m_tagline, QString());
    Update(m_barcode, QString());
    Update(m_mismatch, false);
}

void Composer::Erase() {
    ChangeGroup group(*this);
    ClearTexts();
    // The beep request returned by SetCopies is ignored.
    SetCopies(1);
}

void Composer::FillBarcodeFromAddress() {
    ChangeGroup group(*this);
    Update(m_barcode, BarcodeOnEntering(m_barcode, m_text[1]));
    Update(m_mismatch, false);
}

void Composer::VerifyAddresses(int side, const AddressVerifier& verify) {
    ChangeGroup group(*this);
    // An unlocked side checks the text in its box with an empty display name, and on the mailing
    // side the barcode is rebuilt from the checked result.
    if (!m_locked[size_t(side)]) {
        const VerifiedAddress checked = verify(m_text[size_t(side)], {});
        SetAddressText(side, checked.address);
        if (side == 1) {
            Update(m_barcode, BarcodeOfChecked(checked));
            Update(m_mismatch, false);
        }
        return;
    }
    // A locked side's records are rewritten in place and its count text is left unchanged. Changed
    // is called even when no record actually changed.
    for (AddressRecord& r : m_lists[size_t(side)]) {
        const VerifiedAddress checked = verify(r.FullAddress(), r.DisplayName());
        r.SetField(RecordField::FullAddress, checked.address);
        if (side == 1) r.SetField(RecordField::PostnetBarcode, BarcodeOfChecked(checked));
    }
    Changed();
}

void Composer::Restore(const MainSettings& s) {
    // Everything is restored inside one group, so the view sees one changed(). The mailing text is
    // set before TypeBarcode on purpose: SetAddressText compares against the old barcode, and
    // TypeBarcode then clears any mismatch mark, so a restored envelope starts unmarked.
    ChangeGroup group(*this);
    SetAddressText(0, s.RetAddr);
    SetAddressText(1, s.MailAddr);
    TypeBarcode(s.PostNet);
    SetTagline(s.EnvTagline);
    SetBarcodePos(s.BarCodePos);
    SetKind(BarcodeKindOf(s.BarCodeKind));
    SetImb(ImbSettingsOf(s));
    SetForceCaps(s.ForceCaps);
    SetForceCopies(s.ForceCopies);
    SetSuppressWarnings(s.NoPtrWarnings);
    SetLogo(LogoSettingsOf(s));
    SetFonts(s.Fonts);
}

// Emits nothing. The copies count is not stored, and the size is stored only as its label.
void Composer::Remember(MainSettings& s) const {
    s.RetAddr = m_text[0];
    s.MailAddr = m_text[1];
    s.PostNet = m_barcode;
    s.EnvTagline = m_tagline;
    s.BarCodePos = m_barcodePos;
    s.BarCodeKind = int(m_kind);
    StoreImbSettings(m_imb, s);
    s.ForceCaps = m_forceCaps;
    s.ForceCopies = m_forceCopies;
    s.NoPtrWarnings = m_suppressWarnings;
    s.EnvSize = m_sizeLabel;
    StoreLogoSettings(m_logo, s);
    s.Fonts = m_fonts;
}
