#pragma once
// What the main window's envelope size list holds and which entry it selects.
#include <QString>
#include <QStringList>

#include <vector>

class EnvelopeDefinitions;

struct SizeListItem {
    QString label;
    int entry = 0; // number in the definition list
};

// The printer filter's list as the settings keep it: each printer as
// ",printer,". A printer is in it without regard to case.
bool PrinterFilterHas(const QString& filterList, const QString& printer);
QString PrinterFilterOf(const QStringList& printers);

// Labels of the definitions that pass the printer filter, sorted as the list
// shows them. The two printer choices always pass; other printers must appear
// in filterList as ",printer," (without regard to case).
std::vector<SizeListItem> SizeListItems(const EnvelopeDefinitions& definitions, bool filterOn,
                                        const QString& filterList);

struct SizeChoice {
    int index = -1;             // -1 = nothing selected
    bool selectionLost = false; // the earlier selection is gone: tell the user
};

// The entry to select after the list was filled, given the text selected
// before and the label the caller prefers (may be empty).
SizeChoice ChooseSize(const std::vector<SizeListItem>& items, const QString& previousText,
                      const QString& preferredLabel);
