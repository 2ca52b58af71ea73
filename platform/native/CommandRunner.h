// Runs the desktop's own programs (systemd-run, systemctl, the game itself) for the native plug-in.
// A command is an argument vector handed to the program as it stands: no shell ever reads it, so no
// text in it is split, expanded or run. Callers still check what they put in (ids, paths): the
// programs themselves may read meaning into an argument (systemd expands "$NAME" in a unit's command).
//
// SystemCommandRunner starts the program by name through PATH; FakeCommandRunner records the
// commands and answers them as a test says. run() may be called from any one thread at a time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::native {

struct CommandResult {
    // The program's exit status; -1 when it could not be started, was killed, or ran out of time
    // (the reason is then in `error`).
    int exitCode = -1;
    std::string output;  // what it wrote to stdout (the first 64 KiB)
    std::string error;   // what it wrote to stderr, or why it did not run
    bool ok() const { return exitCode == 0; }
};

class CommandRunner {
  public:
    virtual ~CommandRunner() = default;
    // Runs the program argv[0] with the arguments and waits for it (at most `timeout`; then it is
    // killed). Its stdin is empty.
    virtual CommandResult run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) = 0;
    // Starts the program and leaves it running on its own (a new session, outliving this process).
    // False, with the reason in `error`, when it could not be started.
    virtual bool start(const std::vector<std::string>& argv, std::string& error) = 0;
};

class SystemCommandRunner : public CommandRunner {
  public:
    CommandResult run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) override;
    bool start(const std::vector<std::string>& argv, std::string& error) override;
};

class FakeCommandRunner : public CommandRunner {
  public:
    // The answer to a command (by default: exit 0, no output).
    using Responder = std::function<CommandResult(const std::vector<std::string>& argv)>;
    void setResponder(Responder responder);

    CommandResult run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) override;
    bool start(const std::vector<std::string>& argv, std::string& error) override;

    // Every command run and every program started, in order.
    std::vector<std::vector<std::string>> commands() const;
    std::vector<std::vector<std::string>> started() const;

  private:
    mutable std::mutex mutex_;
    Responder responder_;
    std::vector<std::vector<std::string>> commands_, started_;
};

}  // namespace platform::native
