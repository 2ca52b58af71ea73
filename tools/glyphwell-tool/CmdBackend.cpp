// glyphwell-tool backend: the stand-in game backend, for trying cloud save on one machine.
//
//   backend serve --port P --db FILE [--fail error|slow|drop[:COUNT]]
//
// Listens on 127.0.0.1:P only until interrupted, keeping accounts and user data in the SQLite file
// (created readable by its owner only). With --fail it also takes further failure orders over HTTP
// (POST /standin/fail).
// It accepts stand-in credentials only: a Google server auth code "standin:<player id>", a Facebook
// access token "standin:<user id>" (what `glyphwell --stand-in-sign-in` produces).
#include <pthread.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "tools/glyphwell-tool/ToolCommand.h"
#include "tools/standin/StandInBackend.h"

namespace {

using glwtool::standin::StandInBackend;

constexpr const char* kName = "backend";

bool parseFailure(const std::string& text, StandInBackend::Failure& out) {
    const auto colon = text.find(':');
    const std::string mode = text.substr(0, colon);
    if (mode == "error")
        out.mode = StandInBackend::FailMode::ErrorEnvelope;
    else if (mode == "slow")
        out.mode = StandInBackend::FailMode::Slow;
    else if (mode == "drop")
        out.mode = StandInBackend::FailMode::Drop;
    else
        return false;
    out.count = -1;
    if (colon != std::string::npos) {
        try {
            std::size_t used = 0;
            out.count = std::stoi(text.substr(colon + 1), &used);
            if (used != text.size() - colon - 1 || out.count <= 0) return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

int run(const std::vector<std::string>& args) {
    const std::string usage = "usage: backend serve --port P --db FILE [--fail error|slow|drop[:COUNT]]";
    if (args.empty() || args[0] != "serve") return glwtool::fail(kName, usage);
    int port = -1;
    std::string db;
    StandInBackend::Failure failure;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--port" && hasValue) {
            try {
                std::size_t used = 0;
                port = std::stoi(args[++i], &used);
                if (used != args[i].size()) port = -1;
            } catch (const std::exception&) {
                port = -1;
            }
            if (port < 0 || port > 65535)
                return glwtool::fail(kName, "--port needs a number from 0 to 65535");
        } else if (a == "--db" && hasValue) {
            db = args[++i];
        } else if (a == "--fail" && hasValue) {
            if (!parseFailure(args[++i], failure))
                return glwtool::fail(kName, "--fail needs error, slow or drop[:COUNT]");
        } else {
            return glwtool::fail(kName, usage);
        }
    }
    if (port < 0 || db.empty()) return glwtool::fail(kName, usage);
    // Interrupts are taken by this thread with sigwait (blocked before the server's threads start, so
    // they inherit the mask), and the server is stopped from ordinary code, not a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Asking for failures also opens the HTTP control that orders more (POST /standin/fail); an
    // ordinary stand-in takes no orders from whoever reaches its port.
    const bool failing = failure.mode != StandInBackend::FailMode::None;
    StandInBackend backend(db, {.failControl = failing});
    if (failing) backend.setFailure(failure);
    if (backend.start(port) < 0)
        return glwtool::fail(kName, "cannot listen on 127.0.0.1:" + std::to_string(port));
    std::cout << "backend: stand-in listening on " << backend.url() << " (database " << db << ")"
              << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    backend.stop();
    std::cout << "backend: stopped" << std::endl;
    return 0;
}

const glwtool::ToolCommand registration(kName, "serve --port P --db FILE [--fail MODE[:COUNT]]",
                                        "the stand-in game backend on 127.0.0.1 (SQLite storage)", run);

}  // namespace
