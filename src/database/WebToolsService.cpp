/*
 * Builds the Web Tools Verify request as XML inside a URL query, sends it, and reads the reply by
 * plain text search for element names. EscapeElement, WebToolsRequestXml and WebToolsUrl build the
 * request. Verify sends it and separates transport failures, a refused user ID and usable bodies.
 * ParseWebToolsReply pulls out the address parts and joins them through CorrectedLines.
 */
#include "database/WebToolsService.h"

#include "platform/AnsiCodec.h"

QString EscapeElement(const QString& text) {
    QString out;
    out.reserve(text.size() * 3);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // ASCII letters and digits go through unchanged.
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
            out += c;
        } else if (u == '&') {
            // "&" and "<" become XML entities whose own "&" is percent-encoded, so after one URL
            // decoding the service reads "&amp;" and "&lt;".
            out += QStringLiteral("%26amp;");
        } else if (u == '<') {
            out += QStringLiteral("%26lt;");
        } else {
            const QByteArray code = platform::ToAnsi(QString(c));
            // Every other character is percent-encoded byte by byte in Windows-1252: a space
            // becomes "%20", and "é" becomes "%E9".
            for (char b : code) out += '%' + QString::number(uchar(b), 16).toUpper().rightJustified(2, '0');
        }
    }
    return out;
}

QString WebToolsRequestXml(const QString& userId, const UspsAddress& a) {
    const auto element = [](const char* name, const QString& text) {
        return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), EscapeElement(text));
    };
    // The user ID goes in unescaped; MakeUspsService builds this service only after
    // MissingUspsSetup has required letters and digits. The street is sent as Address2, while
    // Address1 and Zip4 go empty.
    return "<AddressValidateRequest USERID=\"" + userId + "\"><Revision>1</Revision><Address ID=\"0\">" +
           element("FirmName", a.firm) + element("Address1", {}) + element("Address2", a.street) +
           element("City", a.city) + element("State", a.state) + element("Zip5", a.zip) +
           element("Zip4", {}) + "</Address></AddressValidateRequest>";
}

QUrl WebToolsUrl(const QString& baseUrl, const QString& userId, const UspsAddress& address) {
    QString base = baseUrl;
    while (base.endsWith('/')) base.chop(1);
    QUrl url(base + "/ShippingAPITest.dll");
    // Tolerant mode keeps the escapes made above and encodes the tags' own
    // characters for the wire; the service decodes once and reads the XML.
    url.setQuery("API=Verify&XML=" + WebToolsRequestXml(userId, address), QUrl::TolerantMode);
    return url;
}

QString ElementContent(const QString& reply, const QString& element) {
    const QString open = '<' + element + '>';
    const QString close = "</" + element + '>';
    const qsizetype start = reply.indexOf(open);
    const qsizetype end = reply.indexOf(close);
    // Uses the first opening tag and the first closing tag; the result is empty when either is
    // missing or the close comes before the content.
    if (start < 0 || end < 0 || end < start + open.size()) return {};
    return reply.mid(start + open.size(), end - start - open.size());
}

UspsAnswer ParseWebToolsReply(const QString& reply) {
    // A Description element is taken as the service's error text, with no corrected lines.
    if (const QString description = ElementContent(reply, "Description"); !description.isEmpty())
        return {{}, description};
    const QString a2 = ElementContent(reply, "Address2"), a1 = ElementContent(reply, "Address1"),
                  city = ElementContent(reply, "City"), state = ElementContent(reply, "State"),
                  zip5 = ElementContent(reply, "Zip5"), zip4 = ElementContent(reply, "Zip4");
    // When every part is empty, the answer is kNoAddressData rather than two blank lines.
    if ((a2 + a1 + city + state + zip5 + zip4).isEmpty()) return {{}, kNoAddressData};
    // deliveryPoint stays empty when the reply has no DeliveryPoint.
    return {CorrectedLines(a2, a1, city, state, zip5, zip4), {}, ElementContent(reply, "DeliveryPoint")};
}

bool IsWebToolsUserId(const QString& userId) {
    for (QChar c : userId)
        if (c.unicode() > 127 || !c.isLetterOrNumber()) return false;
    return !userId.isEmpty();
}

UspsAnswer WebToolsService::Verify(const UspsAddress& address) {
    platform::HttpRequest request;
    request.url = WebToolsUrl(m_baseUrl, m_userId, address);
    request.timeoutMs = m_timeoutMs;
    const platform::HttpReply reply = m_http.Send(request);
    // A reply that is too large is not marked noReply, so no retry is offered.
    if (reply.failure == platform::HttpReply::Failure::TooLarge) return UspsAnswer{{}, kReplyTooLarge};
    // Transport failures and empty bodies go to NoReplyAnswer, which marks noReply.
    if (reply.failure != platform::HttpReply::Failure::None || reply.body.isEmpty())
        return NoReplyAnswer(reply, request.url, m_timeoutMs);
    // 401 and 403 are checked only when the body is not empty; any other status, 5xx included,
    // goes on to parsing.
    if (reply.status == 401 || reply.status == 403) return UspsAnswer{{}, "The USPS service did not accept the user ID."};
    return ParseWebToolsReply(QString::fromUtf8(reply.body));
}
