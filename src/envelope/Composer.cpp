#include "envelope/Composer.h"

#include "address/AddressText.h"
#include "address/PostnetCode.h"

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
    job.LogoOn = m_logoOn;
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
    return content;
}

bool Composer::TypeAddress(int side, const QString& text) {
    const QString kept = m_locked[size_t(side)] ? text : LimitAddressText(text);
    SetAddressText(side, kept);
    return kept != text;
}

void Composer::SetAddressText(int side, const QString& text) {
    m_text[size_t(side)] = text;
    if (side == 1) CompareBarcode();
}

void Composer::TypeBarcode(const QString& text) {
    m_barcode = text;
    m_mismatch = false;
}

void Composer::SetBarcodePos(int position) { m_barcodePos = position >= 1 && position <= 3 ? position : 2; }

void Composer::CompareBarcode() { m_mismatch = !m_locked[1] && ZipFromAddress(m_text[1]) != m_barcode; }

void Composer::Lock(int side, std::vector<AddressRecord> list) {
    m_locked[size_t(side)] = true;
    m_text[size_t(side)] = LockedBoxText(int(list.size()));
    m_lists[size_t(side)] = std::move(list);
    if (side == 1) {
        m_barcode.clear();
        m_mismatch = false;
    }
}

void Composer::Unlock(int side) {
    if (m_locked[size_t(side)]) {
        m_locked[size_t(side)] = false;
        m_text[size_t(side)].clear();
    }
    m_lists[size_t(side)].clear();
    if (side == 1) CompareBarcode();
}

void Composer::ShowEntry(int side, const AddressRecord& entry) {
    if (side == 1) {
        m_tagline = address::TrimRight(entry.EnvelopeTagline());
        m_barcode = address::TrimRight(entry.PostnetBarcode());
    }
    SetAddressText(side, address::TrimRight(entry.FullAddress()));
}

void Composer::PickAddresses(int side, std::vector<AddressRecord> chosen) {
    Unlock(side);
    if (chosen.size() == 1)
        ShowEntry(side, chosen.front());
    else if (chosen.size() > 1)
        Lock(side, std::move(chosen));
}

void Composer::Swap() {
    if (m_locked[0] != m_locked[1]) {
        const int from = m_locked[0] ? 0 : 1, to = 1 - from;
        m_locked[size_t(from)] = false;
        m_locked[size_t(to)] = true;
        if (to == 1) m_barcode.clear();
    }
    std::swap(m_lists[0], m_lists[1]);
    std::swap(m_text[0], m_text[1]);
    CompareBarcode();
}

void Composer::ClearTexts() {
    Unlock(0);
    Unlock(1);
    m_text = {};
    m_tagline.clear();
    m_barcode.clear();
    m_mismatch = false;
}

void Composer::Erase() {
    ClearTexts();
    m_copies.Set(1);
}

void Composer::FillBarcodeFromAddress() {
    m_barcode = ZipFromAddress(m_text[1]);
    m_mismatch = false;
}

void Composer::VerifyAddresses(int side, const AddressVerifier& verify) {
    if (!m_locked[size_t(side)]) {
        SetAddressText(side, verify(m_text[size_t(side)], {}));
        if (side == 1) FillBarcodeFromAddress();
        return;
    }
    for (AddressRecord& r : m_lists[size_t(side)]) {
        const QString checked = verify(r.FullAddress(), r.DisplayName());
        r.SetField(RecordField::FullAddress, checked);
        if (side == 1) r.SetField(RecordField::PostnetBarcode, ZipFromAddress(checked));
    }
}
