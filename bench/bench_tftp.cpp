// Our TFTP server against Debian's tftpd-hpa and atftpd on loopback, interleaved in the same run:
// one 32 MB image to the tftp-hpa client (also the CPU time per block against atftpd), 50
// parallel 8 MB downloads with each of the real clients (tftp-hpa, atftp, curl), and one 8 MB
// upload from tftp-hpa; and 100 and 200 parallel 8 MB downloads, each from a loopback address of
// its own (one address may hold only 64 sessions of ours), against atftpd. Reports the median
// times of the rounds and their ratios (ours / reference), and the servers' CPU time per block
// sent; a benchmark whose last argument is 1 runs `stress-ng --cpu 8` beside the servers the whole
// time. The reference daemons are unpacked into the build folder by scripts/fetch-reference-tftpd.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Application.h"
#include "KsTFTPServer.h"
#include "SocketNotifier.h"
#include "SysUtils.h"
#include "UdpSocket.h"

extern char** environ;

namespace {

constexpr size_t ImageSize = 32u * 1024 * 1024;

// The program with its arguments, its input from /dev/null and, when quiet, its output too; in a
// process group of its own when ownGroup is set. Its process id, -1 when it could not be started.
pid_t Spawn(const std::vector<std::string>& args, bool quiet = true, bool ownGroup = false) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (quiet) posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (ownGroup) {
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Runs the commands as client processes at once and returns when the last has exited. A thread of
// its own spawns them and waits for them, so that this thread, which runs our server, serves
// requests from the first client on, as the reference daemons serve theirs in their own processes
// (spawning 50 clients from this thread held our server's requests back behind the spawning, which
// a busy machine stretches). With ours set, this thread pumps its message loop meanwhile; the
// thread's end wakes it through an event descriptor. Returns how many clients failed (could not be
// started, or exited with a status other than 0).
int RunClients(const std::vector<std::vector<std::string>>& commands, bool ours,
               std::vector<bool>* succeeded = nullptr) {
    const int done = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::atomic<bool> finished{false};
    int failed = 0;
    if (succeeded) succeeded->assign(commands.size(), false);
    std::thread runner([&] {
        std::vector<pid_t> pids;
        for (const auto& command : commands) pids.push_back(Spawn(command));
        for (size_t i = 0; i < pids.size(); ++i) {
            int status = 0;
            const pid_t pid = pids[i];
            if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++failed;
            else if (succeeded)
                (*succeeded)[i] = true;
        }
        finished = true;
        const uint64_t one = 1;
        if (::write(done, &one, sizeof one) < 0) std::perror("eventfd");
    });
    if (ours) {
        TSocketNotifier notifier(done, [] {});
        while (!finished) Application->WaitMessage(1000);
        notifier.SetEnabled(false);
    }
    runner.join();
    ::close(done);
    return failed;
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

// A new temporary folder named prefix + six characters in $TMPDIR (default /tmp), its path with a
// "/" at the end; empty when it cannot be made. (TMPDIR=/dev/shm keeps the files off the disk.)
std::string MakeTempFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

// The reference daemon of package (tftpd-hpa or atftpd), unpacked on first use; empty when it
// cannot be had.
std::string ReferenceDaemon(const std::string& package = "tftpd-hpa") {
    const bool hpa = package == "tftpd-hpa";
    const std::string dest = std::string(VANTREL_BINARY_DIR) + (hpa ? "/reference-tftpd" : "/reference-" + package);
    const std::string daemon = dest + (hpa ? "/usr/sbin/in.tftpd" : "/usr/sbin/atftpd");
    if (::access(daemon.c_str(), X_OK) != 0) {
        const std::string cmd = std::string(VANTREL_SOURCE_DIR) + "/scripts/fetch-reference-tftpd '" + dest + "' " +
                                package + " >/dev/null";
        if (std::system(cmd.c_str()) != 0) return "";
    }
    return ::access(daemon.c_str(), X_OK) == 0 ? daemon : "";
}

// Each server's turn of one round, in an order that rotates with the round so that none always
// goes first (and finds the cache warm or the machine fresh): turn(which), which from 0 to count - 1.
template <class Turn>
void InTurns(int count, int round, Turn&& turn) {
    for (int k = 0; k < count; ++k) turn((k + round) % count);
}

// A round's end: each server's time kept for the medians, ours given as the round's time.
template <size_t N>
void EndRound(benchmark::State& state, std::vector<double> (&times)[N], const double (&t)[N], int& round) {
    for (size_t i = 0; i < N; ++i) times[i].push_back(t[i]);
    state.SetIterationTime(t[0]);
    ++round;
}

// The middle value of one time per round.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Load beside the servers while it lives: `stress-ng --cpu 8` (in a process group of its own, so
// that its workers go with it), or nothing.
struct TLoad {
    pid_t Group = -1;
    explicit TLoad(bool on) {
        if (!on) return;
        Group = Spawn({"stress-ng", "--cpu", "8", "--timeout", "3600", "--quiet"}, true, true);
        ::usleep(500000);  // its workers running
    }
    ~TLoad() {
        if (Group <= 0) return;
        ::kill(-Group, SIGTERM);
        ::waitpid(Group, nullptr, 0);
    }
    TLoad(const TLoad&) = delete;
    TLoad& operator=(const TLoad&) = delete;
};

const char* LoadLabel(bool loaded) { return loaded ? "stress-ng --cpu 8" : "quiet"; }

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A temporary folder holding files of random bytes, removed at the end.
struct TBenchFolder {
    std::string Root;
    std::vector<std::string> Made;
    TBenchFolder() {
        Root = MakeTempFolder("vantrel-bench-");
        ::chmod(Root.c_str(), 0777);
    }
    ~TBenchFolder() {
        for (const auto& f : Made) ::unlink((Root + f).c_str());
        ::rmdir(Root.c_str());
    }
    std::string Make(const std::string& name, size_t size, unsigned seed) {
        std::string bytes(size, '\0');
        std::mt19937 rng(seed);
        for (auto& c : bytes) c = static_cast<char>(rng());
        FILE* f = std::fopen((Root + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        ::chmod((Root + name).c_str(), 0666);
        Made.push_back(name);
        return bytes;
    }
    void Will(const std::string& name) { Made.push_back(name); }
};

// The two reference servers, listening on loopback ports for the benchmark's run. A file is named
// by its path inside the root; tftpd-hpa run by another user than root needs the full path.
struct TReferences {
    pid_t Hpa = -1, Atftpd = -1;
    uint16_t HpaPort = 0, AtftpdPort = 0;
    std::string HpaPrefix;
    bool Start(const std::string& root) {
        const std::string hpa = ReferenceDaemon("tftpd-hpa"), atftpd = ReferenceDaemon("atftpd");
        if (hpa.empty() || atftpd.empty()) return false;
        const std::string user = ::geteuid() == 0 ? "root" : (std::getenv("USER") ? std::getenv("USER") : "nobody");
        HpaPort = FreeLoopbackPort();
        std::vector<std::string> hpaArgs = {hpa, "-L", "-c", "-a", "127.0.0.1:" + std::to_string(HpaPort), "-u", user};
        if (::geteuid() == 0)
            hpaArgs.insert(hpaArgs.end(), {"-s", root});
        else
            HpaPrefix = root;
        Hpa = Spawn(hpaArgs, false);
        AtftpdPort = FreeLoopbackPort();
        Atftpd = Spawn({atftpd, "--daemon", "--no-fork", "--logfile", "/dev/null", "--port", std::to_string(AtftpdPort),
                        "--bind-address", "127.0.0.1", "--user", user + "." + user, "--maxthread", "256", root},
                       false);
        ::usleep(300000);
        return Hpa > 0 && Atftpd > 0;
    }
    ~TReferences() {
        for (pid_t p : {Hpa, Atftpd})
            if (p > 0) {
                ::kill(p, SIGTERM);
                ::waitpid(p, nullptr, 0);
            }
    }
};

// Our server and the two references, all serving one folder. Ours runs as the program runs it:
// with a status handler that sees every status change and only watches, or (kind MayCancel) with
// one that may cancel, for which each block waits. The environment's VANTREL_BENCH_TFTP_WORKERS
// bounds its worker threads and VANTREL_BENCH_TFTP_ALL_ON_WORKERS serves a lone transfer under a
// handler that may cancel on a worker too, for comparing the ways transfers map to threads.
struct TServers {
    TReferences Refs;
    KsTFTPServer Ours{nullptr};
    int64_t Statuses = 0;
    // false, with the benchmark skipped, when the references cannot be had.
    bool Start(benchmark::State& state, const std::string& root, TTFTPHandler kind = TTFTPHandler::WatchesOnly) {
        if (!Refs.Start(root)) {
            state.SkipWithError("the reference servers could not be unpacked (scripts/fetch-reference-tftpd)");
            return false;
        }
        static const bool trace = std::getenv("VANTREL_BENCH_TFTP_TRACE") != nullptr;
        Ours.SetStatusCallback(
            [this](KsTFTPMsg* m, bool*) {
                ++Statuses;
                if (trace && m->Code != 2)
                    std::fprintf(stderr, "%lld status %d %s:%d #%d sent %d bytes %lld\n",
                                 static_cast<long long>(GetTickCount64()), m->Code, m->PeerIP.c_str(), m->PeerPort,
                                 m->SessionNumber, m->SendCount, static_cast<long long>(m->BytesTransferred));
            },
            kind);
        if (const char* workers = std::getenv("VANTREL_BENCH_TFTP_WORKERS")) Ours.SetWorkerThreads(std::atoi(workers));
        if (std::getenv("VANTREL_BENCH_TFTP_ALL_ON_WORKERS")) Ours.SetOneTransferOnTheLoop(false);
        Ours.SetTimeout(500, 3);
        Ours.SetMaxUploadBytes(16u << 20);  // the benchmark's upload is larger than a device's file
        Ours.Start(root, 0);
        return true;
    }
};

// One 32 MB download by the tftp-hpa client from our server and from tftpd-hpa, alternately.
void BM_Serve32MBToTftpHpa(benchmark::State& state) {
    TBenchFolder dir;
    const std::string image = dir.Make("image.bin", ImageSize, 5);
    dir.Will("copy.bin");
    TServers servers;
    if (!servers.Start(state, dir.Root)) return;
    KsTFTPServer& server = servers.Ours;
    const TReferences& refs = servers.Refs;
    const std::string out = dir.Root + "copy.bin";

    double ours = 0, reference = 0;
    bool identical = true;
    int round = 0;
    for (auto _ : state) {
        double t[2] = {0, 0};
        InTurns(2, round, [&](int which) {
            const bool ourTurn = which == 0;
            ::unlink(out.c_str());
            const auto start = std::chrono::steady_clock::now();
            const std::string port = std::to_string(ourTurn ? server.Port() : refs.HpaPort);
            const std::string name = (ourTurn ? "" : refs.HpaPrefix) + "image.bin";
            RunClients({{"tftp", "-m", "binary", "127.0.0.1", port, "-c", "get", name, out}}, ourTurn);
            t[ourTurn ? 0 : 1] = Seconds(start);
            state.PauseTiming();
            identical = identical && ReadFile(out) == image;
            state.ResumeTiming();
        });
        ++round;
        ours += t[0];
        reference += t[1];
        state.SetIterationTime(t[0]);
    }
    server.Stop();
    if (!identical) state.SkipWithError("a copy differs from the image");
    state.counters["ours_s"] = ours / round;
    state.counters["workers"] = server.WorkerThreads();
    state.counters["reference_s"] = reference / round;
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
    state.SetBytesProcessed(static_cast<int64_t>(ImageSize) * round);
}

BENCHMARK(BM_Serve32MBToTftpHpa)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// User + system time in µs: of this process (our server, its workers, the benchmark's own
// waiting), of the clients it has waited for, and of another process from /proc (10 ms steps).
double UsageMicros(int who) {
    rusage u{};
    ::getrusage(who, &u);
    auto us = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
    return us(u.ru_utime) + us(u.ru_stime);
}

double OurCpuMicros() { return UsageMicros(RUSAGE_SELF); }

// Of the calling thread only (our server's GUI thread, which tells the handler the records).
double ThreadCpuMicros() { return UsageMicros(RUSAGE_THREAD); }

double CpuMicrosOf(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(f, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
    return ticks * 1e6 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double ClientCpuMicros() { return UsageMicros(RUSAGE_CHILDREN); }

// The times this thread (our server's GUI thread) went to sleep and was woken.
long ThreadWakeUps() {
    rusage u{};
    ::getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// The command of one download by client (0 tftp-hpa, 1 atftp, 2 curl).
std::vector<std::string> GetCommand(int client, uint16_t port, const std::string& name, const std::string& out) {
    const std::string p = std::to_string(port);
    if (client == 1) return {"atftp", "-g", "-r", name, "-l", out, "127.0.0.1", p};
    if (client == 2) return {"curl", "-s", "--tftp-no-options", "-o", out, "tftp://127.0.0.1:" + p + "/" + name};
    return {"tftp", "-m", "binary", "127.0.0.1", p, "-c", "get", name, out};
}

const char* const ClientNames[] = {"tftp-hpa", "atftp", "curl"};
constexpr int Parallel = 50;
constexpr size_t SmallImage = 8u * 1024 * 1024;

// 50 clients fetch the same 8 MB image at once from each server in turn (the order rotates per
// round); the time is from the first spawn to the last exit. Also each server's CPU time (user +
// system, of the whole process) per block sent; tftpd-hpa forks a process per transfer, so its
// CPU time is not measured. The clients that gave up with each server are counted; a whole copy
// of ours that differs from the image fails the benchmark. Arguments: the client, 1 for a status
// handler that may cancel (the program's only watches), and 1 for load beside the servers.
void BM_Serve50x8MBParallel(benchmark::State& state) {
    const int client = static_cast<int>(state.range(0));
    const bool mayCancel = state.range(1) != 0;
    const bool loaded = state.range(2) != 0;
    state.SetLabel(std::string(ClientNames[client]) + (mayCancel ? ", handler may cancel" : "") + ", " +
                   LoadLabel(loaded));
    TBenchFolder dir;
    const std::string image = dir.Make("image8.bin", SmallImage, 7);
    TServers servers;
    if (!servers.Start(state, dir.Root, mayCancel ? TTFTPHandler::MayCancel : TTFTPHandler::WatchesOnly)) return;
    KsTFTPServer& server = servers.Ours;
    const TReferences& refs = servers.Refs;
    const std::string outDir = MakeTempFolder("vantrel-bench-out-");
    const TLoad load(loaded);
    std::vector<double> times[3];  // ours, tftpd-hpa, atftpd
    std::vector<double> ourCpu, ourGuiCpu, atftpdCpu;
    std::vector<double> clientCpu[3];
    int failed[3] = {0, 0, 0}, differs[3] = {0, 0, 0};  // clients that gave up; whole copies that differ
    int round = 0;
    for (auto _ : state) {
        double t[3] = {0, 0, 0};
        InTurns(3, round, [&](int which) {
            const uint16_t port = which == 0 ? server.Port() : which == 1 ? refs.HpaPort : refs.AtftpdPort;
            const std::string name = (which == 1 ? refs.HpaPrefix : "") + "image8.bin";
            const double cpuBefore = which == 0 ? OurCpuMicros() : which == 2 ? CpuMicrosOf(refs.Atftpd) : 0;
            const double guiBefore = ThreadCpuMicros();
            std::vector<std::vector<std::string>> commands;
            for (int i = 0; i < Parallel; ++i)
                commands.push_back(GetCommand(client, port, name, outDir + std::to_string(i)));
            const double clientsBefore = ClientCpuMicros();
            const auto start = std::chrono::steady_clock::now();
            std::vector<bool> succeeded;
            failed[which] += RunClients(commands, which == 0, &succeeded);
            t[which] = Seconds(start);
            clientCpu[which].push_back(ClientCpuMicros() - clientsBefore);
            if (which == 0) {
                ourCpu.push_back(OurCpuMicros() - cpuBefore);
                ourGuiCpu.push_back(ThreadCpuMicros() - guiBefore);
            }
            if (which == 2) atftpdCpu.push_back(CpuMicrosOf(refs.Atftpd) - cpuBefore);
            state.PauseTiming();
            for (int i = 0; i < Parallel; ++i) {
                if (succeeded[i] && ReadFile(outDir + std::to_string(i)) != image) ++differs[which];
                ::unlink((outDir + std::to_string(i)).c_str());
            }
            state.ResumeTiming();
        });
        EndRound(state, times, t, round);
    }
    server.Stop();
    ::rmdir(outDir.c_str());
    if (differs[0] > 0) state.SkipWithError("a copy of ours differs from the image");
    const double ours = Median(times[0]), hpa = Median(times[1]), atftpd = Median(times[2]);
    state.counters["ours_failed"] = failed[0];
    state.counters["hpa_failed"] = failed[1];
    state.counters["atftpd_failed"] = failed[2];
    if (differs[1] + differs[2] > 0) state.counters["reference_copies_differ"] = differs[1] + differs[2];
    const double blocks = static_cast<double>(Parallel) * static_cast<double>(SmallImage / 512 + 1);
    state.counters["ours_s"] = ours;
    state.counters["workers"] = server.WorkerThreads();
    state.counters["tftpd_hpa_s"] = hpa;
    state.counters["atftpd_s"] = atftpd;
    state.counters["ratio_hpa"] = hpa > 0 ? ours / hpa : 0;
    state.counters["ratio_atftpd"] = atftpd > 0 ? ours / atftpd : 0;
    state.counters["ours_us_per_block"] = Median(ourCpu) / blocks;
    state.counters["ours_gui_us_per_block"] = Median(ourGuiCpu) / blocks;  // of which the GUI thread's
    state.counters["atftpd_us_per_block"] = Median(atftpdCpu) / blocks;
    // The clients' CPU time per block with each server (tftpd-hpa's forked servers count here).
    state.counters["clients_ours_us"] = Median(clientCpu[0]) / blocks;
    state.counters["clients_hpa_us"] = Median(clientCpu[1]) / blocks;
    state.counters["clients_atftpd_us"] = Median(clientCpu[2]) / blocks;
    state.SetBytesProcessed(static_cast<int64_t>(SmallImage) * Parallel * round);
}

BENCHMARK(BM_Serve50x8MBParallel)
    ->ArgsProduct({{0, 1, 2}, {0}, {0, 1}})
    ->Args({0, 1, 0})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A read request for name, octet mode.
std::string ReadRequest(const std::string& name) {
    std::string request(2, '\0');
    request[1] = 1;
    request.append(name).push_back('\0');
    request.append("octet").push_back('\0');
    return request;
}

// The fetch client of BM_ServeManyParallel, run as a process of its own (this program started
// with FetchFlag): a lockstep read of one file from a socket bound to a given loopback address,
// asking again (its request or its last ACK) after each second without an answer and giving up
// after ten, or at an ERROR; exits with 0 once the file is whole. None of the installed clients
// can be told which source address to use.
constexpr const char* FetchFlag = "--tftp-fetch";

int FetchFrom(const char* source, const char* port, const char* name, const char* out) {
    TUdpSocket socket;
    uint32_t address = 0;
    if (!ResolveHost(source, address) || !socket.Open(address, 0)) return 2;
    FILE* file = std::fopen(out, "wb");
    if (!file) return 2;
    std::string packet = ReadRequest(name);
    const TInetAddress listener{0x7F000001, static_cast<uint16_t>(std::atoi(port))};
    TInetAddress server = listener, from;
    unsigned expected = 1;
    uint8_t buffer[1024];
    for (int silent = 0; silent < 10;) {
        pollfd ready{socket.Handle(), POLLIN, 0};
        if (::poll(&ready, 1, 1000) <= 0) {
            socket.SendTo(packet.data(), packet.size(), server);
            ++silent;
            continue;
        }
        bool truncated = false;
        const long n = socket.ReceiveFrom(buffer, sizeof buffer, from, truncated);
        if (n >= 4 && buffer[1] == 5 && (expected == 1 || from == server)) {  // an ERROR: refused
            std::fprintf(stderr, "%s: ERROR %u \"%.*s\" at block %u\n", source, buffer[3],
                         static_cast<int>(std::max(0L, n - 5)), reinterpret_cast<const char*>(buffer + 4), expected);
            std::fclose(file);
            return 1;
        }
        if (n < 4 || buffer[1] != 3 || (static_cast<unsigned>(buffer[2]) << 8 | buffer[3]) != (expected & 0xFFFF))
            continue;
        if (expected == 1) server = from;
        if (!(from == server)) continue;
        silent = 0;
        std::fwrite(buffer + 4, 1, static_cast<size_t>(n) - 4, file);
        packet.assign({0, 4, static_cast<char>(buffer[2]), static_cast<char>(buffer[3])});
        socket.SendTo(packet.data(), packet.size(), server);
        ++expected;
        if (n < 516) return std::fclose(file) == 0 ? 0 : 2;
    }
    std::fprintf(stderr, "%s:%u: no answer for ten seconds at block %u (%lld)\n", source, socket.LocalPort(), expected,
                 static_cast<long long>(GetTickCount64()));
    std::fclose(file);
    return 1;
}

// count clients fetch the same 8 MB image at once, each from an address of its own (127.0.0.2
// on), from our server and from atftpd in turn (which goes first alternates per round); the time
// is from the first spawn to the last exit, with each server's CPU time per block sent and the
// clients that failed with each (a whole copy of ours that differs fails the benchmark).
void BM_ServeManyParallel(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    state.SetLabel(std::to_string(count) + " addresses, quiet");
    TBenchFolder dir;
    const std::string image = dir.Make("image8.bin", SmallImage, 7);
    TServers servers;
    if (!servers.Start(state, dir.Root)) return;
    KsTFTPServer& server = servers.Ours;
    const TReferences& refs = servers.Refs;
    const std::string outDir = MakeTempFolder("vantrel-bench-out-");
    std::vector<double> times[2], cpu[2];  // ours, atftpd
    int failed[2] = {0, 0};
    int differs = 0;  // our copies that differ
    int round = 0;
    for (auto _ : state) {
        double t[2] = {0, 0};
        InTurns(2, round, [&](int which) {
            const uint16_t port = which == 0 ? server.Port() : refs.AtftpdPort;
            const double cpuBefore = which == 0 ? OurCpuMicros() : CpuMicrosOf(refs.Atftpd);
            std::vector<std::vector<std::string>> commands;
            for (int i = 0; i < count; ++i)
                commands.push_back({ParamStr0(), FetchFlag, "127.0.0." + std::to_string(2 + i), std::to_string(port),
                                    "image8.bin", outDir + std::to_string(i)});
            const auto start = std::chrono::steady_clock::now();
            std::vector<bool> succeeded;
            failed[which] += RunClients(commands, which == 0, &succeeded);
            t[which] = Seconds(start);
            cpu[which].push_back((which == 0 ? OurCpuMicros() : CpuMicrosOf(refs.Atftpd)) - cpuBefore);
            state.PauseTiming();
            for (int i = 0; i < count; ++i) {
                // a client that gave up holds a partial copy: it counts as failed, not as differing
                if (which == 0 && succeeded[i] && ReadFile(outDir + std::to_string(i)) != image) ++differs;
                ::unlink((outDir + std::to_string(i)).c_str());
            }
            state.ResumeTiming();
        });
        EndRound(state, times, t, round);
    }
    server.Stop();
    ::rmdir(outDir.c_str());
    if (differs > 0) state.SkipWithError("a copy of ours differs from the image");
    const double ours = Median(times[0]), atftpd = Median(times[1]);
    const double blocks = static_cast<double>(count) * static_cast<double>(SmallImage / 512 + 1);
    state.counters["ours_s"] = ours;
    state.counters["atftpd_s"] = atftpd;
    state.counters["ratio_atftpd"] = atftpd > 0 ? ours / atftpd : 0;
    state.counters["ours_us_per_block"] = Median(cpu[0]) / blocks;
    state.counters["atftpd_us_per_block"] = Median(cpu[1]) / blocks;
    state.counters["ours_failed"] = failed[0];
    state.counters["atftpd_failed"] = failed[1];
    state.SetBytesProcessed(static_cast<int64_t>(SmallImage) * count * round);
}

BENCHMARK(BM_ServeManyParallel)->Arg(100)->Arg(200)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// One 8 MB upload from the tftp-hpa client to our server and to atftpd, alternately, in eleven
// rounds (half a second each: five left the median to the machine's moods). Argument: 1 for load
// beside the servers.
void BM_Upload8MBFromTftpHpa(benchmark::State& state) {
    const bool loaded = state.range(0) != 0;
    state.SetLabel(LoadLabel(loaded));
    TBenchFolder dir;
    const std::string src = MakeTempFolder("vantrel-bench-src-") + "upload.bin";
    std::string image(SmallImage, '\0');
    std::mt19937 rng(11);
    for (auto& c : image) c = static_cast<char>(rng());
    {
        FILE* f = std::fopen(src.c_str(), "wb");
        std::fwrite(image.data(), 1, image.size(), f);
        std::fclose(f);
    }
    dir.Will("up.bin");
    TServers servers;
    if (!servers.Start(state, dir.Root)) return;
    KsTFTPServer& server = servers.Ours;
    const TReferences& refs = servers.Refs;
    const TLoad load(loaded);
    std::vector<double> times[2];  // ours, atftpd
    bool identical = true;
    int round = 0;
    for (auto _ : state) {
        double t[2] = {0, 0};
        InTurns(2, round, [&](int which) {
            const bool ourTurn = which == 0;
            ::unlink((dir.Root + "up.bin").c_str());
            const std::string port = std::to_string(ourTurn ? server.Port() : refs.AtftpdPort);
            const auto start = std::chrono::steady_clock::now();
            // The upload is complete once the file is in place (the last ACK follows the rename).
            RunClients({{"tftp", "-m", "binary", "127.0.0.1", port, "-c", "put", src, "up.bin"}}, ourTurn);
            t[ourTurn ? 0 : 1] = Seconds(start);
            state.PauseTiming();
            identical = identical && ReadFile(dir.Root + "up.bin") == image;
            state.ResumeTiming();
        });
        EndRound(state, times, t, round);
    }
    server.Stop();
    ::unlink(src.c_str());
    ::rmdir(src.substr(0, src.rfind('/')).c_str());
    if (!identical) state.SkipWithError("an upload differs from the file sent");
    const double ours = Median(times[0]), atftpd = Median(times[1]);
    state.counters["ours_s"] = ours;
    state.counters["workers"] = server.WorkerThreads();
    state.counters["atftpd_s"] = atftpd;
    state.counters["ratio"] = atftpd > 0 ? ours / atftpd : 0;
    state.SetBytesProcessed(static_cast<int64_t>(SmallImage) * round);
}

BENCHMARK(BM_Upload8MBFromTftpHpa)->Arg(0)->Arg(1)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// One 32 MB download by the tftp-hpa client from our server and from atftpd, alternately: the CPU
// time each server spends per block sent, and how often our GUI thread was woken for it.
// Arguments: 1 for a status handler that may cancel, 0 for one that only watches, as the
// program's (the server serves the lone transfer on the GUI thread's loop under the first and on a
// worker under the second); and 1 for load beside the servers. Reports the median time of the
// rounds.
void BM_CpuPerBlockOfOneDownload(benchmark::State& state) {
    const bool mayCancel = state.range(0) != 0;
    const bool loaded = state.range(1) != 0;
    state.SetLabel(std::string(mayCancel ? "handler may cancel" : "handler only watches") + ", " + LoadLabel(loaded));
    TBenchFolder dir;
    const std::string image = dir.Make("image.bin", ImageSize, 5);
    TServers servers;
    if (!servers.Start(state, dir.Root, mayCancel ? TTFTPHandler::MayCancel : TTFTPHandler::WatchesOnly)) return;
    KsTFTPServer& server = servers.Ours;
    const TReferences& refs = servers.Refs;
    const std::string out = MakeTempFolder("vantrel-bench-out-") + "copy.bin";
    const double blocks = static_cast<double>(ImageSize / 512 + 1);
    const TLoad load(loaded);
    std::vector<double> cpu[2], wall[2];  // ours, atftpd
    double wakeUps = 0;
    bool identical = true;
    int round = 0;
    for (auto _ : state) {
        double t[2] = {0, 0};
        InTurns(2, round, [&](int which) {
            const bool ourTurn = which == 0;
            ::unlink(out.c_str());
            const uint16_t port = ourTurn ? server.Port() : refs.AtftpdPort;
            const double cpuBefore = ourTurn ? OurCpuMicros() : CpuMicrosOf(refs.Atftpd);
            const long wakeUpsBefore = ThreadWakeUps();
            const auto start = std::chrono::steady_clock::now();
            RunClients({GetCommand(0, port, "image.bin", out)}, ourTurn);
            t[ourTurn ? 0 : 1] = Seconds(start);
            if (ourTurn) {
                cpu[0].push_back(OurCpuMicros() - cpuBefore);
                wakeUps += static_cast<double>(ThreadWakeUps() - wakeUpsBefore);
            } else {
                cpu[1].push_back(CpuMicrosOf(refs.Atftpd) - cpuBefore);
            }
            state.PauseTiming();
            identical = identical && ReadFile(out) == image;
            state.ResumeTiming();
        });
        EndRound(state, wall, t, round);
    }
    server.Stop();
    ::unlink(out.c_str());
    ::rmdir(out.substr(0, out.rfind('/')).c_str());
    if (!identical) state.SkipWithError("a copy differs from the image");
    const double ourCpu = Median(cpu[0]), atftpdCpu = Median(cpu[1]);
    state.counters["ours_us_per_block"] = ourCpu / blocks;
    state.counters["atftpd_us_per_block"] = atftpdCpu / blocks;
    state.counters["cpu_ratio"] = atftpdCpu > 0 ? ourCpu / atftpdCpu : 0;
    state.counters["gui_wake_ups"] = wakeUps / round;
    state.counters["ours_s"] = Median(wall[0]);
    state.counters["atftpd_s"] = Median(wall[1]);
    state.counters["ratio"] = Median(wall[1]) > 0 ? Median(wall[0]) / Median(wall[1]) : 0;
    state.SetBytesProcessed(static_cast<int64_t>(ImageSize) * round);
}

BENCHMARK(BM_CpuPerBlockOfOneDownload)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A device's fetch of a 20 KB file offered to it (at 127.0.0.11) while a host that sees the traffic
// sends requests naming the offer from the device's address, each from a port of its own that
// never answers, at rate a second (0: quiet). Our server as the program runs it: restricted, with
// a handler that only watches. The device asks once and again after each second without an
// answer, and fetches on a thread of its own while this thread runs the server. Reported: the
// median and longest fetch, the quiet median, how often the device had to ask again, and the
// requests the listening socket dropped.
struct TDeviceFetch {
    // The fetch's time in s, with the requests it sent; -1 when it failed.
    static double Run(uint16_t port, const std::string& name, size_t size, int& requests) {
        TUdpSocket socket;
        if (!socket.Open(0x7F00000B, 0)) return -1;
        const std::string request = ReadRequest(name);
        const auto start = std::chrono::steady_clock::now();
        requests = 0;
        TInetAddress server, from;
        size_t got = 0;
        unsigned expected = 1;
        uint64_t askedAt = 0;
        bool started = false;
        uint8_t buffer[1024];
        while (Seconds(start) < 30) {
            if (!started && GetTickCount64() - askedAt >= 1000) {
                socket.SendTo(request.data(), request.size(), TInetAddress{0x7F000001, port});
                askedAt = GetTickCount64();
                ++requests;
            }
            pollfd ready{socket.Handle(), POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0) continue;
            bool truncated = false;
            const long n = socket.ReceiveFrom(buffer, sizeof buffer, from, truncated);
            if (n < 4 || buffer[1] != 3 || (static_cast<unsigned>(buffer[2]) << 8 | buffer[3]) != (expected & 0xFFFF))
                continue;
            if (!started) server = from;
            started = true;
            if (!(from == server)) continue;
            got += static_cast<size_t>(n) - 4;
            const uint8_t ack[4] = {0, 4, buffer[2], buffer[3]};
            socket.SendTo(ack, 4, server);
            ++expected;
            if (n < 516) return got == size ? Seconds(start) : -1;
        }
        return -1;
    }
};

// Drops of the UDP socket bound to port, from /proc/net/udp (its last column).
long SocketDrops(uint16_t port) {
    std::ifstream f("/proc/net/udp");
    std::string line;
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, ":%04X ", port);
    while (std::getline(f, line)) {
        const size_t local = line.find(':', line.find(':') + 1);
        if (local == std::string::npos || line.compare(local, 6, wanted) != 0) continue;
        std::istringstream fields(line);
        std::string field, last;
        while (fields >> field) last = field;
        return std::strtol(last.c_str(), nullptr, 10);
    }
    return 0;
}

void BM_FetchBesideAFlood(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const bool loaded = state.range(1) != 0;
    state.SetLabel(std::to_string(rate) + " forged requests a second, " + LoadLabel(loaded));
    TBenchFolder dir;
    const size_t size = 20000;
    dir.Make("dev.WR", size, 3);
    KsTFTPServer server(nullptr);
    server.SetStatusCallback([](KsTFTPMsg*, bool*) {}, TTFTPHandler::WatchesOnly);
    server.SetTimeout(500, 3);
    server.SetRestricted(true);
    server.Start(dir.Root, 0);
    const TLoad load(loaded);
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    const size_t room = files.rlim_cur > 1024 ? files.rlim_cur - 1024 : 0;
    // One fetch on a thread of its own while this thread serves, with the flood beside it.
    auto fetch = [&](int floodRate, int& requests) {
        // The name the device is told; the host that sees the traffic knows it too.
        const std::string offered = server.Offer(1, dir.Root, "dev.WR", "127.0.0.11");
        std::atomic<bool> done{false};
        double took = -1;
        std::vector<std::unique_ptr<TUdpSocket>> forged;
        std::thread flood;
        std::atomic<bool> flooding{floodRate > 0};
        if (floodRate > 0) {
            flood = std::thread([&] {
                const std::string request = ReadRequest(offered);
                const auto start = std::chrono::steady_clock::now();
                for (size_t sent = 0; flooding && forged.size() < room; ++sent) {
                    auto socket = std::make_unique<TUdpSocket>();
                    if (!socket->Open(0x7F00000B, 0)) break;
                    socket->SendTo(request.data(), request.size(), TInetAddress{0x7F000001, server.Port()});
                    forged.push_back(std::move(socket));
                    std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 * (sent + 1) / floodRate));
                }
            });
        }
        // Half a second of flood first: the offer's sessions are full when the device asks.
        const uint64_t until = GetTickCount64() + (floodRate > 0 ? 500 : 0);
        while (GetTickCount64() < until) Application->WaitMessage(5);
        std::thread device([&] {
            took = TDeviceFetch::Run(server.Port(), offered, size, requests);
            done = true;
        });
        while (!done) Application->WaitMessage(5);
        device.join();
        flooding = false;
        if (flood.joinable()) flood.join();
        forged.clear();
        // The forged sessions time out; the next round starts without them.
        server.WithdrawOffers();
        const uint64_t settle = GetTickCount64() + 30000;
        while (server.SessionCount() > 0 && GetTickCount64() < settle) Application->WaitMessage(20);
        return took;
    };
    std::vector<double> quiet, flooded;
    int asked = 0, failed = 0;
    const long dropsBefore = SocketDrops(server.Port());
    for (auto _ : state) {
        int requests = 0;
        const double alone = fetch(0, requests);
        if (alone >= 0) quiet.push_back(alone);
        const double beside = rate > 0 ? fetch(rate, requests) : alone;
        if (beside < 0)
            ++failed;
        else
            flooded.push_back(beside);
        asked += requests - 1;
        state.SetIterationTime(std::max(beside, 0.0));
    }
    const long drops = SocketDrops(server.Port()) - dropsBefore;
    server.Stop();
    state.counters["quiet_ms"] = Median(quiet) * 1000;
    state.counters["flooded_ms"] = Median(flooded) * 1000;
    state.counters["flooded_max_ms"] = flooded.empty() ? 0 : *std::max_element(flooded.begin(), flooded.end()) * 1000;
    state.counters["ratio"] = Median(quiet) > 0 ? Median(flooded) / Median(quiet) : 0;
    state.counters["device_asked_again"] = asked;
    state.counters["device_failed"] = failed;
    state.counters["listen_drops"] = static_cast<double>(drops);
}

BENCHMARK(BM_FetchBesideAFlood)
    ->ArgsProduct({{500, 2000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == FetchFlag) return FetchFrom(argv[2], argv[3], argv[4], argv[5]);
    QCoreApplication qt(argc, argv);
    TApplication app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
