/*
 * Builds the main window's envelope size list from the definitions and picks the entry to select.
 * SizeListItems drops deleted definitions and, when the filter is on, those whose printer is
 * missing from the comma-bracketed filter list. It then sorts what is left by label. ChooseSize
 * looks up labels by exact, case-sensitive match.
 */
#include "envelope/SizeList.h"

#include "definitions/Envelopes.h"

#include <algorithm>

bool PrinterFilterHas(const QString& filterList, const QString& printer) {
    // Example: PrinterFilterOf({"A", "B"}) gives ",A,,B,", so "b" matches ",B," without regard to
    // case, while "A" does not match inside ",AB,".
    return filterList.contains("," + printer + ",", Qt::CaseInsensitive);
}

QString PrinterFilterOf(const QStringList& printers) {
    QString list;
    for (const QString& printer : printers) list += "," + printer + ",";
    return list;
}

std::vector<SizeListItem> SizeListItems(const EnvelopeDefinitions& definitions, bool filterOn,
                                        const QString& filterList) {
    std::vector<SizeListItem> items;
    // Definitions are numbered from 1 to Count, and each item keeps its number as entry.
    for (int n = 1; n <= definitions.Count(); ++n) {
        const EnvelopeDefinition& d = definitions.Entry(n);
        if (d.IsDeleted()) continue;
        if (filterOn) {
            const QString printer = d.Printer.trimmed();
            const bool choice = printer == kDefaultPrinterChoice || printer == kAskPrinterChoice;
            if (!choice && !PrinterFilterHas(filterList, printer)) continue;
        }
        items.push_back({d.Label(), n});
    }
    // A stable sort keeps labels that differ only in case in definition order.
    std::stable_sort(items.begin(), items.end(), [](const SizeListItem& a, const SizeListItem& b) {
        return a.label.compare(b.label, Qt::CaseInsensitive) < 0;
    });
    return items;
}

SizeChoice ChooseSize(const std::vector<SizeListItem>& items, const QString& previousText,
                      const QString& preferredLabel) {
    const auto find = [&](const QString& text) -> int {
        if (text.isEmpty()) return -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].label == text) return int(i);
        return -1;
    };
    SizeChoice choice;
    choice.index = find(previousText);
    if (choice.index < 0) choice.index = find(preferredLabel);
    if (choice.index < 0 && !items.empty()) {
        choice.index = 0;
        choice.selectionLost = !previousText.isEmpty();
    }
    // The preferred label, when it is in the list, wins even over a previous text that was found.
    if (const int preferred = find(preferredLabel); preferred >= 0) choice.index = preferred;
    return choice;
}
