/*
 * Answers a small set of PlayFab-style client calls over HTTP on the loopback address, keeping
 * accounts, sessions and user data in SQLite. A request passes the route handler, which may apply
 * a planned failure, then handle(), which picks the call and turns exceptions into error replies.
 * A login finds or creates an account and issues a ticket; a data update needs that ticket to
 * learn whose data to change. Connection threads share one database connection under _dbLock,
 * while the planned failure has its own lock, so a delayed call does not hold up the database.
 */
#include "tools/standin/StandInBackend.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>

#include "tools/standin/ConnectionThreadPool.h"
#include "tools/standin/SqliteDatabase.h"

namespace glwtool::standin {

namespace {

using Json = nlohmann::ordered_json;
constexpr std::string_view kStandInPrefix = "standin:";
// One MiB: cpp-httplib refuses a larger request body before the route handler sees it.
constexpr std::size_t kMaxBody = 1024 * 1024;
// Each read or write of a connection may wait this long; a keep-alive connection waits as long for
// its next request.
constexpr std::time_t kSocketTimeoutSeconds = 5;
// An open connection occupies a thread even between requests, so with 64 connections open the next
// one waits in the queue until one closes.
constexpr std::size_t kMaxConnectionThreads = 64;

// cpp-httplib listens with a backlog of 5, fixed when the library was built: a burst of clients past
// that waits for the kernel to retry the connection, a second or more. Listening again on the bound
// socket gives the queue room for a burst.
class RoomyServer final : public httplib::Server {
  public:
    // Needs the socket that binding creates, so start() calls it after the bind and before the
    // accept loop.
    void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

// UTC in whole seconds with fixed-width fields, so comparing two of these strings as text also
// compares them in time.
std::string nowIso() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Writes two digits for each byte, high half first: 0xA7 becomes "A7", and 8 bytes give 16
// characters. The generator is shared by all callers and changes with every draw, hence the lock.
std::string randomHex(std::size_t bytes) {
    static std::mutex lock;
    static std::random_device device;
    static std::mt19937_64 generator(device());
    std::lock_guard guard(lock);
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto b = static_cast<unsigned>(generator() & 0xFF);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The id in a stand-in credential, or empty when the credential is not of that form.
std::string standInId(const std::string& credential) {
    // "standin:alice" gives "alice". The id must be 1 to 128 printable ASCII characters without
    // spaces; anything else yields an empty string, which callers treat as a refusal.
    if (credential.rfind(kStandInPrefix, 0) != 0) return {};
    std::string id = credential.substr(kStandInPrefix.size());
    if (id.empty() || id.size() > 128) return {};
    for (unsigned char c : id)
        if (c < 0x21 || c > 0x7E) return {};
    return id;
}

// The payload of a JWT ("header.payload.signature") decoded from base64url, or empty.
std::string jwtPayload(const std::string& token) {
    const auto first = token.find('.');
    // With no first dot, the search is skipped: npos + 1 would wrap to 0 and start again from the
    // beginning.
    const auto second = first == std::string::npos ? first : token.find('.', first + 1);
    if (second == std::string::npos) return {};
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (std::size_t i = first + 1; i < second; ++i) {
        const char c = token[i];
        int v = -1;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        if (c >= '0' && c <= '9') v = c - '0' + 52;
        if (c == '-') v = 62;
        if (c == '_') v = 63;
        if (c == '=') break;
        if (v < 0) return {};
        // Each character adds 6 bits, and a byte leaves as soon as 8 are waiting. For "eyJ" the
        // values are 30, 50 and 9: after two characters there are 12 bits, the top 8 give '{' and
        // 4 stay; the third makes 10, giving '"' and leaving 2. Old bits shifted off the top of
        // `bits` were already written, and fewer than 8 left at the end are dropped.
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The player id of a stand-in ID token: "standin:<id>", or a JWT issued by "standin".
std::string standInSubject(const std::string& idToken) {
    if (std::string id = standInId(idToken); !id.empty()) return id;
    // With exceptions off, a bad or empty payload parses to a discarded value, which is not an
    // object and so ends in the empty result below.
    const Json claims = Json::parse(jwtPayload(idToken), nullptr, false);
    if (!claims.is_object()) return {};
    const auto iss = claims.find("iss");
    const auto sub = claims.find("sub");
    if (iss == claims.end() || !iss->is_string() || *iss != "standin") return {};
    if (sub == claims.end() || !sub->is_string()) return {};
    // The subject goes back through standInId() so that both token forms obey the same length and
    // character rules and name the same account for the same id.
    return standInId(std::string(kStandInPrefix) + sub->get<std::string>());
}

// Only a JSON true counts: a missing member, the text "true" and the number 1 all read as false.
bool flag(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// A missing member, one of another type and an empty string look alike to the caller, so one
// empty() check covers all three.
std::string text(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The HTTP status and its JSON envelope, kept together so that the status line and the "code"
// member agree. Successful replies carry "data"; failed ones carry the error name, number and
// message instead.
struct StandInBackend::Reply {
    int status = 200;
    Json body;

    static Reply ok(Json data) {
        return {200, Json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}}};
    }
    static Reply error(int status, const char* statusText, const char* error, int errorCode,
                       std::string message) {
        return {status, Json{{"code", status},
                             {"status", statusText},
                             {"error", error},
                             {"errorCode", errorCode},
                             {"errorMessage", std::move(message)}}};
    }
};

StandInBackend::StandInBackend(const std::string& databasePath, StandInOptions options)
    : _db(std::make_unique<SqliteDatabase>(databasePath)), _server(std::make_unique<RoomyServer>()) {
    _db->exec("PRAGMA journal_mode=WAL");
    // IF NOT EXISTS lets an existing database file keep its accounts and tickets over a restart.
    // UNIQUE(kind, external_id) holds each outside identity to one account, and the primary key of
    // user_data is the conflict target that the upsert in updateUserData() relies on.
    _db->exec(
        "CREATE TABLE IF NOT EXISTS accounts ("
        " playfab_id TEXT PRIMARY KEY, kind TEXT NOT NULL, external_id TEXT NOT NULL,"
        " data_version INTEGER NOT NULL DEFAULT 0, created TEXT NOT NULL, last_login TEXT NOT NULL,"
        " UNIQUE(kind, external_id));"
        "CREATE TABLE IF NOT EXISTS sessions (ticket TEXT PRIMARY KEY, playfab_id TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS user_data ("
        " playfab_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, permission TEXT NOT NULL,"
        " last_updated TEXT NOT NULL, PRIMARY KEY(playfab_id, key));");
    routes(options);
}

StandInBackend::~StandInBackend() {
    stop();
}

void StandInBackend::routes(const StandInOptions& options) {
    _server->set_payload_max_length(kMaxBody);
    _server->set_read_timeout(kSocketTimeoutSeconds, 0);
    _server->set_write_timeout(kSocketTimeoutSeconds, 0);
    _server->set_keep_alive_timeout(kSocketTimeoutSeconds);
    // The server takes ownership of the queue returned here and deletes it when its accept loop
    // ends.
    _server->new_task_queue = [] { return new ConnectionThreadPool(kMaxConnectionThreads); };
    _server->Post(R"(/Client/([A-Za-z]+))", [this](const httplib::Request& request,
                                                   httplib::Response& response) {
        // Counts every call that reaches this route, those made to fail included.
        ++_calls;
        Failure failure;
        {
            // The plan is copied and counted down under the lock, then carried out on the copy, so
            // a sleeping call does not block the others. A count of 2 affects two calls and then
            // resets the mode to None; a negative count is not reduced and lasts until
            // setFailure() replaces it; 0 affects no call.
            std::lock_guard guard(_failLock);
            if (_failure.mode != FailMode::None && _failure.count != 0) {
                failure = _failure;
                if (_failure.count > 0 && --_failure.count == 0) _failure.mode = FailMode::None;
            }
        }
        if (failure.mode == FailMode::Drop) {
            // The connection ends before the promised body: the client sees a transport error.
            response.set_content_provider(64, "application/json",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        // A slow call is only delayed: it goes on to the normal handling below and gets its real
        // answer. A negative delay counts as none.
        if (failure.mode == FailMode::Slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, failure.delayMs)));
        Reply reply;
        // The call is not handled at all in this mode, so nothing in the database changes.
        if (failure.mode == FailMode::ErrorEnvelope) {
            reply = Reply::error(503, "ServiceUnavailable", "ServiceUnavailable", 1123,
                                 "The stand-in was told to fail");
        } else {
            reply =
                handle(request.matches[1].str(), request.body, request.get_header_value("X-Authorization"));
        }
        response.status = reply.status;
        response.set_content(reply.body.dump(), "application/json");
    });
    // Without this option the control route is not registered, and failures can be planned only
    // through setFailure().
    if (!options.failControl) return;
    _server->Post("/standin/fail", [this](const httplib::Request& request, httplib::Response& response) {
        const Json body = Json::parse(request.body, nullptr, false);
        Failure failure;
        const std::string mode = body.is_object() ? text(body, "mode") : std::string();
        // An unknown or missing mode, or a body that is not JSON, maps to None, so posting "{}"
        // cancels a planned failure.
        failure.mode = mode == "error"  ? FailMode::ErrorEnvelope
                       : mode == "slow" ? FailMode::Slow
                       : mode == "drop" ? FailMode::Drop
                                        : FailMode::None;
        if (body.is_object() && body.contains("count") && body["count"].is_number_integer())
            failure.count = body["count"].get<int>();
        else
            failure.count = 1;
        if (body.is_object() && body.contains("delayMs") && body["delayMs"].is_number_integer())
            failure.delayMs = body["delayMs"].get<int>();
        setFailure(failure);
        response.set_content("{}", "application/json");
    });
}

// Port 0 lets the system choose a free port. Returns the port in use, or -1 when binding fails, in
// which case no thread is started.
int StandInBackend::start(int port) {
    if (port == 0)
        _port = _server->bind_to_any_port("127.0.0.1");
    else
        _port = _server->bind_to_port("127.0.0.1", port) ? port : -1;
    if (_port <= 0) {
        _port = -1;
        return -1;
    }
    // The cast holds because the constructor always creates a RoomyServer.
    static_cast<RoomyServer&>(*_server).widenBacklog();
    // The accept loop runs on its own thread, and start() returns only once it is running, so a
    // caller can connect at once and a following stop() acts on a running server.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _port;
}

// Blocks until the accept loop ends.
void StandInBackend::wait() {
    if (_thread.joinable()) _thread.join();
}

// Ending the accept loop comes first, as the join would otherwise not return. After an earlier
// stop() or wait() the thread is no longer joinable, so the destructor can call this again.
void StandInBackend::stop() {
    if (_server) _server->stop();
    if (_thread.joinable()) _thread.join();
}

void StandInBackend::setFailure(Failure failure) {
    std::lock_guard guard(_failLock);
    _failure = failure;
}

// `kind` is the stored one, "facebook" or "google": OpenID logins are filed under "google".
// `externalId` is the bare id without the "standin:" prefix. An unknown player, a missing key and
// an empty value all return an empty string.
std::string StandInBackend::userDataValue(const std::string& kind, const std::string& externalId,
                                          const std::string& key) {
    std::lock_guard guard(_dbLock);
    auto query = _db->prepare(
        "SELECT d.value FROM user_data d JOIN accounts a ON a.playfab_id = d.playfab_id"
        " WHERE a.kind = ?1 AND a.external_id = ?2 AND d.key = ?3");
    query.bind(1, kind).bind(2, externalId).bind(3, key);
    return query.step() ? query.text(0) : std::string();
}

StandInBackend::Reply StandInBackend::handle(const std::string& call, const std::string& body,
                                             const std::string& ticket) {
    // Database and JSON errors thrown by a call become a 500 envelope here, so the client still
    // gets a reply in the usual form.
    try {
        if (call == "LoginWithFacebook") return login("facebook", body);
        if (call == "LoginWithGoogleAccount") return login("google", body);
        if (call == "LoginWithOpenIdConnect") return login("openid", body);
        if (call == "UpdateUserData") return updateUserData(body, ticket);
        return Reply::error(404, "NotFound", "APINotFound", 1133, "The stand-in does not answer " + call);
    } catch (const std::exception& e) {
        return Reply::error(500, "InternalServerError", "InternalError", 1110, e.what());
    }
}

// The request is checked in full before the database lock is taken. One transaction then finds or
// creates the account and opens a session, and the optional sections of the reply are read under
// the same lock.
StandInBackend::Reply StandInBackend::login(const std::string& kind, const std::string& body) {
    const Json request = Json::parse(body, nullptr, false);
    if (!request.is_object())
        return Reply::error(400, "BadRequest", "InvalidParams", 1000, "Request is not JSON");
    if (text(request, "TitleId").empty())
        return Reply::error(400, "BadRequest", "InvalidParams", 1000, "TitleId is required");
    std::string externalId;
    if (kind == "openid") {
        if (text(request, "ConnectionId").empty())
            return Reply::error(400, "BadRequest", "InvalidParams", 1000, "ConnectionId is required");
        externalId = standInSubject(text(request, "IdToken"));
        if (externalId.empty())
            return Reply::error(
                400, "BadRequest", "InvalidSignature", 1273,
                "Only stand-in ID tokens (standin:<player id>, or issued by standin) are accepted");
    } else if (kind == "facebook") {
        externalId = standInId(text(request, "AccessToken"));
        if (externalId.empty())
            return Reply::error(400, "BadRequest", "InvalidFacebookToken", 1013,
                                "Only stand-in tokens (standin:<user id>) are accepted");
    } else {
        externalId = standInId(text(request, "ServerAuthCode"));
        if (externalId.empty()) externalId = standInId(text(request, "AccessToken"));
        if (externalId.empty())
            return Reply::error(400, "BadRequest", "InvalidGoogleToken", 1026,
                                "Only stand-in codes (standin:<player id>) are accepted");
    }
    // The stand-in's one OpenID Connect connection is Google's: the same accounts as the Google call.
    const std::string accountKind = kind == "openid" ? std::string("google") : kind;
    const bool create = flag(request, "CreateAccount");
    // An absent or malformed section becomes an empty object, so every flag() on it below reads
    // false and the payload stays empty.
    const Json info =
        request.contains("InfoRequestParameters") && request["InfoRequestParameters"].is_object()
            ? request["InfoRequestParameters"]
            : Json::object();

    // Held until the reply is built, so the data version read in the transaction and the user data
    // rows read after it belong to the same state.
    std::lock_guard guard(_dbLock);
    std::string playFabId;
    bool newlyCreated = false;
    std::int64_t dataVersion = 0;
    const std::string now = nowIso();
    std::string ticket;
    _db->transaction([&] {
        auto find = _db->prepare(
            "SELECT playfab_id, data_version FROM accounts WHERE kind = ?1 AND external_id = ?2");
        find.bind(1, accountKind).bind(2, externalId);
        if (find.step()) {
            playFabId = find.text(0);
            dataVersion = find.integer(1);
        } else if (create) {
            // 8 random bytes make a 16-digit id. dataVersion stays 0, matching the column's
            // default for the new row.
            playFabId = randomHex(8);
            newlyCreated = true;
            _db->prepare(
                   "INSERT INTO accounts (playfab_id, kind, external_id, created, last_login) VALUES (?1, "
                   "?2, ?3, ?4, ?4)")
                .bind(1, playFabId)
                .bind(2, accountKind)
                .bind(3, externalId)
                .bind(4, now)
                .run();
        }
        // Neither found nor to be created. This leaves only the lambda, so the transaction commits
        // with nothing written and the error is returned after it.
        if (playFabId.empty()) return;
        _db->prepare("UPDATE accounts SET last_login = ?1 WHERE playfab_id = ?2")
            .bind(1, now)
            .bind(2, playFabId)
            .run();
        // The account id, two dashes and 32 hex digits. Rows of earlier logins are left in place,
        // so a new login does not end the player's other sessions.
        ticket = playFabId + "--" + randomHex(16);
        _db->prepare("INSERT INTO sessions (ticket, playfab_id) VALUES (?1, ?2)")
            .bind(1, ticket)
            .bind(2, playFabId)
            .run();
    });
    if (playFabId.empty()) return Reply::error(400, "BadRequest", "AccountNotFound", 1001, "User not found");

    Json payload = Json::object();
    if (flag(info, "GetUserAccountInfo"))
        payload["AccountInfo"] = {{"PlayFabId", playFabId}, {"Created", now}};
    if (flag(info, "GetPlayerProfile"))
        payload["PlayerProfile"] = {{"PlayerId", playFabId}, {"PublisherId", "STANDIN"}, {"LastLogin", now}};
    if (flag(info, "GetUserData")) {
        Json data = Json::object();
        // Each key maps to an object with its value, permission and time of last change. A player
        // without data gets an empty object, not a missing section.
        auto rows =
            _db->prepare("SELECT key, value, permission, last_updated FROM user_data WHERE playfab_id = ?1");
        rows.bind(1, playFabId);
        while (rows.step())
            data[rows.text(0)] = {
                {"LastUpdated", rows.text(3)}, {"Permission", rows.text(2)}, {"Value", rows.text(1)}};
        payload["UserData"] = std::move(data);
        payload["UserDataVersion"] = dataVersion;
    }
    // These two sections are present but empty when asked for, so a client that looks for them
    // finds an object.
    if (flag(info, "GetUserVirtualCurrency")) payload["UserVirtualCurrency"] = Json::object();
    if (flag(info, "GetTitleData")) payload["TitleData"] = Json::object();
    return Reply::ok({{"SessionTicket", ticket},
                      {"PlayFabId", playFabId},
                      {"NewlyCreated", newlyCreated},
                      {"InfoResultPayload", std::move(payload)},
                      {"LastLoginTime", now}});
}

// Checks run from cheap to costly: a ticket is present, the body is well formed, and only then is
// the ticket looked up. A malformed body with an unknown ticket is therefore answered with 400,
// not 401.
StandInBackend::Reply StandInBackend::updateUserData(const std::string& body, const std::string& ticket) {
    if (ticket.empty())
        return Reply::error(401, "Unauthorized", "NotAuthenticated", 1074,
                            "This API method requires a session ticket");
    const Json request = Json::parse(body, nullptr, false);
    if (!request.is_object())
        return Reply::error(400, "BadRequest", "InvalidParams", 1000, "Request is not JSON");
    // A missing, empty or non-text permission means Private.
    const std::string permission =
        text(request, "Permission").empty() ? "Private" : text(request, "Permission");
    if (permission != "Private" && permission != "Public")
        return Reply::error(400, "BadRequest", "InvalidParams", 1000, "Permission must be Private or Public");
    // Both lists are optional. A request with neither changes no key but still raises the data
    // version.
    const Json data = request.contains("Data") ? request["Data"] : Json::object();
    const Json remove = request.contains("KeysToRemove") ? request["KeysToRemove"] : Json::array();
    if (!data.is_object() || !remove.is_array())
        return Reply::error(400, "BadRequest", "InvalidParams", 1000,
                            "Data must be an object, KeysToRemove a list");
    // Null is let through because it asks for the key to be deleted; numbers, booleans and nested
    // values are refused. Checking everything before the transaction means a bad entry leaves the
    // earlier ones unwritten.
    for (const auto& [key, value] : data.items())
        if (key.empty() || !(value.is_string() || value.is_null()))
            return Reply::error(400, "BadRequest", "InvalidParams", 1000, "Data values must be text");
    for (const auto& key : remove)
        if (!key.is_string())
            return Reply::error(400, "BadRequest", "InvalidParams", 1000, "Keys must be text");

    std::lock_guard guard(_dbLock);
    std::string playFabId;
    {
        // The inner scope finalizes this statement before the transaction begins.
        auto session = _db->prepare("SELECT playfab_id FROM sessions WHERE ticket = ?1");
        session.bind(1, ticket);
        if (session.step()) playFabId = session.text(0);
    }
    if (playFabId.empty())
        return Reply::error(401, "Unauthorized", "InvalidSessionTicket", 1100, "Session ticket is not valid");
    std::int64_t version = 0;
    const std::string now = nowIso();
    // Writes, removals and the version change succeed or roll back together, so the version never
    // moves without its data.
    _db->transaction([&] {
        for (const auto& [key, value] : data.items()) {
            if (value.is_null()) {
                _db->prepare("DELETE FROM user_data WHERE playfab_id = ?1 AND key = ?2")
                    .bind(1, playFabId)
                    .bind(2, key)
                    .run();
                continue;
            }
            // Inserts the key or overwrites the row it already has. The permission applies to the
            // keys written by this call; other keys keep theirs.
            _db->prepare(
                   "INSERT INTO user_data (playfab_id, key, value, permission, last_updated) VALUES (?1, ?2, "
                   "?3, ?4, ?5)"
                   " ON CONFLICT(playfab_id, key) DO UPDATE SET value = ?3, permission = ?4, last_updated = "
                   "?5")
                .bind(1, playFabId)
                .bind(2, key)
                .bind(3, value.get<std::string>())
                .bind(4, permission)
                .bind(5, now)
                .run();
        }
        // Removals follow the writes, so a key named in both lists ends up deleted. Removing a key
        // that does not exist is no error.
        for (const auto& key : remove)
            _db->prepare("DELETE FROM user_data WHERE playfab_id = ?1 AND key = ?2")
                .bind(1, playFabId)
                .bind(2, key.get<std::string>())
                .run();
        // The version counts calls, not keys: at version 4, a call that writes three keys leaves
        // it at 5.
        _db->prepare("UPDATE accounts SET data_version = data_version + 1 WHERE playfab_id = ?1")
            .bind(1, playFabId)
            .run();
        // Read back inside the transaction, so the client is told the version its own update
        // produced.
        auto read = _db->prepare("SELECT data_version FROM accounts WHERE playfab_id = ?1");
        read.bind(1, playFabId);
        if (read.step()) version = read.integer(0);
    });
    return Reply::ok({{"DataVersion", version}});
}

}  // namespace glwtool::standin
