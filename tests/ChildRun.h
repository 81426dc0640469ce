#pragma once

// Runs one test of this executable in a child process that starts the way a user's program
// may start: under an open-file limit, with a signal ignored or blocked, as another user.
// What survives exec (limits, ignored signals, the signal mask, the user) the child keeps, and
// the code under test reads it at start as the program would.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace childrun {

// The child's environment carries the parent's argument under this name
constexpr const char* ARG_NAME = "GLYPHARY_CHILD_ARG";

// The argument when this process is the child, else null: the child's test skips without it.
inline const char* childArg()
{
    return std::getenv(ARG_NAME);
}

struct Result
{
    bool exited = false; // by exit, not by a signal
    int exitCode = -1;
    int signal = 0; // the signal that ended it
    bool timedOut = false;
    std::string output; // standard output and error
};

// Runs the test `name` (Suite.Test) of this executable with `arg` in a child. `prepare` runs
// in the child between fork and exec: async-signal-safe calls only.
inline Result run(const std::string& name, const std::string& arg, void (*prepare)(),
                  std::chrono::seconds timeout = std::chrono::seconds(120))
{
    // Everything exec needs is made before fork: the child may not allocate
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, std::strlen(ARG_NAME) + 1) !=
            std::string(ARG_NAME) + "=")
            env.emplace_back(*e);
    env.push_back(std::string(ARG_NAME) + "=" + arg);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=" + name;
    std::vector<char*> argv{self.data(), filter.data(), nullptr};

    Result r;
    int out[2];
    if (pipe(out) != 0)
        return r;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        if (prepare)
            prepare();
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return r;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) == 0) {
            r.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        r.output.append(buf, size_t(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exited = WIFEXITED(status);
    r.exitCode = r.exited ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return r;
}

// For EXPECT_TRUE(r) << r: how the child ended, and what it said
inline std::ostream& operator<<(std::ostream& os, const Result& r)
{
    if (r.timedOut)
        os << "timed out; ";
    if (r.signal)
        os << "ended by signal " << r.signal << " (" << strsignal(r.signal) << "); ";
    else if (r.exited)
        os << "exit code " << r.exitCode << "; ";
    return os << "output:\n" << r.output;
}

// Ended well, having run its test: a filter that matches nothing passes too
inline bool succeeded(const Result& r)
{
    return r.exited && r.exitCode == 0 && !r.timedOut &&
           r.output.find("[  PASSED  ] 1 test.") != std::string::npos;
}

} // namespace childrun
