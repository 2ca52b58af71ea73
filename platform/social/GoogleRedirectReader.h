// Reads what the browser brings back to the loopback redirect of a Google sign-in ("code=...&state=..."
// or "error=access_denied&state=..."), against the state the sign-in sent: a code to exchange, the
// player's refusal, or an answer that did not come from our request. Any text is read; nothing throws.
#pragma once

#include <string>
#include <string_view>

namespace platform::social {

struct RedirectAnswer {
    enum class Outcome { Authorised, Refused, Mismatch };
    Outcome outcome = Outcome::Mismatch;
    std::string code;   // Authorised: the authorisation code
    std::string error;  // Refused: the service's error ("access_denied"), or why there was no code
};

class GoogleRedirectReader {
  public:
    // Mismatch unless the query carries exactly `state` (never when `state` is empty).
    static RedirectAnswer read(std::string_view query, std::string_view state);
};

}  // namespace platform::social
