/*
 * Spawns a program with its standard output on a pipe and gathers that output in FPending, which
 * ReadLine and Stop share. The constructor needs the first line to learn the port; what arrives
 * after it stays in FPending until Stop adds the rest and returns it all. Stop sets FPid and
 * FOutput to -1, so the destructor can call it again after a caller has.
 */
#include "ApProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace apsim {

namespace {
constexpr int StartDeadlineMs = 120000;
}  // namespace

ApsimProcess::ApsimProcess(const std::string& program, const std::vector<std::string>& args) {
    int pipeFds[2];
    // Close-on-exec keeps both ends out of the spawned program; the dup2 copy on its standard
    // output does not carry the flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    std::vector<std::string> all = {program, "--address", "127.0.0.1", "--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of all, which must not change until the spawn has
    // returned.
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const int rc = ::posix_spawn(&FPid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // Our own write end is closed next: while it stayed open, the pipe would never report the end
    // of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    FOutput = pipeFds[0];
    if (rc != 0) {
        ::close(FOutput);
        FPid = -1;
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));
    }
    // "apsim: listening on 127.0.0.1:PORT with N devices". A generous deadline: a loaded machine
    // may take long to start the program and build its devices; one that ends early closes the pipe.
    const std::string line = ReadLine(StartDeadlineMs);
    const size_t colon = line.find("127.0.0.1:");
    if (colon == std::string::npos) {
        // A constructor that throws gets no destructor call, so the child is ended and the pipe
        // closed here.
        Stop();
        throw std::runtime_error("apsim did not report its port: " + line);
    }
    FPort = static_cast<uint16_t>(std::stoul(line.substr(colon + 10)));
}

ApsimProcess::~ApsimProcess() { Stop(); }

// On timeout, error or end of output, returns the unfinished text and leaves it in FPending.
std::string ApsimProcess::ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const size_t nl = FPending.find('\n');
        if (nl != std::string::npos) {
            std::string line = FPending.substr(0, nl);
            FPending.erase(0, nl + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return FPending;
        pollfd p{FOutput, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return FPending;
        char buf[4096];
        const ssize_t n = ::read(FOutput, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FPending;
        FPending.append(buf, static_cast<size_t>(n));
    }
}

std::string ApsimProcess::Stop() {
    std::string rest;
    if (FPid > 0) {
        ::kill(FPid, SIGTERM);
        int status = 0;
        ::waitpid(FPid, &status, 0);
        FPid = -1;
    }
    if (FOutput >= 0) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(FOutput, buf, sizeof buf)) > 0) FPending.append(buf, static_cast<size_t>(n));
        ::close(FOutput);
        FOutput = -1;
    }
    rest.swap(FPending);
    return rest;
}

}  // namespace apsim
