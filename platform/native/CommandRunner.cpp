/*
 * Runs outside programs for the plug-in in two ways. One call spawns a program, collects its
 * stdout and stderr through two pipes under a deadline, then reaps it and turns its wait status
 * into a CommandResult. The other forks twice so that the program is detached, and learns over a
 * close-on-exec pipe whether the exec worked. The fake keeps both kinds of command in lists under
 * a mutex and lets a responder supply the results.
 */
#include "platform/native/CommandRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform::native {

namespace {

// Limit for each stream. Bytes past it are still read but dropped, because a program facing a full
// pipe would block in its write.
constexpr std::size_t kOutputLimit = 64 * 1024;

// The pointers borrow the strings of `argv`, so that vector must outlive the result and stay
// unchanged. The closing null is the end mark the exec family looks for.
std::vector<char*> argvOf(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    out.reserve(argv.size() + 1);
    for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// -1 means "not open", so this works on a pair that was never created or is half closed, and a
// second call does nothing.
void closeBoth(int fds[2]) {
    if (fds[0] >= 0) ::close(fds[0]);
    if (fds[1] >= 0) ::close(fds[1]);
    fds[0] = fds[1] = -1;
}

}  // namespace

CommandResult SystemCommandRunner::run(const std::vector<std::string>& argv,
                                       std::chrono::milliseconds timeout) {
    CommandResult result;
    if (argv.empty() || argv[0].empty()) {
        result.error = "no program";
        return result;
    }
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    // Close-on-exec keeps these descriptors out of the programs started here. If the second pipe
    // fails, the first is already open, so both pairs go through closeBoth.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        result.error = std::string("no pipe: ") + std::strerror(errno);
        closeBoth(out);
        closeBoth(err);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copy made by dup2 does not inherit close-on-exec: the program keeps stdout and stderr,
    // while the original pipe ends vanish at its exec.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> args = argvOf(argv);
    pid_t pid = -1;
    // The error number is the return value; errno is not used for it.
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // The parent had to drop its write ends, since the pipes report end of file only when no
    // writer is left. The -1 stops closeBoth from closing the same numbers again.
    out[1] = err[1] = -1;
    if (spawned != 0) {
        result.error = argv[0] + ": " + std::strerror(spawned);
        closeBoth(out);
        closeBoth(err);
        return result;
    }

    // Read both streams until they close, or until the time is up.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool timedOut = false;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&result.output, &result.error};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // 0 means the wait ran out; the top of the loop then sees the deadline and sets timedOut.
        if (ready <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                // With 65,000 bytes kept and 4,096 just read, only 65,536 - 65,000 = 536 are
                // appended.
                if (into[i]->size() < kOutputLimit)
                    into[i]->append(buffer,
                                    std::min<std::size_t>(std::size_t(n), kOutputLimit - into[i]->size()));
            } else if (n == 0 || errno != EINTR) {
                // poll() skips negative descriptors. The real one is still held in `out` or `err`
                // and is closed after the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    closeBoth(out);
    closeBoth(err);
    // The kill must come before the wait, which would otherwise last as long as the program does.
    // The pid cannot have been reused, because the child has not been reaped yet.
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        result.exitCode = -1;
        // Replaces any stderr text gathered so far; `output` keeps what arrived in time.
        result.error = argv[0] + ": no answer within " + std::to_string(timeout.count()) + " ms";
    } else if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else {
        result.exitCode = -1;
        result.error =
            argv[0] + ": ended by signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    return result;
}

bool SystemCommandRunner::start(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program";
        return false;
    }
    // Through a short-lived middle child, so the program belongs to no one here and is never left
    // for this process to reap; a pipe reports whether its exec worked.
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    // Built before the fork, so the children need not allocate memory between fork and exec.
    std::vector<char*> args = argvOf(argv);
    const pid_t middle = ::fork();
    if (middle < 0) {
        error = std::string("cannot start: ") + std::strerror(errno);
        closeBoth(report);
        return false;
    }
    if (middle == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t program = ::fork();
        // The middle child's exit status tells the parent whether the second fork worked. _exit
        // skips the exit handlers and stdio buffers copied from the parent.
        if (program != 0) ::_exit(program < 0 ? 1 : 0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execvp(args[0], args.data());
        const int code = errno;
        [[maybe_unused]] const ssize_t written = ::write(report[1], &code, sizeof code);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int code = 0;
    // Blocks until the last write end closes. A successful exec closes it with nothing written,
    // giving 0 bytes; a failed one delivers its errno first.
    const ssize_t n = ::read(report[0], &code, sizeof code);
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof code)) {
        error = argv[0] + ": " + std::strerror(code);
        return false;
    }
    // No errno arrived, but a non-zero status means the second fork failed and there was no exec
    // at all.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = argv[0] + ": could not be started";
        return false;
    }
    return true;
}

void FakeCommandRunner::setResponder(Responder responder) {
    std::lock_guard<std::mutex> guard(mutex_);
    responder_ = std::move(responder);
}

CommandResult FakeCommandRunner::run(const std::vector<std::string>& argv, std::chrono::milliseconds) {
    Responder responder;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        commands_.push_back(argv);
        responder = responder_;
    }
    // Called on a copy and outside the lock, so a responder may itself use this object without
    // deadlock.
    if (responder) return responder(argv);
    CommandResult ok;
    ok.exitCode = 0;
    return ok;
}

bool FakeCommandRunner::start(const std::vector<std::string>& argv, std::string&) {
    std::lock_guard<std::mutex> guard(mutex_);
    started_.push_back(argv);
    return true;
}

std::vector<std::vector<std::string>> FakeCommandRunner::commands() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return commands_;
}

std::vector<std::vector<std::string>> FakeCommandRunner::started() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return started_;
}

}  // namespace platform::native
