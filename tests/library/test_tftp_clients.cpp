// The TFTP server with real clients (tftp-hpa, atftp, curl) on loopback: downloads and uploads
// arrive byte-identical, and a fleet-sized batch of simultaneous downloads completes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Application.h"
#include "KsTFTPServer.h"
#include "SocketNotifier.h"
#include "SysUtils.h"
#include "TestSupport.h"

// Runs command-line TFTP clients as child processes against a server inside the test process and
// compares what arrives with what was sent. The fixture starts the server on a temporary folder
// and gathers its status messages, while Children spawns the clients and pumps the message loop
// until they have ended. A test writes its source files first, then spawns, waits, and only after
// that reads exit codes, files and the counts the status callback kept.
extern char** environ;

namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // With "/usr/bin:/bin" the first colon is at 8, so start becomes 9; no further colon sets end
    // to 13, the length, and start to 14, which ends the loop.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Client processes whose end is noticed by the message loop (a pidfd per child), so that the
// server keeps serving while we wait.
class Children {
public:
    // Children still running when a test gives up are killed and reaped here. Those marked done
    // are passed over, since a reaped pid may already belong to another process.
    ~Children() {
        for (auto& c : FList) {
            if (c->done) continue;
            ::kill(c->pid, SIGKILL);
            ::waitpid(c->pid, nullptr, 0);
        }
    }
    // Runs argv with output into log; returns its index.
    size_t Spawn(const std::vector<std::string>& args, const std::string& log) {
        // The pointers borrow the strings in args, which outlive the spawn call; the list must end
        // with a null pointer.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // File actions run in the order they were added, so descriptor 1 is already the log when 2
        // is made a copy of it.
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        auto c = std::make_unique<Child>();
        const int rc = posix_spawnp(&c->pid, argv[0], &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        EXPECT_EQ(rc, 0) << args[0];
        if (rc != 0) {
            // No child exists, so Wait must not wait for it and the destructor must not signal it:
            // kill with the initial pid of -1 would reach every process we may signal.
            c->done = true;
        } else {
            c->pidfd = static_cast<int>(::syscall(SYS_pidfd_open, c->pid, 0));
            EXPECT_GE(c->pidfd, 0);
            // The callback keeps a plain pointer. It stays good when c moves into FList and when
            // FList grows, because only the unique_ptr moves, not the Child.
            Child* raw = c.get();
            c->notifier = std::make_unique<TSocketNotifier>(raw->pidfd, [raw] {
                if (::waitpid(raw->pid, &raw->status, WNOHANG) == raw->pid) {
                    raw->done = true;
                    // A pidfd stays readable once its process has ended, so the notifier is
                    // switched off after the child is reaped.
                    raw->notifier->SetEnabled(false);
                }
            });
        }
        FList.push_back(std::move(c));
        return FList.size() - 1;
    }
    // Pumps the message loop until every child has ended; false on time-out.
    bool Wait(unsigned ms) {
        // The done flags change only in callbacks run from the loop. They are checked before the
        // deadline, so children that ended during the last wait still count; with no children it
        // returns true at once.
        const uint64_t deadline = GetTickCount64() + ms;
        for (;;) {
            bool all = true;
            for (auto& c : FList) all = all && c->done;
            if (all) return true;
            if (GetTickCount64() >= deadline) return false;
            Application->WaitMessage(100);
        }
    }
    // A status still at its initial -1 does not pass WIFEXITED, so a child that never started or
    // has not ended gives -1, as does one ended by a signal.
    int ExitCode(size_t i) const {
        const int s = FList[i]->status;
        return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    }

private:
    struct Child {
        pid_t pid = -1;
        int pidfd = -1;
        int status = -1;
        bool done = false;
        std::unique_ptr<TSocketNotifier> notifier;
        ~Child() {
            // The notifier must go before its descriptor is closed; left to the member's own
            // destruction it would go after.
            notifier.reset();
            if (pidfd >= 0) ::close(pidfd);
        }
    };
    std::vector<std::unique_ptr<Child>> FList;
};

// The whole file (TempDir::Read goes character by character, slow for hundreds of megabytes).
std::string ReadFile(const std::string& path) {
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened reads as empty, so a missing copy of 5001 bytes is reported as
    // "0 of 5001 bytes".
    if (!f) return s;
    char buf[1 << 16];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
}

std::string RandomBytes(size_t n, unsigned seed) {
    // The generator's sequence is fixed by the standard, so a seed gives the same bytes on each
    // run.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& ch : s) ch = static_cast<char>(rng());
    return s;
}

// The command line of a client that downloads or uploads remote (a name in the server's folder)
// from or to the local file.
std::vector<std::string> ClientArgs(const std::string& client, const std::string& port, bool upload,
                                    const std::string& remote, const std::string& file) {
    if (client == "tftp") {
        // Binary mode keeps line endings untranslated. -c takes the rest of the line as its
        // command and so comes last; put names the local file first, get the remote one.
        std::vector<std::string> args = {"tftp", "-m", "binary", "127.0.0.1", port, "-c", upload ? "put" : "get"};
        if (upload)
            args.insert(args.end(), {file, remote});
        else
            args.insert(args.end(), {remote, file});
        return args;
    }
    if (client == "atftp") return {"atftp", upload ? "-p" : "-g", "-r", remote, "-l", file, "127.0.0.1", port};
    const std::string url = "tftp://127.0.0.1:" + port + "/" + remote;
    return upload ? std::vector<std::string>{"curl", "-sS", "-T", file, url}
                  : std::vector<std::string>{"curl", "-sS", "-o", file, url};
}

const std::vector<std::string> Clients = {"tftp", "atftp", "curl"};

class TftpClients : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& c : Clients) {
            // The skip leaves SetUp before a server exists; resetting the null pointer in TearDown
            // is harmless.
            if (!OnPath(c)) GTEST_SKIP() << c << " is not on PATH (scripts/setup installs tftp-hpa, atftp and curl)";
        }
        server = std::make_unique<KsTFTPServer>(nullptr);
        server->SetTimeout(500, 3);
        server->SetStatusCallback([this](KsTFTPMsg* m, bool*) {
            // The tests expect one message with Code 3 for each transfer and none with a negative
            // Code.
            if (m->Code == 3) ++done;
            if (m->Code < 0) failures.push_back(m->FileName + ": " + m->Message);
        });
        server->Start(root.Path(), 0);
        port = std::to_string(server->Port());
    }
    // The callback writes to failures, which is declared after server and would be destroyed
    // before it, so the server is ended here while the fixture is whole.
    void TearDown() override { server.reset(); }

    vantrel::test::TempDir root, local;
    std::unique_ptr<KsTFTPServer> server;
    std::string port;
    int done = 0;
    std::vector<std::string> failures;
};

// Three clients, four sizes and two directions make 24 transfers, all spawned before the first
// wait. At TFTP's default block of 512 bytes, 1024 bytes need an empty third block to mark the
// end, while 5001 end with a short one of 393.
TEST_F(TftpClients, DownloadsAndUploadsAreByteIdentical) {
    // Empty, a multiple of 512, an odd size, and several megabytes.
    const size_t sizes[] = {0, 1024, 5001, 3 * 1024 * 1024 + 17};
    struct Transfer {
        std::string client, name, expected, result;
        bool upload;
        size_t child;
    };
    std::vector<Transfer> transfers;
    Children children;
    unsigned seed = 1;
    for (const auto& client : Clients) {
        for (size_t size : sizes) {
            for (bool upload : {false, true}) {
                Transfer t;
                t.client = client;
                t.upload = upload;
                // Each transfer has its own seed, so non-empty content delivered under another
                // transfer's name would not match.
                t.expected = RandomBytes(size, seed++);
                t.name = client + (upload ? "-up-" : "-down-") + std::to_string(size) + ".bin";
                const std::string remote = root.File(t.name), file = local.File(t.name);
                (upload ? local : root).Write(t.name, t.expected);
                t.result = upload ? remote : file;
                t.child = children.Spawn(ClientArgs(client, port, upload, t.name, file), local.File(t.name + ".log"));
                transfers.push_back(std::move(t));
            }
        }
    }
    ASSERT_TRUE(children.Wait(120000));
    for (const auto& t : transfers) {
        EXPECT_EQ(children.ExitCode(t.child), 0) << t.name << ": " << local.Read(t.name + ".log");
        const std::string got = ReadFile(t.upload ? root.File(t.name) : local.File(t.name));
        // Comparing inside EXPECT_TRUE keeps megabytes of random bytes out of a failure message.
        EXPECT_TRUE(got == t.expected) << t.name << " differs (" << got.size() << " of " << t.expected.size()
                                       << " bytes)";
    }
    // A client can exit before the server's last status message has been handled, so the loop runs
    // a little longer before done is compared.
    Application->PumpFor(100);
    EXPECT_EQ(done, static_cast<int>(transfers.size()));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(TftpClients, FiftySimultaneousDownloadsOfAnImage) {
    const std::string image = RandomBytes(8 * 1024 * 1024, 99);
    root.Write("image.tfp", image);
    Children children;
    constexpr int Count = 50;
    for (int i = 0; i < Count; ++i) {
        const std::string out = local.File("copy" + std::to_string(i));
        // The clients take turns: of 50 downloads, tftp and atftp get 17 each and curl 16. The
        // checking loop below must pick by the same formula to name the right one.
        const std::string& client = Clients[static_cast<size_t>(i) % Clients.size()];
        children.Spawn(ClientArgs(client, port, false, "image.tfp", out), out + ".log");
    }
    ASSERT_TRUE(children.Wait(240000));
    for (int i = 0; i < Count; ++i) {
        const std::string name = "copy" + std::to_string(i);
        const std::string& client = Clients[static_cast<size_t>(i) % Clients.size()];
        EXPECT_EQ(children.ExitCode(static_cast<size_t>(i)), 0) << client << ": " << local.Read(name + ".log");
        EXPECT_TRUE(ReadFile(local.File(name)) == image) << name << " (" << client << ") differs";
        // Each copy goes once compared, since the fifty together take 400 MiB.
        DeleteFile(local.File(name));
    }
    Application->PumpFor(100);
    EXPECT_EQ(done, Count);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

}  // namespace
