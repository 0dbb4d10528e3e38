/*
 * Reads, writes and filters per-printer preference files named after the printer's short name in
 * the data folder. A file is a header line followed by option=choice lines. Parsing keeps every
 * valid line and notes only the first bad one. ApplyPrinterPrefs then keeps the settings the queue
 * still offers, and ChangedSettings keeps those that differ from its defaults.
 */
#include "printing/PrinterPrefs.h"

#include "app/DataFiles.h"
#include "definitions/Envelopes.h"
#include "platform/SharedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Must begin the raw bytes; anything after it on that line is ignored.
const QByteArray kHeader = "# Tolvane printer preferences";

// Up to 64 ASCII letters or digits, underscores, hyphens or dots.
bool IsKeyword(const QString& text) {
    if (text.isEmpty() || text.size() > 64) return false;
    for (QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

// Any text up to 255 characters but no control characters, so a choice cannot carry a line break
// into the file. A choice may hold '=' because only the first '=' splits a line.
bool IsChoice(const QString& text) {
    if (text.isEmpty() || text.size() > 255) return false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar(0x7f)) return false;
    return true;
}

const platform::QueueOption* FindOption(const platform::PrintQueueDetails& queue, const QString& keyword) {
    for (const platform::QueueOption& option : queue.options)
        if (option.keyword == keyword) return &option;
    return nullptr;
}

} // namespace

QString PrinterPrefs::PrefsFile(const QString& printer) const {
    const QString name = printer.trimmed();
    // The two printer choices name no printer, so they have no file.
    if (name.isEmpty() || name == kDefaultPrinterChoice || name == kAskPrinterChoice) return {};
    // The name comes from the shared definitions file: never a path.
    if (name.contains('/') || name.contains('\\') || name.contains(QChar(0)) || name.startsWith('.'))
        return {};
    return m_files.LocalPath(DataFilePath(m_files.folder(), name + ".pref"));
}

bool PrinterPrefs::PrinterPrefsExist(const QString& printer) const {
    const QString file = PrefsFile(printer);
    if (file.isEmpty()) return false;
    const QFileInfo info(file);
    // An empty file counts as absent, so nothing is loaded from it.
    return info.isFile() && info.size() > 0;
}

PrinterPrefsRead PrinterPrefs::LoadPrinterPrefs(const QString& printer) const {
    QFile file(PrefsFile(printer));
    if (!file.open(QIODevice::ReadOnly))
        return {{}, "The file " + file.fileName() + " cannot be read: " + file.errorString(), true};
    if (file.size() > kMaxPrefsFileSize) return {{}, "The file is too large to be printer preferences."};
    // Reads one byte past the limit, so a file that grew after the size check still fails the
    // parser's own size check.
    return ParsePrefsFile(file.read(kMaxPrefsFileSize + 1));
}

bool PrinterPrefs::SavePrinterPrefs(const QString& printer, const PrinterSettings& settings) const {
    const QString file = PrefsFile(printer);
    if (file.isEmpty()) return false;
    // Saving no settings removes the file, so PrinterPrefsExist turns false.
    if (settings.empty()) return RemovePrinterPrefs(printer);
    return platform::ReplaceFile(file, PrefsFileText(settings).toUtf8(), AddressFileBeside(file));
}

bool PrinterPrefs::RemovePrinterPrefs(const QString& printer) const {
    const QString file = PrefsFile(printer);
    if (file.isEmpty()) return false;
    // A file that is already gone counts as removed.
    return !QFileInfo::exists(file) || QFile::remove(file);
}

QString PrefsFileText(const PrinterSettings& settings) {
    QString text = QString::fromUtf8(kHeader) + "\n";
    // Written without escaping; the keyword and choice rules on reading keep each setting to one
    // line.
    for (const auto& [option, choice] : settings) text += option + "=" + choice + "\n";
    return text;
}

PrinterPrefsRead ParsePrefsFile(const QByteArray& contents) {
    PrinterPrefsRead read;
    if (contents.size() > kMaxPrefsFileSize) {
        read.problem = "The file is too large to be printer preferences.";
        return read;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(contents);
    // Invalid UTF-8 or a missing header rejects the whole file, with no settings.
    if (utf8.hasError() || !contents.startsWith(kHeader)) {
        read.problem = "The file does not hold printer preferences.";
        return read;
    }
    const QStringList lines = text.split('\n');
    for (int n = 1; n < lines.size(); ++n) {
        QString line = lines[n];
        // Dropping the CR lets files with CRLF line endings parse.
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const qsizetype equals = line.indexOf('=');
        const QString option = line.left(equals);
        const QString choice = line.mid(equals + 1);
        // With no '=', left(-1) and mid(0) give the whole line, so equals is tested as well. Only
        // the first bad line is reported, and later good lines are still kept.
        if (equals < 0 || !IsKeyword(option) || !IsChoice(choice)) {
            if (read.problem.isEmpty())
                read.problem = QString("Line %1 of the file is not a printer setting.").arg(n + 1);
            continue;
        }
        read.settings.emplace_back(option, choice);
    }
    return read;
}

PrinterSettings ApplyPrinterPrefs(const PrinterSettings& saved, const platform::PrintQueueDetails& queue) {
    PrinterSettings applied;
    for (const auto& [option, choice] : saved) {
        const platform::QueueOption* offered = FindOption(queue, option);
        if (!offered) continue;
        // Kept only when the option lists a choice with exactly that keyword.
        for (const platform::QueueChoice& c : offered->choices)
            if (c.keyword == choice) applied.emplace_back(option, choice);
    }
    return applied;
}

PrinterSettings ChangedSettings(const PrinterSettings& chosen, const platform::PrintQueueDetails& queue) {
    PrinterSettings changed;
    for (const auto& [option, choice] : chosen) {
        const platform::QueueOption* offered = FindOption(queue, option);
        // An option the queue does not list has no default to compare, so it is kept as changed.
        if (!offered || offered->defaultChoice != choice) changed.emplace_back(option, choice);
    }
    return changed;
}

QString RemovePrefsQuestion(const QString& printer) {
    return "This will remove Tolvane's custom printer preferences for the \"" + printer +
           "\" printer and go back to using whatever preferences are currently specified in the printer "
           "driver settings.\r\n\r\nIs this what you want to do?";
}
