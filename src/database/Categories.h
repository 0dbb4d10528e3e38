#pragma once
// Category letters A-Z with their descriptions ("Envelope.cat"), the legend
// shown in tool tips, and the rules for category texts.
#include <QString>

#include <array>
#include <string_view>
#include <vector>

class AddressStore;
class ConflictChooser;
class DatabaseGuard;

namespace categories {

// More of Envelope.cat than its 26 lines can hold is never read.
inline constexpr qint64 kMaxCategoryFileRead = 64 * 1024;

// The 26 descriptions (index 0 = A) with the legend and defined set they make.
class CategoryTable {
public:
    std::array<QString, 26>& Descriptions() { return m_descriptions; }
    const std::array<QString, 26>& Descriptions() const { return m_descriptions; }
    // "A=Clients   B=Tax Preparers" with non-breaking spaces inside each description.
    const QString& Legend() const { return m_legend; }
    // "*" followed by the defined letters.
    const QString& DefinedSet() const { return m_definedSet; }
    // Rebuilds the legend and the defined set from the descriptions.
    void RebuildLegend();

    // Reads up to 26 lines; anything missing stays empty, and no file is no
    // categories. A file that is there but cannot be read leaves the table
    // empty and is remembered (ReadError) until a load succeeds: false.
    bool LoadCategories(const QString& path);
    // The system's reason why the file that is there could not be read;
    // empty when it was read or is not there.
    const QString& ReadError() const { return m_readError; }
    // Writes all 26 lines as a new file that replaces the old one whole;
    // false when it could not be written (the old file stays as it was), or
    // when the last load could not read it: what it holds was never seen, so
    // nothing is written over it.
    bool SaveCategories(const QString& path) const;

private:
    std::array<QString, 26> m_descriptions;
    QString m_legend;
    QString m_definedSet = QStringLiteral("*");
    QString m_readError;
};

// The legend and defined set that the given descriptions make.
void BuildLegend(const std::array<QString, 26>& descriptions, QString& legend, QString& definedSet);

// The category filter rule (category texts are single-byte ASCII).
bool CategoryMatches(const QString& entry, const QString& filter);
bool CategoryMatches(std::string_view entry, std::string_view filter);

enum class CategorizeMode { Add, Remove, SetExact };

// The new category text of an entry.
QString ChangedCategories(const QString& entry, const QString& text, CategorizeMode mode);

// Applies the text to each loaded record (entry 0 is skipped), writing
// changed ones with the compare-before-write rule. False when the user gave up
// at a file-error prompt (the program is ending).
bool CategorizeEntries(AddressStore& store, const DatabaseGuard& guard, const std::vector<int>& recordNumbers,
                       const QString& text, CategorizeMode mode, ConflictChooser& chooser);

} // namespace categories
