// Whatever Facebook's Graph service, its device login flow, Google's token endpoint or the browser at
// the loopback redirect (or something pretending to be them) sends back: no reader may crash, and a
// success must hold what callers use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "platform/common/FormEncoding.h"
#include "platform/facebook/GraphReplyReader.h"
#include "platform/social/GoogleRedirectReader.h"
#include "platform/social/GoogleTokenReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    const auto graph = facebook::GraphReplyReader::readGraph(200, body);
    if (graph.Error.empty() && !graph.ResultDictionary.is_object()) std::abort();
    const auto code = facebook::GraphReplyReader::readDeviceCode(200, body);
    if (const auto* c = std::get_if<facebook::DeviceCode>(&code))
        if (c->Code.empty() || c->Interval < 1) std::abort();
    const auto status = facebook::GraphReplyReader::readDeviceStatus(200, body);
    if (status.state == facebook::DeviceStatus::State::Authorised && status.AccessToken.empty()) std::abort();

    const auto tokens = social::GoogleTokenReader::read(200, body);
    if (const auto* t = std::get_if<social::GoogleTokens>(&tokens))
        if (t->AccessToken.empty() || t->Subject.empty()) std::abort();
    (void)social::GoogleTokenReader::jwtPayload(body);
    // The loopback redirect's query comes from the browser.
    (void)parseQuery(body);
    const auto redirect = social::GoogleRedirectReader::read(body, "expected-state");
    if (redirect.outcome == social::RedirectAnswer::Outcome::Authorised && redirect.code.empty())
        std::abort();
    return 0;
}
