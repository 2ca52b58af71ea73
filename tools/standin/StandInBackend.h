// A stand-in for the game backend, for tests and for trying cloud save on one machine. It answers the
// Client REST calls the game makes (LoginWithFacebook, LoginWithGoogleAccount, LoginWithOpenIdConnect,
// UpdateUserData) on 127.0.0.1 only, in the service's envelopes, and keeps accounts, sessions and user
// data in SQLite.
//
// Credentials of the stand-in form only: a Google server auth code (or access token)
// "standin:<player id>", a Facebook access token "standin:<user id>", and for LoginWithOpenIdConnect
// (any ConnectionId; the stand-in's one connection is Google's, so both Google calls reach the same
// accounts) an ID token "standin:<player id>" or a JWT whose payload has "iss": "standin" and the
// player id as "sub" (its signature is not checked). Anything else is refused as the service refuses
// a bad token.
//
// It can be told to fail the next calls: with an error envelope, a slow reply, or a dropped connection
// (programmatically, or with --fail on the command line). Only a stand-in made with `failControl` (the
// command line's --fail) also takes the order over HTTP, from whoever reaches its port: POST
// /standin/fail {"mode":"error","count":1,"delayMs":0}; without it that path is not found.
//
// A connection gets 5 seconds for each read and write and a thread of its own (up to 64 at once), and
// the listening queue has room for a burst, so a client that trickles its request, or connects and
// says nothing, never keeps the others waiting. The database file is created readable by its owner only: it
// holds session tickets. Thread-safe; the server runs on its own threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace glwtool::standin {

class SqliteDatabase;

struct StandInOptions {
    bool failControl = false;  // answer POST /standin/fail
};

class StandInBackend {
  public:
    enum class FailMode { None, ErrorEnvelope, Slow, Drop };
    struct Failure {
        FailMode mode = FailMode::None;
        int count = 0;       // how many of the next Client calls fail this way (-1: all)
        int delayMs = 3000;  // Slow: how long the reply waits (then it answers normally)
    };

    // Opens (or creates) the database file; ":memory:" keeps everything in memory.
    explicit StandInBackend(const std::string& databasePath, StandInOptions options = {});
    ~StandInBackend();
    StandInBackend(const StandInBackend&) = delete;
    StandInBackend& operator=(const StandInBackend&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) on a thread of its own; returns the port, or -1.
    int start(int port = 0);
    // Blocks until stop() (for the command line).
    void wait();
    void stop();
    int port() const { return _port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }

    void setFailure(Failure failure);
    // Client calls answered so far (tests).
    int callCount() const { return _calls.load(); }

    // The stored user-data value of an account, by the stand-in credential's id; empty when none.
    std::string userDataValue(const std::string& kind, const std::string& externalId, const std::string& key);

  private:
    struct Reply;
    void routes(const StandInOptions& options);
    Reply handle(const std::string& call, const std::string& body, const std::string& ticket);
    Reply login(const std::string& kind, const std::string& body);
    Reply updateUserData(const std::string& body, const std::string& ticket);

    std::unique_ptr<SqliteDatabase> _db;
    std::mutex _dbLock;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = -1;
    std::mutex _failLock;
    Failure _failure;
    std::atomic<int> _calls{0};
};

}  // namespace glwtool::standin
