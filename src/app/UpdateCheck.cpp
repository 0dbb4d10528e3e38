/*
 * Checks the update server for a newer version. CheckForUpdate fetches a version file over HTTPS,
 * takes its Version and Changes values with VersionFileValue, and compares the version with the
 * running one through CompareVersions. A successful read records today as the last check, both in
 * the caller's date and in the store. Messages are shown only for interactive checks, and
 * ChangesForQuestion shortens the change list for display.
 */
#include "app/UpdateCheck.h"

#include "app/ProductInfo.h"
#include "app/SettingsValues.h"
#include "app/Version.h"
#include "platform/HttpClient.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace update {

QString LocalVersionText() {
    return QString("%1.%2.0.%3").arg(version::kMajor).arg(version::kMinor).arg(version::kBuild);
}

int CompareVersions(const QString& a, const QString& b) {
    const QStringList left = a.trimmed().split('.');
    const QStringList right = b.trimmed().split('.');
    for (int i = 0; i < 4; ++i) {
        const qulonglong x = i < left.size() ? left[i].trimmed().toULongLong() : 0;
        const qulonglong y = i < right.size() ? right[i].trimmed().toULongLong() : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

QString VersionFileValue(const QString& text, const QString& key) {
    // The key must follow a CR LF, so a key on the text's first line does not match; an empty text
    // gives an empty value.
    const QString marker = "\r\n" + key + "=";
    const qsizetype at = text.indexOf(marker);
    if (at < 0) return {};
    const qsizetype start = at + marker.size();
    const qsizetype end = text.indexOf("\r\n", start);
    // The value runs to the next CR LF or to the end of the text.
    return text.mid(start, end < 0 ? -1 : end - start);
}

QString ChangesText(const QString& value) {
    QString text = value;
    // Line breaks in the Changes value are written as "/n".
    return text.replace("/n", "\r\n");
}

QString ChangesForQuestion(const QString& changes) {
    constexpr qsizetype kMaxCharacters = 1500;
    constexpr int kMaxLines = 20;
    // Line breaks at the end leave nothing out.
    qsizetype size = changes.size();
    while (size > 0 && (changes[size - 1] == '\r' || changes[size - 1] == '\n')) --size;
    qsizetype end = std::min(size, kMaxCharacters);
    int lines = 1;
    for (qsizetype i = 0; i < end; ++i) {
        if (changes[i] == '\n' && ++lines > kMaxLines) {
            end = i;
            break;
        }
    }
    // Within both limits the text is returned whole, trailing breaks included.
    if (end == size) return changes;
    QString shown = changes.left(end);
    // Dropping a trailing high surrogate keeps the cut from splitting a character outside the
    // basic plane.
    while (!shown.isEmpty() && (shown.back() == '\r' || shown.back() == '\n' || shown.back().isHighSurrogate()))
        shown.chop(1);
    return shown + "\r\n...";
}

QString UpdateServer(const platform::SettingsStore& store) {
    const QString server = store.ReadSetting("Update", "Server", product::kWebSite).trimmed();
    // Drops one trailing slash so the version file path can be appended directly.
    return server.endsWith('/') ? server.chopped(1) : server;
}

namespace {

QString FetchVersionFile(const platform::Services& s) {
    // Any failure (a missing service, a server that is not https, a transport error, or a status
    // other than 200) yields empty text, which CheckForUpdate treats as no information.
    if (!s.http || !s.settings) return {};
    const QUrl url(UpdateServer(*s.settings) + kVersionFile);
    if (url.scheme() != "https") return {};
    platform::HttpRequest request;
    request.url = url;
    request.headers = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
    const platform::HttpReply reply = s.http->Send(request);
    if (reply.failure != platform::HttpReply::Failure::None || reply.status != 200) return {};
    return QString::fromUtf8(reply.body);
}

} // namespace

UpdateCheckResult CheckForUpdate(const platform::Services& s, bool interactive, QDate& lastCheck,
                                 const QDate& today) {
    const QString text = FetchVersionFile(s);
    const QString version = VersionFileValue(text, "Version").trimmed();
    const QString changes = ChangesText(VersionFileValue(text, "Changes"));
    // An empty version means no usable reply, whether the fetch failed or the file lacks a Version
    // line.
    if (!version.isEmpty()) {
        lastCheck = today;
        // The check is recorded whenever a version was read, whether or not it is newer.
        if (s.settings) s.settings->WriteSetting("Update", "LastUpdateCheck", settings::DateToText(today));
        // Only a strictly newer server version returns a result carrying the changes and that
        // version; an equal or older one returns an empty result.
        if (CompareVersions(version, LocalVersionText()) > 0) return {true, changes, version};
        if (interactive) {
            platform::Message m;
            m.text = "You are currently running the latest version.";
            m.title = "Tolvane Update Check";
            s.messages->Show(m);
        }
        return {};
    }
    if (interactive) {
        platform::Message m;
        m.text = "Unable to obtain update information from website.\r\n\r\n"
                 "Please check your internet connection and try again.";
        m.title = "Tolvane Update Check Failed";
        m.icon = platform::MsgIcon::Error;
        s.messages->Show(m);
    }
    return {};
}

} // namespace update
