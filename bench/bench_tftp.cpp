// Serving one 32 MB image to the tftp-hpa client: our server against Debian's tftpd-hpa on
// loopback, in the same run. Reports both times and their ratio (ours / reference).
// The reference daemon is unpacked into the build folder by scripts/fetch-reference-tftpd.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Application.h"
#include "KsTFTPServer.h"
#include "SocketNotifier.h"
#include "SysUtils.h"
#include "UdpSocket.h"

extern char** environ;

namespace {

constexpr size_t ImageSize = 32u * 1024 * 1024;

pid_t Spawn(const std::vector<std::string>& args, bool quiet = true) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (quiet) posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Waits for a child while the message loop keeps serving (our server runs in this thread).
int PumpUntilExit(pid_t pid) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    int status = -1;
    bool done = false;
    TSocketNotifier notifier(fd, [&] { done = ::waitpid(pid, &status, WNOHANG) == pid; });
    while (!done) Application->WaitMessage(1000);
    notifier.SetEnabled(false);
    ::close(fd);
    return status;
}

std::string ReadFile(const std::string& path) {
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[1 << 16];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
}

uint16_t FreeLoopbackPort() {
    TUdpSocket probe;
    probe.Open(0x7F000001, 0);
    return probe.LocalPort();
}

std::string ReferenceDaemon() {
    const std::string dest = std::string(VANTREL_BINARY_DIR) + "/reference-tftpd";
    const std::string daemon = dest + "/usr/sbin/in.tftpd";
    if (::access(daemon.c_str(), X_OK) != 0) {
        const std::string cmd =
            std::string(VANTREL_SOURCE_DIR) + "/scripts/fetch-reference-tftpd '" + dest + "' >/dev/null";
        if (std::system(cmd.c_str()) != 0) return "";
    }
    return ::access(daemon.c_str(), X_OK) == 0 ? daemon : "";
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_Serve32MBToTftpHpa(benchmark::State& state) {
    char pattern[] = "/tmp/vantrel-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string root = std::string(pattern) + "/";
    std::string image(ImageSize, '\0');
    std::mt19937 rng(5);
    for (auto& c : image) c = static_cast<char>(rng());
    {
        FILE* f = std::fopen((root + "image.bin").c_str(), "wb");
        std::fwrite(image.data(), 1, image.size(), f);
        std::fclose(f);
        ::chmod((root + "image.bin").c_str(), 0644);
    }

    const std::string daemon = ReferenceDaemon();
    if (daemon.empty()) {
        state.SkipWithError("tftpd-hpa could not be unpacked (scripts/fetch-reference-tftpd)");
        return;
    }
    const uint16_t refPort = FreeLoopbackPort();
    std::vector<std::string> refArgs = {daemon, "-L", "-a", "127.0.0.1:" + std::to_string(refPort)};
    std::string refName = "image.bin";
    if (::geteuid() == 0) {
        refArgs.insert(refArgs.end(), {"-u", "root", "-s", root});
    } else {
        refArgs.insert(refArgs.end(), {"-u", std::getenv("USER") ? std::getenv("USER") : "nobody"});
        refName = root + "image.bin";
    }
    const pid_t ref = Spawn(refArgs, false);
    ::usleep(200000);

    KsTFTPServer server(nullptr);
    server.SetTimeout(500, 3);
    server.Start(root, 0);
    const std::string ourPort = std::to_string(server.Port());
    const std::string out = root + "copy.bin";

    double ours = 0, reference = 0;
    bool identical = true;
    int round = 0;
    for (auto _ : state) {
        double t[2] = {0, 0};
        // Alternate which server goes first, so that neither always finds a warm cache.
        for (int k = 0; k < 2; ++k) {
            const bool ourTurn = (k == 0) == (round % 2 == 0);
            ::unlink(out.c_str());
            const auto start = std::chrono::steady_clock::now();
            if (ourTurn) {
                const pid_t c = Spawn({"tftp", "-m", "binary", "127.0.0.1", ourPort, "-c", "get", "image.bin", out});
                PumpUntilExit(c);
                t[0] = Seconds(start);
            } else {
                const pid_t c =
                    Spawn({"tftp", "-m", "binary", "127.0.0.1", std::to_string(refPort), "-c", "get", refName, out});
                int status = 0;
                ::waitpid(c, &status, 0);
                t[1] = Seconds(start);
            }
            state.PauseTiming();
            identical = identical && ReadFile(out) == image;
            state.ResumeTiming();
        }
        ++round;
        ours += t[0];
        reference += t[1];
        state.SetIterationTime(t[0]);
    }
    ::kill(ref, SIGTERM);
    ::waitpid(ref, nullptr, 0);
    server.Stop();
    if (!identical) state.SkipWithError("a copy differs from the image");
    state.counters["ours_s"] = ours / round;
    state.counters["reference_s"] = reference / round;
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
    state.SetBytesProcessed(static_cast<int64_t>(ImageSize) * round);
    ::unlink(out.c_str());
    ::unlink((root + "image.bin").c_str());
    ::rmdir(root.c_str());
}

BENCHMARK(BM_Serve32MBToTftpHpa)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    TApplication app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
