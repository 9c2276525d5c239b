// Two processes of the program: the second start is refused while the first one runs.
#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "AppTestSupport.h"
#include "CheckFormUnit.h"

using namespace vantrel::test;

namespace {

// The program run headless from folder, its standard error into errFile; without the right to use
// ports below 1024 when asked.
pid_t StartProgram(const std::string& exe, const std::string& folder, const std::string& errFile, uint16_t tftpPort,
                   bool dropPortRight = false) {
    // Everything the child needs is made before the fork: it only changes folder and descriptors.
    std::vector<std::string> env = {"VANTREL_HEADLESS=1", "VANTREL_TFTP_PORT=" + std::to_string(tftpPort),
                                    "VANTREL_QUMP_ADDRESS=127.0.0.1:" + std::to_string(FreeUdpPort())};
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "VANTREL_", 8) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (dropPortRight && ::prctl(PR_CAPBSET_DROP, CAP_NET_BIND_SERVICE, 0, 0, 0) != 0) ::_exit(125);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, 2);
    ::execle(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr), envp.data());
    ::_exit(127);
}

// The exit code, or -1 when the process did not end in time (it is killed then).
int WaitForExit(pid_t pid, unsigned milliseconds) {
    const uint64_t end = GetTickCount64() + milliseconds;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (GetTickCount64() >= end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        Sleep(20);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, ASecondStartWarnsAndEndsWithoutAWindow) {
    ASSERT_FALSE(AnotherInstanceRunning()) << "another instance of the program runs in this network namespace";
    TempDir dir;
    const std::string exe = dir.File("vantrelx");
    std::filesystem::copy_file(VANTRELX_PATH, exe);
    std::filesystem::permissions(exe, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    dir.Write("first/.keep", "");
    dir.Write("second/.keep", "");

    const pid_t first = StartProgram(exe, dir.File("first"), dir.File("first.err"), FreeUdpPort());
    ASSERT_GT(first, 0);
    const uint64_t end = GetTickCount64() + 30000;
    while (!AnotherInstanceRunning() && GetTickCount64() < end) Sleep(50);
    ASSERT_TRUE(AnotherInstanceRunning()) << dir.Read("first.err");

    const pid_t second = StartProgram(exe, dir.File("second"), dir.File("second.err"), FreeUdpPort());
    EXPECT_EQ(WaitForExit(second, 30000), 0);
    EXPECT_EQ(dir.Read("second.err"), "Warning: Another Vantrel is running!\n");
    EXPECT_TRUE(AnotherInstanceRunning());

    // The first one closes on SIGTERM as from its close box.
    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, 30000), 0);
    EXPECT_FALSE(AnotherInstanceRunning());
    EXPECT_EQ(dir.Read("first.err"), "");
    EXPECT_TRUE(DirectoryExists(dir.File("Config/Temp")));
}

// A server that cannot listen ends the program with a failure status, and the window says why and
// what to do.
TEST(SingleInstance, AServerThatCannotListenEndsTheProgramWithTheReason) {
    TempDir dir;
    const std::string exe = dir.File("vantrelx");
    std::filesystem::copy_file(VANTRELX_PATH, exe);
    std::filesystem::permissions(exe, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    dir.Write("run/.keep", "");
    const std::string head =
        "Kestrune Skyrail Vantrel: [Tftp Server]Init Error:(KsTFTP) Fail to open socket!Please "
        "check if the network is ready.\n\n";

    TUdpSocket taken;
    ASSERT_TRUE(taken.Open(0, 0));
    const std::string port = std::to_string(taken.LocalPort());
    pid_t pid = StartProgram(exe, dir.File("run"), dir.File("taken.err"), taken.LocalPort());
    EXPECT_EQ(WaitForExit(pid, 120000), StartFailureExitCode);
    EXPECT_EQ(dir.Read("taken.err").rfind(head + "port " + port + ": Address already in use.\nAnother program", 0), 0u)
        << dir.Read("taken.err");

    // Port 69 without the right to use it (only inside this test's own network namespace, where
    // nothing else can be disturbed).
    if (!OwnNetwork) GTEST_SKIP() << "no network namespace of its own";
    pid = StartProgram(exe, dir.File("run"), dir.File("denied.err"), 69, true);
    EXPECT_EQ(WaitForExit(pid, 120000), StartFailureExitCode);
    const std::string denied = dir.Read("denied.err");
    EXPECT_EQ(denied.rfind(head + "port 69: Permission denied.\nThe program needs the right to use this port", 0), 0u)
        << denied;
    EXPECT_NE(denied.find("sudo setcap cap_net_bind_service,cap_net_raw+ep " + exe), std::string::npos) << denied;
}

TEST(SingleInstance, OnlyTheExactMarkerTitleCounts) {
    if (AnotherInstanceRunning()) GTEST_SKIP() << "another instance of the program runs in this network namespace";
    TForm* look = new TForm(nullptr);
    look->SetCaption("Kestrune Skymast Multiple Vantrel");
    EXPECT_FALSE(AnotherInstanceRunning());
    look->SetCaption(CheckFormCaption);
    EXPECT_TRUE(AnotherInstanceRunning());
    delete look;
    EXPECT_FALSE(AnotherInstanceRunning());
}

}  // namespace
