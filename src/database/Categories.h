#pragma once
// Category letters A-Z with their descriptions ("Envelope.cat"), the legend
// shown in tool tips, and the rules for category texts.
#include <QString>

#include <array>
#include <string_view>
#include <vector>

class ConflictChooser;

namespace categories {

// The 26 descriptions, index 0 = A.
std::array<QString, 26>& Descriptions();
// "A=Clients   B=Tax Preparers" with non-breaking spaces inside each description.
QString Legend();
// "*" followed by the defined letters.
QString DefinedSet();
// Rebuilds the legend and the defined set from the descriptions.
void RebuildLegend();
// The legend and defined set that the given descriptions make.
void BuildLegend(const std::array<QString, 26>& descriptions, QString& legend, QString& definedSet);

// Reads up to 26 lines; anything missing stays empty. Never reports errors.
void LoadCategories(const QString& path);
// Writes all 26 lines; false when the file could not be written (the
// descriptions in memory stay as they are).
bool SaveCategories(const QString& path);

// Capitals, an optional "*" first, then each letter A-Z at most once, in order.
QString NormaliseCategories(const QString& text);
// The category filter rule (category texts are single-byte ASCII).
bool CategoryMatches(const QString& entry, const QString& filter);
bool CategoryMatches(std::string_view entry, std::string_view filter);

enum class CategorizeMode { Add, Remove, SetExact };

// The new category text of an entry.
QString ChangedCategories(const QString& entry, const QString& text, CategorizeMode mode);

// Applies the text to each record (entry 0 is skipped), writing changed ones
// with the compare-before-write rule. False when the user cancelled at a
// file-error prompt (the program is ending).
bool CategorizeEntries(const std::vector<int>& recordNumbers, const QString& text, CategorizeMode mode,
                       ConflictChooser& chooser);

} // namespace categories
