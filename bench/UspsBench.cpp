// The USPS check's own work around one request: building it, and reading the
// largest reply the HTTP client accepts (1 MB).
#include "database/AddressesService.h"
#include "database/WebToolsService.h"
#include "platform/linux/QtHttpClient.h"

#include <benchmark/benchmark.h>

// Four lines: an ampersand, an attention line, an apartment, and a last line with city, state and
// ZIP.
static const QString kAddress =
    "JOHN SMITH & SONS, LLC\r\nATTN BILLING\r\n123 MAIN ST APT 4\r\nANYTOWN, ST 12345";

static void BM_UspsWebToolsRequest(benchmark::State& state) {
    // SplitForUsps runs inside the loop, so splitting the address is timed together with building
    // the URL.
    for (auto _ : state)
        benchmark::DoNotOptimize(WebToolsUrl("https://usps.example", "ID1", *SplitForUsps(kAddress)));
}
BENCHMARK(BM_UspsWebToolsRequest);

static void BM_UspsWebToolsLargestReply(benchmark::State& state) {
    // The filler is kMaxReplyBytes minus 200 characters, and the tags around it take fewer than
    // 200. The reply stays just under the client's limit, with the address fields after the
    // filler.
    const QString reply =
        "<AddressValidateResponse><Address ID=\"0\">" +
        QString(int(platform::QtHttpClient::kMaxReplyBytes) - 200, 'x') +
        "<Address2>1 ELM</Address2><City>X</City><State>ST</State><Zip5>12345</Zip5></Address>";
    for (auto _ : state) benchmark::DoNotOptimize(ParseWebToolsReply(reply));
}
BENCHMARK(BM_UspsWebToolsLargestReply)->Unit(benchmark::kMicrosecond);

static void BM_UspsAddressesLargestReply(benchmark::State& state) {
    // The filler sits in a string of additionalInfo ahead of the address object, so the parser
    // reads past nearly the whole limit before it reaches the fields.
    const QByteArray reply =
        R"({"additionalInfo":{"note":")" +
        QByteArray(int(platform::QtHttpClient::kMaxReplyBytes) - 200, 'x') +
        R"("},"address":{"streetAddress":"1 ELM","city":"X","state":"ST","ZIPCode":"12345"}})";
    for (auto _ : state) benchmark::DoNotOptimize(ParseAddressesReply(reply));
}
BENCHMARK(BM_UspsAddressesLargestReply)->Unit(benchmark::kMicrosecond);
