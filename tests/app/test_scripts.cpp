// scripts/grant-capabilities, which scripts/run uses: the program gets its two capabilities
// through sudo for a user who is not root, or the exact command to run is said. The system's
// tools are stood in for by small scripts that record how they were called.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path Script = fs::path(VANTREL_SOURCE_DIR) / "scripts/grant-capabilities";

struct Outcome {
    int Status = -1;
    std::string Out;  // standard output and error together
};

class GrantCapabilities : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the tools the script may use; sudo, id, getcap and setcap are stand-ins.
        Dir.Write("bin/.keep", "");
        for (const char* tool : {"bash", "env", "grep", "realpath", "cat"}) {
            for (const char* folder : {"/usr/bin/", "/bin/"}) {
                if (fs::exists(std::string(folder) + tool)) {
                    fs::create_symlink(std::string(folder) + tool, Dir.File("bin/") + tool);
                    break;
                }
            }
        }
        Dir.Write("app/vantrelx", "program");
    }

    void Tool(const std::string& name, const std::string& body) {
        Dir.Write("bin/" + name, "#!/bin/bash\n" + body + "\n");
        fs::permissions(Dir.File("bin/" + name), fs::perms::owner_all);
    }

    Outcome Run() {
        const std::string command = "cd " + Dir.Path() + " && PATH=" + Dir.File("bin") + " " + Dir.File("bin/bash") +
                                    " " + Script.string() + " app/vantrelx 2>&1";
        Outcome outcome;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return outcome;
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.Out.append(buffer, n);
        const int status = ::pclose(pipe);
        outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return outcome;
    }

    std::string Calls() const { return Dir.Read("calls"); }

    vantrel::test::TempDir Dir;
};

TEST_F(GrantCapabilities, GrantsThroughSudoOrSaysWhatToRun) {
    const std::string exe = fs::canonical(Dir.File("app/vantrelx")).string();
    const std::string grant = "sudo setcap cap_net_bind_service,cap_net_raw+ep " + exe;
    const std::string record = "echo \"${0##*/} $*\" >> " + Dir.File("calls");
    const struct {
        const char* What;
        const char* Uid;
        const char* Getcap;  // what getcap prints
        const char* Sudo;    // nullptr: no sudo at all; otherwise its exit status
        int Status;
        const char* Calls;
        bool SaysCommand;
    } cases[] = {
        {"root needs nothing", "0", "", "0", 0, "", false},
        {"granted before", "1000", " cap_net_bind_service,cap_net_raw=ep", "0", 0, "", false},
        {"granted now", "1000", "", "0", 0, "setcap", false},
        {"sudo refused", "1000", "", "1", 1, "setcap", true},
        {"no sudo", "1000", "", nullptr, 1, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::remove(Dir.File("calls").c_str());
        std::remove(Dir.File("bin/sudo").c_str());
        Tool("id", std::string("echo ") + c.Uid);
        Tool("getcap", record + "\necho \"$1" + c.Getcap + "\"");
        Tool("setcap", record);
        if (c.Sudo) Tool("sudo", record + "\n[ " + c.Sudo + " -eq 0 ] && \"$@\"\nexit " + c.Sudo);
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.Status, c.Status) << outcome.Out;
        const std::string calls = Calls();
        if (std::string(c.Calls) == "setcap") {
            EXPECT_NE(calls.find("sudo setcap cap_net_bind_service,cap_net_raw+ep " + exe), std::string::npos) << calls;
        } else {
            EXPECT_EQ(calls.find("setcap"), std::string::npos) << calls;
        }
        EXPECT_EQ(outcome.Out.find("    " + grant + "\n") != std::string::npos, c.SaysCommand) << outcome.Out;
    }
}

}  // namespace
