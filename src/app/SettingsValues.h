#pragma once
// The text formats of values in the settings store.
#include "platform/NumberText.h"

#include <QDate>
#include <QString>

#include <optional>

namespace settings {

QString BoolToText(bool value);
// True when the text starts with "T"/"t" or converts as a whole to a non-zero number.
bool TextToBool(const QString& text);

// Every CR LF as a form feed (code 12) and back.
QString PackLines(const QString& text);
QString UnpackLines(const QString& text);

using platform::LeadingInteger;
using platform::LeadingNumber;

QString IntToText(int value);
using platform::RealToText;

// Short date form MM/dd/yyyy.
QString DateToText(const QDate& date);
std::optional<QDate> TextToDate(const QString& text);

using platform::RoundHalfEven;

} // namespace settings
