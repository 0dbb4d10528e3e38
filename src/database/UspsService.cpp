/*
 * Turns a failed or unusable HTTP reply into an answer marked noReply, with a message that names
 * the service's host and the cause. The cases are checked in order: a transport failure
 * (connection, certificate or timeout), a reply that broke off, a server status of 500 or above,
 * and otherwise an empty reply.
 */
#include "database/UspsService.h"

#include <QUrl>

UspsAnswer NoReplyAnswer(const platform::HttpReply& reply, const QUrl& url, int timeoutMs) {
    using platform::HttpReply;
    const QString host = url.host();
    QString why;
    if (reply.failure == HttpReply::Failure::NoReply) {
        switch (reply.cause) {
        case HttpReply::Cause::Connection:
            why = "No connection to the USPS service at " + host + " could be made.\r\n\r\nThe system said: " +
                  reply.errorText;
            break;
        case HttpReply::Cause::Certificate:
            why = "The identity of the USPS service at " + host +
                  " could not be verified: its certificate is not trusted. Nothing was sent to it.";
            break;
        case HttpReply::Cause::Timeout:
            why = "The USPS service at " + host + " did not answer within " + QString::number(timeoutMs / 1000.0) +
                  " seconds.";
            break;
        }
    } else if (reply.failure == HttpReply::Failure::Incomplete) {
        why = "The reply of the USPS service at " + host + " broke off.\r\n\r\nThe system said: " + reply.errorText;
    } else if (reply.status >= 500) {
        why = "The USPS service at " + host + " is not working at the moment (" + QString::number(reply.status) +
              (reply.reason.isEmpty() ? QString() : ' ' + reply.reason) + ").";
    } else {
        why = "The USPS service at " + host + " sent an empty reply.";
    }
    UspsAnswer answer;
    answer.error = why;
    // Marking noReply lets the caller offer a retry.
    answer.noReply = true;
    return answer;
}
