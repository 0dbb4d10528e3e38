#pragma once
// An HTTP client that sends nothing: it keeps every request it is handed and
// answers each with `reply` (no reply at all unless a test sets one).
#include "platform/HttpClient.h"

#include <vector>

class RecordingHttpClient : public platform::HttpClient {
public:
    platform::HttpReply reply{platform::HttpReply::Failure::NoReply, 0, {}, "not sent"};
    std::vector<platform::HttpRequest> sent;

    platform::HttpReply Send(const platform::HttpRequest& request) override {
        sent.push_back(request);
        return reply;
    }
};
