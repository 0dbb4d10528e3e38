#pragma once
// An HTTP client that sends nothing: it keeps every request it is handed and
// answers each with `reply` (no reply at all unless a test sets one); a
// started request finishes with it on the next turn of the event loop.
#include "platform/HttpClient.h"

#include <QTimer>

#include <memory>
#include <vector>

class RecordingHttpClient : public platform::HttpClient {
public:
    RecordingHttpClient() {
        reply.failure = platform::HttpReply::Failure::NoReply;
        reply.errorText = "not sent";
    }

    platform::HttpReply reply;
    std::vector<platform::HttpRequest> sent;

    platform::HttpReply Send(const platform::HttpRequest& request) override {
        sent.push_back(request);
        return reply;
    }
    std::unique_ptr<platform::HttpTransfer> Start(const platform::HttpRequest& request) override {
        sent.push_back(request);
        auto transfer = std::make_unique<Transfer>();
        QTimer::singleShot(0, transfer.get(), [t = transfer.get(), answer = reply] {
            if (!t->cancelled) emit t->finished(answer);
        });
        return transfer;
    }

private:
    struct Transfer : platform::HttpTransfer {
        bool cancelled = false;
        void Cancel() override { cancelled = true; }
    };
};
