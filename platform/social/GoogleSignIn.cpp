/*
 * Signs the player in with OAuth's authorisation code flow and PKCE, or silently with a kept
 * refresh token. Authenticate() picks the route; the browser route listens on a loopback port,
 * opens the consent page and trades the returned code for tokens, and both routes end in
 * exchange(), which fills in the identity. A pending browser callback marks a sign-in as waiting,
 * and an attempt number lets late redirects be dropped. Callbacks that can outlive this object
 * hold a weak pointer to _alive and do nothing once it is gone.
 */
#include "platform/social/GoogleSignIn.h"

#include <nettle/sha2.h>

#include <random>

#include "engine/Engine.h"
#include "glw/BuildSettings.h"
#include "platform/common/FormEncoding.h"
#include "platform/common/Later.h"
#include "platform/http/HttpRequest.h"
#include "platform/social/GoogleTokenReader.h"

namespace platform::social {

namespace {

std::string base64Url(const std::uint8_t* bytes, std::size_t size) {
    return platform::base64UrlEncode(std::string_view(reinterpret_cast<const char*>(bytes), size));
}

// Unguessable text for the PKCE verifier and the state: 32 bytes from the system's random source.
std::string randomToken() {
    std::random_device device;
    std::uint8_t bytes[32];
    // random_device gives a wider number, of which one byte is kept. The 32 bytes make 43
    // base64url characters without padding, the shortest verifier PKCE allows.
    for (auto& b : bytes) b = static_cast<std::uint8_t>(device() & 0xFF);
    return base64Url(bytes, sizeof bytes);
}

std::string joinedScopes(const SignInConfiguration& configuration) {
    // "openid" is what makes the service return an ID token, so it is asked for even when the
    // configuration leaves it out, and not repeated when it is there.
    std::string scopes = "openid";
    for (const auto& scope : configuration.scopes)
        if (scope != "openid") scopes += " " + scope;
    return scopes;
}

}  // namespace

GoogleSignInSettings GoogleSignInSettings::fromBuild() {
    GoogleSignInSettings s;
    s.clientId = glw::build::kGoogleClientId;
    s.clientSecret = glw::build::kGoogleClientSecret;
    s.authUrl = glw::build::kGoogleAuthUrl;
    s.tokenUrl = glw::build::kGoogleTokenUrl;
    return s;
}

// The S256 method of PKCE: the raw 32-byte digest is encoded, not its hexadecimal text. The
// browser carries only this hash, while the verifier itself is sent later with the code.
std::string GoogleSignIn::codeChallenge(const std::string& verifier) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, verifier.size(), reinterpret_cast<const std::uint8_t*>(verifier.data()));
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
    return base64Url(digest, sizeof digest);
}

GoogleSignIn::GoogleSignIn(GoogleSignInSettings settings, std::shared_ptr<http::HttpClient> http,
                           UrlOpener opener)
    : _settings(std::move(settings)), _http(std::move(http)), _opener(std::move(opener)) {}

GoogleSignIn::~GoogleSignIn() {
    *_alive = false;
    // Ends the listener while the members its callbacks use still exist.
    if (_redirect) _redirect->stop();
}

void GoogleSignIn::SignOut() {
    _idToken.clear();
    _userId.clear();
    _userName.clear();
    // Saving an empty token is how the session is forgotten: Authenticate() takes an empty one as
    // none kept and opens the browser.
    if (_store.save) _store.save("");
}

void GoogleSignIn::Authenticate(AuthenticateCallback callback) {
    if (!IsAvailable()) {
        // Answered later, not from inside this call, so the caller has finished its own step
        // before the callback runs.
        deliverLater([callback] {
            if (callback) callback(false, "Google sign-in is not configured in this build");
        });
        return;
    }
    const std::string refresh = _store.load ? _store.load() : std::string();
    if (refresh.empty()) {
        browserSignIn(std::move(callback));
        return;
    }
    // A kept session: refresh silently; a refused refresh token is forgotten and the browser opens.
    std::weak_ptr<bool> alive = _alive;
    exchange({{"client_id", _settings.clientId},
              {"client_secret", _settings.clientSecret},
              {"grant_type", "refresh_token"},
              {"refresh_token", refresh}},
             [this, alive, callback](bool success, const std::string& error) {
                 if (alive.expired()) return;
                 // Only an error that begins with "invalid_grant" means the refresh token is no
                 // longer good. Others, such as a lost connection, are passed on and the token
                 // stays for the next try.
                 if (success || error.rfind("invalid_grant", 0) != 0) {
                     if (callback) callback(success, error);
                     return;
                 }
                 // Forgotten before the browser opens, so that giving up there does not leave the
                 // refused token to be tried again.
                 if (_store.save) _store.save("");
                 browserSignIn(callback);
             });
}

// Uses nothing but the answer, since it is called from the listener's thread while the main thread
// may be changing the members.
LoopbackRedirect::Page GoogleSignIn::pageFor(const RedirectAnswer& answer) {
    switch (answer.outcome) {
        case RedirectAnswer::Outcome::Authorised:
            return {"Signed in",
                    "You are signed in with Google. You may close this tab and return to Glyphwell."};
        case RedirectAnswer::Outcome::Refused:
            if (answer.error == "access_denied")
                return {"Sign-in cancelled",
                        "You did not let Glyphwell sign you in. You may close this tab; the game offers to "
                        "try again or to play offline."};
            return {"Sign-in failed",
                    "Google did not sign you in. You may close this tab; the game offers to try again or "
                    "to play offline."};
        case RedirectAnswer::Outcome::Mismatch:
            break;
    }
    return {"Sign-in did not match",
            "This answer does not belong to the sign-in Glyphwell is waiting for, so nothing was signed in. "
            "You may close this tab."};
}

GoogleSignIn::AuthenticateCallback GoogleSignIn::endBrowserWait() {
    AuthenticateCallback callback = std::move(_browserCallback);
    // A moved-from std::function has no promised value, and an empty one is what tells the other
    // methods that nothing is waiting.
    _browserCallback = nullptr;
    // Makes the number held by the current redirect handler stale, so a second or late redirect is
    // ignored.
    ++_browserAttempt;
    if (_presenter) _presenter(false);
    return callback;
}

void GoogleSignIn::CancelSignIn() {
    // Only the wait for the browser can be cancelled; once the code is being exchanged the
    // callback is no longer here and this does nothing.
    if (!_browserCallback) return;
    if (_redirect) _redirect->stop();
    // The wait ends at once, so a new sign-in can begin before the cancelled one's callback has
    // been delivered.
    AuthenticateCallback callback = endBrowserWait();
    std::weak_ptr<bool> alive = _alive;
    deliverLater([alive, callback] {
        if (!alive.expired() && callback) callback(false, "the player cancelled the sign-in");
    });
}

void GoogleSignIn::browserSignIn(AuthenticateCallback callback) {
    const std::string verifier = randomToken();
    const std::string state = randomToken();
    if (_browserCallback) {
        // One browser sign-in at a time: the one already waiting goes on.
        deliverLater([callback] {
            if (callback) callback(false, "a sign-in is already waiting in the browser");
        });
        return;
    }
    _redirect = std::make_unique<LoopbackRedirect>();
    std::weak_ptr<bool> alive = _alive;
    // The handler keeps this number. A redirect counts only while it is still the current one and
    // a callback is waiting.
    const std::uint64_t attempt = ++_browserAttempt;
    auto onRedirect = [this, alive, attempt, verifier, state](const std::string& query,
                                                              const std::string& error) {
        if (alive.expired() || attempt != _browserAttempt || !_browserCallback) return;
        // The wait is closed before any outcome is reported, so a callback that starts another
        // sign-in is not told that one is already waiting.
        AuthenticateCallback callback = endBrowserWait();
        if (!error.empty()) {
            if (callback) callback(false, error);
            return;
        }
        const RedirectAnswer answer = GoogleRedirectReader::read(query, state);
        if (answer.outcome == RedirectAnswer::Outcome::Mismatch) {
            if (callback) callback(false, "the sign-in answer did not match the request");
            return;
        }
        if (answer.outcome == RedirectAnswer::Outcome::Refused) {
            if (callback) callback(false, answer.error);
            return;
        }
        // The token service hashes this verifier and compares it with the challenge sent earlier,
        // so a code taken from the redirect is useless without it. The redirect address must also
        // repeat the one in the first request.
        exchange({{"client_id", _settings.clientId},
                  {"client_secret", _settings.clientSecret},
                  {"code", answer.code},
                  {"code_verifier", verifier},
                  {"grant_type", "authorization_code"},
                  {"redirect_uri", _redirect ? _redirect->redirectUri() : std::string()}},
                 callback);
    };
    // The page is chosen on the listener's thread from the state alone.
    auto choosePage = [state](const std::string& query) {
        return pageFor(GoogleRedirectReader::read(query, state));
    };
    // Listening has to start before the address is built, because the redirect address needs the
    // port, and before the browser opens, because the answer may come quickly.
    if (_redirect->start(_settings.browserTimeout, onRedirect, choosePage) < 0) {
        deliverLater([callback] {
            if (callback) callback(false, "no loopback port for the sign-in");
        });
        return;
    }
    // An authorisation address that already has a query is extended with "&". access_type
    // "offline" asks Google for the refresh token that later silent sign-ins use.
    const std::string url = _settings.authUrl +
                            (_settings.authUrl.find('?') == std::string::npos ? "?" : "&") +
                            formEncode({{"client_id", _settings.clientId},
                                        {"redirect_uri", _redirect->redirectUri()},
                                        {"response_type", "code"},
                                        {"scope", joinedScopes(_configuration)},
                                        {"code_challenge", codeChallenge(verifier)},
                                        {"code_challenge_method", "S256"},
                                        {"state", state},
                                        {"access_type", "offline"}});
    bool opened = false;
    // An opener given to the constructor takes the place of the engine's; with neither, the
    // sign-in fails as a browser that did not open.
    if (_opener)
        opened = _opener(url);
    else if (engine::Engine* e = engine::Engine::current())
        opened = e->application().openURL(url);
    if (!opened) {
        _redirect->stop();
        deliverLater([callback] {
            if (callback) callback(false, "the browser could not be opened");
        });
        return;
    }
    // Kept only once the browser is open, so the failures above leave nothing waiting and never
    // show the waiting notice.
    _browserCallback = std::move(callback);
    if (_presenter) _presenter(true);
}

// Serves both the refresh and the code exchange, which differ only in their fields. The identity
// changes only when the tokens were read in full; a failure leaves the previous one in place.
void GoogleSignIn::exchange(const FormFields& fields, AuthenticateCallback callback) {
    auto request = http::Request::create(_settings.tokenUrl, "POST");
    request->setHeader("Content-Type", "application/x-www-form-urlencoded");
    request->setBody(formEncode(fields));
    std::weak_ptr<bool> alive = _alive;
    request->onFinished([this, alive, callback](http::Request& r) {
        if (alive.expired()) return;
        const http::Response* response = r.response();
        // No usable HTTP answer came: the request's own error is reported, or the name of its
        // state when it has none.
        if (r.state() != http::RequestState::Finished || response == nullptr) {
            if (callback)
                callback(false, r.error().empty() ? std::string(http::stateName(r.state())) : r.error());
            return;
        }
        // The reader gives either tokens or a reason as text. That reason is what Authenticate()
        // searches for "invalid_grant".
        auto read = GoogleTokenReader::read(response->statusCode, response->bodyText());
        if (auto* reason = std::get_if<std::string>(&read)) {
            if (callback) callback(false, *reason);
            return;
        }
        auto& tokens = std::get<GoogleTokens>(read);
        _idToken = tokens.IdToken;
        _userId = tokens.Subject;
        _userName = tokens.Name;
        // An answer to a refresh often brings no new refresh token; the kept one must then stay
        // and not be overwritten with nothing.
        if (!tokens.RefreshToken.empty() && _store.save) _store.save(tokens.RefreshToken);
        if (callback) callback(true, {});
    });
    request->send(_http ? _http : http::defaultClient());
}

void GoogleSignIn::GetServerAuthCode(bool reauthenticate, AuthCodeCallback callback) {
    // What is handed out is the ID token, empty when nobody is signed in. It is copied now, so a
    // sign-out before the delivery does not change the answer.
    if (!reauthenticate || _idToken.empty()) {
        const std::string token = _idToken;
        deliverLater([callback, token] {
            if (callback) callback(token);
        });
        return;
    }
    // A fresh credential for a later sign-in (an ID token lives an hour): refresh, or, without a kept
    // session, sign in again.
    _idToken.clear();
    std::weak_ptr<bool> alive = _alive;
    Authenticate([this, alive, callback](bool success, const std::string&) {
        if (alive.expired()) return;
        // exchange() stores the new token before it reports success, so it can be read here.
        if (callback) callback(success ? _idToken : std::string());
    });
}

}  // namespace platform::social
