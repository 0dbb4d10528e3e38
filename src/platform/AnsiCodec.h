#pragma once
// Single-byte text in the program's files is Windows-1252; every read and
// write of such text goes through these two functions.
#include <QByteArray>
#include <QString>

namespace platform {

QString FromAnsi(const char* bytes, qsizetype length);
inline QString FromAnsi(const QByteArray& bytes) { return FromAnsi(bytes.constData(), bytes.size()); }

// Characters that Windows-1252 cannot hold become '?'.
QByteArray ToAnsi(const QString& text);
// True when Windows-1252 holds every character of the text.
bool FitsAnsi(const QString& text);
// The text in capitals as Windows-1252 holds them: a character whose capital
// it cannot hold ("ƒ", "µ") stays as it is, and the length never
// changes ("ß" stays).
QString ToUpperAnsi(const QString& text);
// The characters of the text that Windows-1252 cannot hold, each once, in
// the order they first appear.
QString CharactersBeyondAnsi(const QString& text);

} // namespace platform
