#include "database/CsvImport.h"

#include "app/DataFiles.h"
#include "app/FileTools.h"

#include "database/CsvFields.h"
#include "database/Database.h"
#include "platform/AnsiCodec.h"
#include "platform/FileErrors.h"
#include "platform/SettingsStore.h"
#include "platform/SharedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace csv {

namespace {

constexpr QByteArrayView kUtf8Bom = "\xEF\xBB\xBF";

// How often the caller hears how far the import got.
constexpr qsizetype kProgressEvery = 500;

bool HasNonAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (uchar(c) >= 0x80) return true;
    return false;
}

// The text, when the bytes are valid UTF-8.
std::optional<QString> DecodeUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// Every lone LF becomes CR LF; CR LF pairs stay.
QString LineFeedsToCrLf(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
        out += text[i];
    }
    return out;
}

bool SameFile(const QString& a, const QString& b) {
    if (a.compare(b, Qt::CaseInsensitive) == 0) return true;
    // Two spellings of one file (a link, a relative name) would be emptied
    // before they are read.
    const QFileInfo fa(a), fb(b);
    return fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// Appends one skipped line with CR LF, opening and closing the file; a new
// file takes the bits of the other files of its folder. The system's own
// reason describes a failure (a full disk, not "Unknown error").
bool AppendSkipped(const QString& path, const QByteArray& line, int& errorNumber, QString& description) {
    const QByteArray data = line + "\r\n";
    platform::SharedFile file;
    bool ok =
        file.open(path, platform::FileAccess::Write, platform::ShareMode::DenyNone,
                  {.create = true, .shareLike = AddressFileBeside(path)}) == platform::OpenResult::Opened;
    if (ok) {
        const platform::SharedFile::AppendGuard append(file);
        const qint64 end = file.size();
        ok = end >= 0 && file.writeAt(end, data.constData(), data.size());
    }
    if (!ok) {
        errorNumber = platform::FileErrorNumber(file.errorNumber());
        description = file.errorString();
    }
    return ok;
}

} // namespace

QString ImportFile::Record(qsizetype i) const {
    const QByteArray& bytes = records[i];
    return utf8 ? QString::fromUtf8(bytes) : platform::FromAnsi(bytes);
}

LoadResult::Outcome LoadImportFile(const QString& path, ImportFile& file,
                                   const std::function<LfAnswer()>& askLf,
                                   const std::function<bool(int, const QString&)>& retry) {
    file = ImportFile();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() == 0) return LoadResult::Missing;
    if (info.size() > kMaxImportBytes) return LoadResult::TooLarge;
    QByteArray bytes;
    for (;;) {
        QFile in(path);
        errno = 0;
        if (in.open(QIODevice::ReadOnly)) {
            // Sized by the file, not the limit: asking for the limit would
            // reserve 256 MB for every small file.
            bytes = in.read(std::min<qint64>(in.size(), kMaxImportBytes) + 1);
            while (bytes.size() <= kMaxImportBytes && !in.atEnd() && in.error() == QFileDevice::NoError)
                bytes += in.read(std::min<qint64>(1 << 20, kMaxImportBytes + 1 - bytes.size()));
            if (in.error() == QFileDevice::NoError) break;
        }
        if (!in.exists()) return LoadResult::Missing;
        if (!retry(platform::FileErrorNumber(errno), in.errorString())) return LoadResult::Cancelled;
    }
    if (bytes.isEmpty()) return LoadResult::Missing;
    if (bytes.size() > kMaxImportBytes) return LoadResult::TooLarge;
    // A NUL would also make an imported name read as a deleted record.
    if (bytes.contains('\0')) return LoadResult::NotText;

    QByteArray separator = "\r\n";
    if (!bytes.contains(separator) && bytes.contains('\n')) {
        switch (askLf()) {
        case LfAnswer::SplitAtLf: separator = "\n"; break;
        case LfAnswer::OneRecord: break;
        case LfAnswer::Cancel: return LoadResult::Cancelled;
        }
    }
    // Windows-1252 text is often valid UTF-8 as well ("\xC9\x92" is "É’" or
    // "ɒ"): without a byte-order mark, UTF-8 is believed only when the
    // address file can hold every character it gives.
    if (bytes.startsWith(kUtf8Bom)) {
        bytes.remove(0, kUtf8Bom.size());
        file.utf8 = true;
        file.unstorable = platform::CharactersBeyondAnsi(QString::fromUtf8(bytes));
    } else if (HasNonAscii(bytes)) {
        const std::optional<QString> text = DecodeUtf8(bytes);
        file.utf8 = text && platform::FitsAnsi(*text);
    }
    // Split at the whole separator: a CR without LF stays in its record.
    qsizetype from = 0;
    for (qsizetype at; (at = bytes.indexOf(separator, from)) >= 0; from = at + separator.size())
        file.records.append(bytes.mid(from, at - from));
    file.records.append(bytes.mid(from));
    bytes = QByteArray();
    for (qsizetype i = 0; i < file.records.size(); ++i) {
        if (CsvFieldCount(file.records[i]) <= kMaxFieldsPerLine) continue;
        const qsizetype line = i + 1;
        file = ImportFile();
        file.longLine = line;
        return LoadResult::TooManyFields;
    }
    file.path = path;
    return LoadResult::Loaded;
}

ImportOptions StandardImport() {
    ImportOptions options;
    options.templates = {"<1>", "<2>", "<3>", "<4>", "<5>"};
    options.skipFirst = true;
    return options;
}

namespace {

const QString kTemplateSection = QStringLiteral("Import");

QString TemplateKey(size_t field) { return QString("Template%1").arg(field + 1); }

} // namespace

std::array<QString, 5> LoadImportTemplates(const platform::SettingsStore& store) {
    std::array<QString, 5> templates;
    for (size_t i = 0; i < templates.size(); ++i) templates[i] = store.ReadSetting(kTemplateSection, TemplateKey(i));
    return templates;
}

void SaveImportTemplates(platform::SettingsStore& store, const std::array<QString, 5>& templates) {
    for (size_t i = 0; i < templates.size(); ++i) store.WriteSetting(kTemplateSection, TemplateKey(i), templates[i]);
}

AddressRecord EntryFromRecord(const QString& record, const std::array<QString, 5>& templates) {
    const QStringList fields = SplitCsvLine(record);
    const auto width = [](size_t field) { return AddressRecord::Width(RecordField(field)); };
    std::array<QString, 5> value;
    // Cut before the line feeds grow and again after; the export writes each
    // CR LF of any field as LF.
    for (size_t i = 0; i < value.size(); ++i)
        value[i] = LineFeedsToCrLf(FillTemplate(templates[i], fields).left(width(i))).left(width(i));
    value[4] = platform::ToUpperAnsi(value[4]);
    return AddressRecord::FromFields(value[0], value[1], value[2], value[3], value[4]);
}

bool IsDataFileOf(const QString& folder, const QString& path) {
    const QFileInfo info(path);
    // A file not made yet is judged by the real folder it would be made in.
    const QFileInfo real(info.exists()
                             ? info.canonicalFilePath()
                             : QFileInfo(info.absolutePath()).canonicalFilePath() + '/' + info.fileName());
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (realFolder.isEmpty() || real.absolutePath().compare(realFolder, Qt::CaseInsensitive) != 0)
        return false;
    // The files a backup copies are the folder's data files.
    return filetools::IsDataFileName(real.fileName());
}

FileCheck PrepareImportFiles(const QString& importPath, const QString& skippedPath,
                             const QString& databaseFolder, int& errorNumber, QString& description) {
    const QString import = importPath.trimmed(), skipped = skippedPath.trimmed();
    const QFileInfo info(import);
    if (import.isEmpty() || !info.isFile() || info.size() == 0) return FileCheck::ImportFileMissing;
    if (skipped.isEmpty()) return FileCheck::Ready;
    if (SameFile(import, skipped)) return FileCheck::SameFile;
    // Emptied here, a data file would lose the office's data.
    if (IsDataFileOf(databaseFolder, skipped)) return FileCheck::DataFile;
    QFile file(skipped);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        errorNumber = platform::FileErrorNumber(errno);
        description = file.errorString();
        return FileCheck::SkippedFileFailed;
    }
    return FileCheck::Ready;
}

ImportResult ImportRecords(AddressStore& store, const DatabaseGuard& guard, const ImportFile& file,
                           const ImportOptions& options, ImportReactions& reactions) {
    ImportResult result;
    if (!store.LoadAllRecords()) {
        result.outcome = ImportResult::StoreFailed;
        return result;
    }
    std::optional<DuplicateIndex> index;
    if (options.action != DuplicateAction::AddAll) index.emplace(options.match, store.LoadedRecords());
    const QString skippedPath = options.skippedPath.trimmed();
    const qsizetype total = file.records.size();
    for (qsizetype i = options.skipFirst ? 1 : 0; i < total; ++i) {
        if (i % kProgressEvery == 0) {
            reactions.Progress(i, total);
            if (reactions.StopAsked()) {
                result.outcome = ImportResult::Stopped;
                return result;
            }
        }
        if (file.records[i].isEmpty()) continue;
        const AddressRecord entry = EntryFromRecord(file.Record(i), options.templates);
        const int duplicate = index ? index->Find(entry) : 0;
        if (duplicate != 0 && options.action == DuplicateAction::Skip) {
            int errorNumber = 0;
            QString description;
            bool abort = false;
            while (!skippedPath.isEmpty() &&
                   !AppendSkipped(skippedPath, file.records[i], errorNumber, description)) {
                const SkippedWriteChoice choice = reactions.SkippedWriteFailed(errorNumber, description);
                if (choice == SkippedWriteChoice::Retry) continue;
                abort = choice == SkippedWriteChoice::Abort;
                break;
            }
            if (abort) {
                result.outcome = ImportResult::Aborted;
                return result;
            }
            ++result.skipped;
            continue;
        }
        if (duplicate != 0) { // Replace
            if (!store.WriteRecord(guard, duplicate, entry)) {
                result.outcome = ImportResult::StoreFailed;
                return result;
            }
            ++result.replaced;
            continue;
        }
        const int n = store.AppendRecord(entry);
        if (n == 0) {
            result.outcome = ImportResult::StoreFailed;
            return result;
        }
        if (index) index->Add(n, entry);
        ++result.added;
    }
    reactions.Progress(total, total);
    return result;
}

} // namespace csv
