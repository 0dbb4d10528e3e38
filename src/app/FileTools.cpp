/*
 * Copies the data files that match a pattern from one folder to another, writing one transcript
 * line per file and asking the CopyReactions object before replacing a file or after a file-system
 * error. For each file it first compares bytes so identical files are skipped, then copies through
 * platform::FileReplacement. The CopyRun flags carry a "yes to all" or cancel answer across the
 * calls of one backup or restore. Errors travel as AccessError values, where an empty description
 * means success.
 */
#include "app/FileTools.h"

#include "app/DataFiles.h"

#include "platform/SharedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

namespace filetools {

namespace {

constexpr qint64 kChunk = 64 * 1024;

struct AccessError {
    int number = 0;
    QString description;
    // Success is told by an empty description alone, whatever the number holds.
    explicit operator bool() const { return !description.isEmpty(); }
};

AccessError FromErrorCode(const std::error_code& ec) {
    return {ec.value(), QString::fromLocal8Bit(ec.message().c_str()).trimmed()};
}

AccessError FromFile(const QFile& file) { return {int(file.error()), file.errorString().trimmed()}; }

// A file name pattern with "*" and "?", matched regardless of case.
QRegularExpression NameMatcher(const QString& namePattern) {
    // The converted wildcard is anchored at both ends, so "*.pref" matches "a.pref" but not
    // "a.pref.bak".
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(namePattern),
                              QRegularExpression::CaseInsensitiveOption);
}

// The matching files, sorted by name; hidden and read-only ones included.
AccessError ListFiles(const QString& folder, const QString& namePattern, QStringList& names) {
    names.clear();
    const QRegularExpression match = NameMatcher(namePattern);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.toStdString(), ec), end;
    // An error opening or advancing the listing ends the loop and is returned; an error deciding
    // one entry's type only skips that entry.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const QString name = QString::fromStdString(it->path().filename().string());
        if (match.match(name).hasMatch()) names << name;
    }
    if (ec) return FromErrorCode(ec);
    // Sorting fixes the copy and transcript order; it compares case-sensitively.
    std::sort(names.begin(), names.end());
    return {};
}

// Same length and same bytes; a missing target is simply not identical.
AccessError Identical(const QString& source, const QString& target, bool& identical) {
    identical = false;
    if (!QFileInfo::exists(target)) return {};
    QFile a(source);
    QFile b(target);
    if (!a.open(QIODevice::ReadOnly)) return FromFile(a);
    if (!b.open(QIODevice::ReadOnly)) return FromFile(b);
    // Different sizes mean not identical, with no error, so the copy goes ahead.
    if (a.size() != b.size()) return {};
    // Both files are read in equal chunks, and since their sizes match they reach the end
    // together.
    while (!a.atEnd()) {
        const QByteArray left = a.read(kChunk);
        const QByteArray right = b.read(kChunk);
        if (a.error() != QFile::NoError) return FromFile(a);
        if (b.error() != QFile::NoError) return FromFile(b);
        if (left != right) return {};
    }
    identical = true;
    return {};
}

FileFacts FactsOf(const QString& path) {
    const QFileInfo info(path);
    FileFacts facts;
    if (info.exists()) {
        facts.size = info.size();
        // A missing file leaves both facts empty, which FileFactsLine turns into no line.
        if (info.lastModified().isValid()) facts.modified = info.lastModified();
    }
    return facts;
}

// The result text of one copy.
QString CopyOne(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return "Failed - " + in.errorString().trimmed();
    // The copy takes the bits of the file it replaces, or those every account
    // sharing the target folder can use; never the source's, which may be
    // private to whoever made it.
    platform::FileReplacement out(target, AddressFileBeside(target));
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (in.error() != QFile::NoError) return "Failed - " + in.errorString().trimmed();
        if (!out.write(chunk.constData(), chunk.size())) return "Failed - " + out.errorString().trimmed();
    }
    if (!out.commit()) return "Failed - " + out.errorString().trimmed();
    // A read-only backup must stay replaceable by the next run.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    QFile copied(target);
    // Setting the time needs the file open for writing; if it will not open, the copy still
    // reports OK and keeps the time it was written.
    if (copied.open(QIODevice::ReadWrite))
        copied.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    return "OK.";
}

QString WithSlash(const QString& folder) { return folder.endsWith('/') ? folder : folder + '/'; }

} // namespace

const std::vector<FileGroup>& DataFileGroups() {
    static const std::vector<FileGroup> groups = {
        {"Address Database:", "Envelope.dat", "address database"},
        {"Category Definitions:", "Envelope.cat", "category definitions"},
        {"Envelope Definitions:", "Envelope.def", "envelope definitions"},
        {"Printer Preferences:", "*.pref", "custom printer preferences"},
        // A folder moved by backup and restore keeps counting where it was:
        // starting again at 1 would print serial numbers already used.
        {"Intelligent Mail Serial Numbers:", kSerialCounterName, "Intelligent Mail serial number counter"},
    };
    return groups;
}

bool IsDataFileName(const QString& name) {
    // Each pattern matches whole names in any case, so "ENVELOPE.DAT" and "home.pref" both count.
    return std::any_of(DataFileGroups().begin(), DataFileGroups().end(), [&](const FileGroup& group) {
        return NameMatcher(QLatin1String(group.pattern)).match(name).hasMatch();
    });
}

QString FileFactsLine(const FileFacts& facts) {
    if (!facts.size && !facts.modified) return {};
    QString line = "     ";
    // Sizes show in units of 1000 bytes with two decimals: 2500 bytes gives "2.50KB ".
    if (facts.size) line += QString::number(double(*facts.size) / 1000.0, 'f', 2) + "KB ";
    if (facts.modified) line += "dated " + QLocale().toString(*facts.modified, QLocale::ShortFormat);
    return line;
}

void CopyFiles(const QString& pattern, const QString& targetFolder, CopyRun& run, CopyReactions& r) {
    if (pattern.isEmpty() || targetFolder.isEmpty()) return;
    const QString target = WithSlash(targetFolder);
    // With no slash, cut is -1: the source folder is empty (listed as ".") and the whole pattern
    // is the name.
    const qsizetype cut = pattern.lastIndexOf('/');
    const QString sourceFolder = pattern.left(cut + 1);
    const QString namePattern = pattern.mid(cut + 1);

    // Retries a step while the user asks to; false when the user cancelled.
    bool midLine = false;
    const auto attempt = [&](const std::function<AccessError()>& step) {
        for (;;) {
            const AccessError error = step();
            if (!error) return true;
            if (!r.RetryAfterAccessError(sourceFolder, error.number, error.description)) {
                if (midLine) r.Write("\n");
                r.Write("Copying " + pattern + " ... Failed - " + error.description + "\n");
                return false;
            }
        }
    };

    QStringList names;
    if (!attempt([&] { return ListFiles(sourceFolder.isEmpty() ? "." : sourceFolder, namePattern, names); }))
        return;
    // Nothing matched: from the database folder this is a skip, since the office may not have made
    // that file yet; from anywhere else it is a failure.
    if (names.isEmpty()) {
        r.Write("Copying " + namePattern +
                (run.fromDatabaseFolder ? " ... Skipped - the office has no such file yet.\n"
                                        : " ... Failed - File not found.\n"));
        return;
    }
    for (const QString& name : names) {
        // A Cancel answer sets run.cancelled, which stops this call before the next file, and
        // stops later calls of the same run before they copy any file.
        if (run.cancelled) return;
        r.Yield();
        r.Write("Copying " + name + " ... ");
        midLine = true;
        const QString from = sourceFolder + name;
        const QString to = target + name;
        bool identical = false;
        if (!attempt([&] { return Identical(from, to, identical); })) return;
        QString result;
        if (identical) {
            result = "Skipped - Files are identical.";
        } else if (!run.askBeforeReplacing || !QFileInfo::exists(to)) {
            result = CopyOne(from, to);
        } else {
            switch (r.AskReplace(name, FactsOf(to), FactsOf(from))) {
            // Yes to all turns asking off for the rest of the run and then copies as Yes does;
            // Cancel marks the run cancelled and records this file as declined.
            case ReplaceAnswer::YesToAll: run.askBeforeReplacing = false; [[fallthrough]];
            case ReplaceAnswer::Yes: result = CopyOne(from, to); break;
            case ReplaceAnswer::Cancel: run.cancelled = true; [[fallthrough]];
            case ReplaceAnswer::No: result = "Declined."; break;
            }
        }
        r.Write(result + "\n");
        midLine = false;
    }
}

} // namespace filetools
