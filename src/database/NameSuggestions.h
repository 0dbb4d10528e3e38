#pragma once
// Display Names proposed from the first line of a Full Address: the line in
// proper case, then "Last, First" forms from each split point.
#include <QStringList>

// Menu texts ("&" doubled); empty when the address or its first line is blank.
QStringList DisplayNameSuggestions(const QString& fullAddress);
