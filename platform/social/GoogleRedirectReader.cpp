/*
 * Sorts a redirect's query into one of three answers by checking the state before anything else.
 * The answer starts as Mismatch, so leaving early keeps that outcome.
 */
#include "platform/social/GoogleRedirectReader.h"

#include "platform/common/FormEncoding.h"

namespace platform::social {

RedirectAnswer GoogleRedirectReader::read(std::string_view query, std::string_view state) {
    RedirectAnswer answer;
    std::string code, returnedState, error;
    // Unknown names are skipped, and a repeated name keeps its last value.
    for (const auto& [name, value] : parseQuery(query)) {
        if (name == "code") code = value;
        if (name == "state") returnedState = value;
        if (name == "error") error = value;
    }
    // A redirect that does not carry our own state did not come from our request.
    if (state.empty() || returnedState != state) return answer;
    // A code wins over an error when both are present.
    if (code.empty()) {
        answer.outcome = RedirectAnswer::Outcome::Refused;
        answer.error = error.empty() ? std::string("no authorisation code") : error;
        return answer;
    }
    answer.outcome = RedirectAnswer::Outcome::Authorised;
    answer.code = code;
    return answer;
}

}  // namespace platform::social
