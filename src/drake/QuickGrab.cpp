/*
 * Finds the address candidates for the client open in Drake. A window title yields the tax year
 * and id; GrabCandidates then reads e-files, and for years before 2023, when the e-files gave
 * nothing, print files. Each candidate carries the full address, a type character taken from the
 * file name, and a one-line label. Skipped encrypted files are gathered so that the error message
 * can name them. The remaining functions build the message texts for failures.
 */
#include "drake/QuickGrab.h"

#include "drake/DrakeClient.h"
#include "drake/DrakeEF.h"
#include "drake/DrakePF.h"
#include "drake/PrintFileText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace drake {
namespace {

// The type is the second-to-last character of the file name, e.g. 'I' in "ABCDEF12.EI5". Names
// shorter than two characters default to 'I'.
QChar TypeOf(const QString& fileName) { return fileName.size() >= 2 ? fileName.at(fileName.size() - 2) : QChar('I'); }

// The label joins the address lines with " - ".
QString OneLine(QString address) { return address.replace("\r\n", " - "); }

QStringList FilesIn(const QString& folder, const QString& pattern) {
    QStringList paths;
    const QDir dir(folder);
    for (const QFileInfo& file :
         dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase))
        paths << file.filePath();
    return paths;
}

void AddEfileCandidates(const DrakeAccess& access, const QString& tid, GrabSearch& search) {
    const QString name = PrintFileNameFromTin(tid, access.locations.Year());
    if (name.isEmpty()) return;
    // The folder is the last digit of the id, then the e-file name, under the e-file data folder.
    const QString folder =
        access.Local(access.locations.EfileDataFolder() + "\\" + tid.right(1) + "\\" + name + "\\");
    if (folder.isEmpty()) return;
    EfileReader reader(access);
    for (const QString& path : FilesIn(folder, name + ".E?" + access.locations.YearDigit())) {
        // Addresses are separated by form feeds (char 12). The first is the client; later ones are
        // K-1 recipients and get labels starting "K1: ".
        const QStringList addresses = reader.EfileAddressList(path).split(QChar(12), Qt::SkipEmptyParts);
        for (int i = 0; i < addresses.size(); ++i)
            search.candidates.push_back({addresses[i], TypeOf(QFileInfo(path).fileName()),
                                         (i > 0 ? "K1: " : "") + OneLine(addresses[i])});
    }
    search.skipped.Add(reader.Skipped());
}

} // namespace

std::optional<DrakeWindow> DrakeWindowFromTitle(const QString& title) {
    // The title must start with "DRAKE" and a year, with a nine-digit id after a later "(". "Drake
    // 2021 - Smith (123456789)" gives 2021 and "123456789"; upper-casing lets any case match.
    static const QRegularExpression pattern(R"(^DRAKE (\d{4}).*?\((\d{9}))",
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(title.toUpper());
    if (!match.hasMatch()) return std::nullopt;
    return DrakeWindow{match.captured(1).toInt(), match.captured(2)};
}

std::optional<DrakeWindow> FindDrakeWindow(const QStringList& titles) {
    // The first title that matches wins.
    for (const QString& title : titles)
        if (auto window = DrakeWindowFromTitle(title)) return window;
    return std::nullopt;
}

GrabSearch GrabCandidates(const DrakeAccess& access, const QString& tid) {
    GrabSearch search;
    const int year = access.locations.Year();
    // From 2012 e-files are searched first. From 2023 only e-files are used, and print files are
    // read only when the e-files gave nothing.
    if (year >= 2012) AddEfileCandidates(access, tid, search);
    if (year >= 2023 || !search.candidates.empty()) return search;

    const QString folder = access.Local(access.locations.PrintFileFolder());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // A missing print-file folder is silent only when no encrypted file was skipped.
        search.silent = search.skipped.count == 0;
        return search;
    }
    const QString name = PrintFileNameFromTin(tid, year);
    if (name.isEmpty()) return search;
    // Before 2009 the name is already a pattern.
    const QString pattern = year < 2009 ? name : name + ".*";
    PrintFileReader reader(access);
    for (const QString& path : FilesIn(folder, pattern)) {
        const PrintFileClient client = reader.ReadPrintFileClient(path);
        if (client.found)
            search.candidates.push_back(
                {client.address, TypeOf(QFileInfo(path).fileName()), OneLine(client.address)});
    }
    search.skipped.Add(reader.Skipped());
    return search;
}

// "123456789" becomes "123-45-6789".
QString FormattedTid(const QString& tid) { return tid.left(3) + '-' + tid.mid(3, 2) + '-' + tid.mid(5); }

platform::Message NoDrakeClientMessage() {
    return {"Unable to detect any client files currently open in Drake.\r\n\r\nA Drake client file must be open "
            "in Edit, View, or Print mode\r\nin order to Quick Grab the address.",
            "Quick Grab Error", platform::MsgButtons::Ok};
}

platform::Message NewerDrakeMessage(int year, int majorVersion) {
    return {"You are trying to retrieve a Drake " + QString::number(year) +
                " address but this version of Tolvane only supports Drake " + QString::number(majorVersion) +
                " and earlier.\r\n\r\nPlease update Tolvane and try again.",
            "Quick Grab Error", platform::MsgButtons::Ok, platform::MsgIcon::Error};
}

platform::Message NoGrabAddressMessage(int year, const QString& tid, const EncryptedSkips& skipped) {
    const QString y = QString::number(year);
    // When encrypted files were skipped, the skip reason replaces the advice to calculate the
    // return.
    const QString why = skipped.count > 0 ? EncryptedSkipsText(skipped)
                                          : "Please calculate the return in Drake " + y + " and try again.";
    return {"No Drake " + y + " address information was found for " + tid + ".\r\n\r\n" + why,
            "Quick Grab Error", platform::MsgButtons::Ok};
}

platform::Message NeedsX11Message() {
    return {"Quick Grab needs an X11 desktop session to find Drake's window.\r\n\r\nPlease log in to an X11 "
            "session (or one with XWayland) and try again.",
            "Quick Grab Error", platform::MsgButtons::Ok, platform::MsgIcon::Exclamation};
}

} // namespace drake
