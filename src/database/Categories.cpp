/*
 * Keeps the 26 category descriptions of a CategoryTable in step with a CR LF text file in the ANSI
 * code page, and with the legend and defined-letter set built from them. Any edit made through
 * Descriptions must be followed by RebuildLegend, which LoadCategories calls itself.
 * CategoryMatches decides whether an entry's category text passes a filter. CategorizeEntries
 * rewrites the category field of chosen records through ChangedCategories and the store's checked
 * write.
 */
#include "database/Categories.h"

#include "address/FieldEditing.h"
#include "app/DataFiles.h"
#include "database/Database.h"
#include "platform/AnsiCodec.h"
#include "platform/SharedFile.h"

#include <algorithm>
#include <cerrno>

namespace categories {
namespace {

// Only spaces count as padding of a description; tabs and other white space are text.
QString TrimSpaces(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return text.mid(begin, end - begin);
}

} // namespace

void BuildLegend(const std::array<QString, 26>& descriptions, QString& legend, QString& definedSet) {
    legend.clear();
    definedSet = QStringLiteral("*");
    for (int i = 0; i < 26; ++i) {
        const QString trimmed = TrimSpaces(descriptions[size_t(i)]);
        // A description of spaces only counts as undefined. "Clients", "  ", "Tax Prep" give
        // "A=Clients   C=Tax Prep", with a non-breaking space inside, and "*AC".
        if (QString(descriptions[size_t(i)]).remove(' ').isEmpty()) continue;
        if (!legend.isEmpty()) legend += QStringLiteral("   ");
        const QChar letter('A' + i);
        legend += letter + QStringLiteral("=") + QString(trimmed).replace(' ', QChar(0xA0));
        definedSet += letter;
    }
}

void CategoryTable::RebuildLegend() { BuildLegend(m_descriptions, m_legend, m_definedSet); }

bool CategoryTable::LoadCategories(const QString& path) {
    auto& descriptions = m_descriptions;
    descriptions.fill(QString());
    m_readError.clear();
    platform::SharedFile file;
    // Opened without denying others access. A missing file (ENOENT) is no error, only no
    // categories.
    const platform::OpenResult opened = file.open(path, platform::FileAccess::Read, platform::ShareMode::DenyNone);
    if (opened != platform::OpenResult::Opened && file.errorNumber() != ENOENT)
        m_readError = file.errorString();
    if (opened == platform::OpenResult::Opened) {
        // 26 lines never need more; a larger file is read no further.
        const qint64 size = std::min<qint64>(file.size(), kMaxCategoryFileRead);
        QByteArray data(size > 0 ? size : 0, Qt::Uninitialized);
        const qint64 got = size > 0 ? file.readSome(0, data.data(), size) : 0;
        if (got < 0) m_readError = file.errorString();
        // A failed read leaves no data, so every description stays empty.
        data.truncate(got > 0 ? got : 0);
        file.close();
        qsizetype start = 0;
        for (int i = 0; i < 26 && start < data.size(); ++i) {
            qsizetype end = data.indexOf("\r\n", start);
            // A last line without CR LF still counts.
            if (end < 0) end = data.size();
            descriptions[size_t(i)] = platform::FromAnsi(data.constData() + start, end - start);
            // Steps past the CR LF. "Clients\r\nTax" gives A="Clients" and B="Tax"; a final CR LF
            // starts no extra line, and a lone LF stays inside a description.
            start = end + 2;
        }
    }
    // Run on every path, so the legend never shows descriptions that were just cleared.
    RebuildLegend();
    return m_readError.isEmpty();
}

bool CategoryTable::SaveCategories(const QString& path) const {
    if (!m_readError.isEmpty()) return false;
    QByteArray data;
    // All 26 lines are written, empty ones too, so each line keeps its letter.
    for (const QString& d : m_descriptions) data += platform::ToAnsi(d) + "\r\n";
    return platform::ReplaceFile(path, data, AddressFileBeside(path));
}

bool CategoryMatches(std::string_view entry, std::string_view filter) {
    const auto trim = [](std::string_view s, bool leading) {
        while (leading && !s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    // Only the entry's trailing spaces go first, and a '*' anywhere in it matches every filter.
    // Otherwise the texts match when they are equal with spaces trimmed from both ends, or when
    // they share any byte: entry "AC" passes filter "BC".
    const std::string_view e = trim(entry, false);
    if (e.find('*') != std::string_view::npos) return true;
    if (trim(e, true) == trim(filter, true)) return true;
    return e.find_first_of(filter) != std::string_view::npos;
}

bool CategoryMatches(const QString& entry, const QString& filter) {
    const QByteArray e = platform::ToAnsi(entry), f = platform::ToAnsi(filter);
    return CategoryMatches(std::string_view(e.constData(), size_t(e.size())),
                           std::string_view(f.constData(), size_t(f.size())));
}

QString ChangedCategories(const QString& entry, const QString& text, CategorizeMode mode) {
    switch (mode) {
    // Appends the new letters and keeps at most 10 characters of the normalised result.
    case CategorizeMode::Add: return NormaliseCategories(entry + text).left(10);
    case CategorizeMode::Remove: {
        QString result = entry;
        // Each character of the text is removed wherever it appears in the entry.
        for (QChar c : text) result.remove(c);
        return result;
    }
    case CategorizeMode::SetExact: break;
    }
    return text;
}

bool CategorizeEntries(AddressStore& store, const DatabaseGuard& guard, const std::vector<int>& recordNumbers,
                       const QString& text, CategorizeMode mode, ConflictChooser& chooser) {
    // An empty text changes nothing in any mode, so nothing is written.
    if (text.isEmpty()) return true;
    for (int n : recordNumbers) {
        const auto& records = store.LoadedRecords();
        // Record 0 and numbers outside the loaded table are skipped.
        if (n <= 0 || size_t(n) >= records.size()) continue;
        const AddressRecord before = records[size_t(n)];
        AddressRecord changed = before;
        changed.SetField(RecordField::Categories, ChangedCategories(before.Categories(), text, mode));
        // An unchanged record is not written at all.
        if (changed == before) continue;
        // Only a cancel stops the loop; records already written stay written.
        if (store.WriteRecordChecked(guard, n, before, changed, chooser) == WriteOutcome::Cancelled)
            return false;
    }
    return true;
}

} // namespace categories
