// The program killed (SIGKILL) at every step of its workflows that puts something on disk: a
// read, an Apply, a copy and paste, a firmware upgrade, a wizard run, a .dcf save and open. After
// each kill the program's folder holds no configuration in plain text, under any name: not the
// simulated devices' pass phrases, not a configuration's keys, not the model line that heads a
// plain configuration. And nothing a later start trips over: each run starts amid what the runs
// killed before it left behind, and the last one, killed nowhere, does its whole workflow.
//
// Each run is a child process (a fork of the test, before it has made any window or socket) that
// counts the steps (every step of a file replacement and of an upload's way to its name) and kills
// itself at the one it was given; a first run that is killed nowhere counts them.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ApConfig.h"
#include "ConfigEnvelope.h"
#include "Config_VNX_7350.h"
#include "KsTFTPServer.h"
#include "ScopeExit.h"
#include "WizardForm7350.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

namespace fs = std::filesystem;

enum class Workflow { Read, Apply, CopyAndPaste, Upgrade, Wizard, DcfSaveAndOpen };

const char* NameOf(Workflow w) {
    switch (w) {
        case Workflow::Read:
            return "Read";
        case Workflow::Apply:
            return "Apply";
        case Workflow::CopyAndPaste:
            return "CopyAndPaste";
        case Workflow::Upgrade:
            return "Upgrade";
        case Workflow::Wizard:
            return "Wizard";
        case Workflow::DcfSaveAndOpen:
            return "DcfSaveAndOpen";
    }
    return "?";
}

// What no file may hold: the simulated devices' pass phrases ("g-radio-phrase", "a-radio-phrase"
// in their whole configurations), the wizard's, a configuration's key.
const char* const WizardPhrase = "wizard-phrase-9";
const std::vector<std::string> Secrets = {"radio-phrase", WizardPhrase, "80211g_passphrase", "80211g_ssid"};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files under folder, hidden ones included, that hold plain configuration text.
std::vector<std::string> PlainTextFiles(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string bytes = ReadAll(it->path());
        const std::string name = fs::relative(it->path(), folder).string();
        if (bytes.rfind("VNX-7350AP\r\n", 0) == 0 || bytes.rfind("VNX-7350AP\n", 0) == 0) {
            found.push_back(name + ": a plain configuration's head");
            continue;
        }
        for (const std::string& secret : Secrets) {
            if (bytes.find(secret) != std::string::npos) {
                found.push_back(name + ": " + secret);
                break;
            }
        }
    }
    return found;
}

// One run of a workflow in the program with simulated devices, in a child process.
class WorkflowRun : public WorkflowTest {
public:
    void TestBody() override {}

    // Runs the workflow amid what an earlier run left (copied into this run's folder first), its
    // folder's path written to `where` before anything else. Killed at step killAt (0: nowhere);
    // then, having run whole, writes the number of steps to `where` as a second line and gives
    // whether the workflow did what it does.
    bool Go(Workflow w, const std::string& leftovers, int killAt, const std::string& where) {
        // The configuration folder as the killed run left it (the rest, the saved device list
        // among it, is of no concern here).
        if (!leftovers.empty() && fs::exists(fs::path(leftovers) / "Config")) {
            fs::copy(fs::path(leftovers) / "Config", Dir.File("Config"),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        std::ofstream(where) << Dir.Path() << "\n";
        static std::atomic<int> steps{0};
        static int kill = 0;
        kill = killAt;
        const auto step = [](const char*) {
            if (++steps == kill) ::kill(::getpid(), SIGKILL);
        };
        ReplaceFileStep = step;
        TFTPUploadStep = step;
        SetUp();
        ShortTimes();
        NoAddressDelay();
        const bool done = Run(w);
        TearDown();
        std::ofstream(where) << Dir.Path() << "\n" << steps << "\n";
        EXPECT_TRUE(done) << NameOf(w) << " did not do what it does";
        EXPECT_EQ(PlainTextFiles(Dir.Path()), std::vector<std::string>{}) << NameOf(w) << " run whole";
        return !::testing::Test::HasFailure();
    }

private:
    void SelectOnly(TListItem* row) const { Main->DeviceListView->SetSelected(row); }

    bool Run(Workflow w) {
        switch (w) {
            case Workflow::Read: {
                WholeDevice(11);
                bool shown = false;
                ScriptedDialogs().QueueModal([&](TForm& form) {
                    Application->ProcessMessages();
                    shown = Newer->Ed11bSSid->Text() == "AP 11";
                    form.SetModalResult(mrCancel);
                });
                Main->TB_ConfigUpdate->UserClick();
                return shown;
            }
            case Workflow::Apply:
                WholeDevice(11);
                ApplyWhenOpened([this] { TypeInto(Newer->Ed11bSSid, "Lobby", Newer->BtnOpenConfig); });
                Main->TB_ConfigUpdate->UserClick();
                return GetDeviceStatus(Row(0)) == "OK" && GetDeviceAction(Row(0)) == "Config";
            case Workflow::CopyAndPaste: {
                TListItem* source = WholeDevice(11);
                TListItem* target = WholeDevice(12);
                SelectOnly(source);
                Main->CopyCFG1->UserClick();
                SelectOnly(target);
                ApplyWhenOpened();
                Main->PasteCFG1->UserClick();
                return GetDeviceStatus(target) == "OK" && GetDeviceAction(target) == "Config";
            }
            case Workflow::Upgrade: {
                WholeDevice(11);
                std::string image = "2.60\r\n";
                image.append(3000, 'i');
                Dir.Write("firmware/image.tfp", image);
                ScriptedDialogs().QueueFile(Dir.File("firmware/image.tfp"));
                ScriptedDialogs().QueueReply(IDOK);
                Main->TB_FWUpdate->UserClick();
                return GetDeviceStatus(Row(0)) == "OK" && DeviceOf(11).Settings().Firmware == "2.60";
            }
            case Workflow::Wizard: {
                // As a person runs it: a new password, an SSID, WPA with a pass phrase, Finish.
                Main->AccessPassword = "old";
                apsim::DeviceSettings s;
                s.Mac = MacOf(11);
                s.Ip = "127.0.0.11";
                s.Netmask = "255.0.0.0";
                s.Password = "old";
                s.Country = "eu";  // channels 1 to 13, so that the device's answer shows
                s.Config = apsim::WholeConfiguration(s);
                Sim->AddDevice(s);
                SetDeviceField(ListRow(s.Mac, s.Ip), "F/W Version", "V2.50");
                TWizardForm7350* w = WizardForm7350;
                const auto retype = [](TCustomEdit* edit, const std::string& text) {
                    edit->SetFocus();
                    edit->SelectAll();
                    edit->UserType("\b" + text);
                };
                ScriptedDialogs().QueueModal([w, retype](TForm&) {
                    // The device's channel list is in and its request has ended.
                    PumpUntil([w] { return w->CBoxChannel->Items()->Count() == 13 && !CommandQueue1->IsRunning(); },
                              10000);
                    w->btNext->UserClick();
                    retype(w->EdPassword, "n3w");
                    retype(w->EdVfPassword, "n3w");
                    w->btNext->UserClick();
                    retype(w->EdSSID, "Lobby");
                    w->btNext->UserClick();
                    w->RB_wpapsk->UserClick();
                    retype(w->EdPassPhrase, WizardPhrase);
                    retype(w->Edupdateinterval, "3600");
                    w->btNext->UserClick();
                    w->btNext->UserClick();
                });
                Main->TB_Wizard->UserClick();
                const apsim::Device& device = DeviceOf(11);
                return GetDeviceStatus(Row(0)) == "OK" && device.Settings().Password == "n3w" &&
                       device.Settings().Config.find(WizardPhrase) != std::string::npos;
            }
            case Workflow::DcfSaveAndOpen: {
                WholeDevice(11);
                ForceDirectories(Dir.Path() + "Config");
                const std::string saved = Dir.Path() + "Config/site.dcf";
                std::string afterOpen;
                ScriptedDialogs().QueueModal([&](TForm& form) {
                    Application->ProcessMessages();
                    ScriptedDialogs().QueueFile(saved);
                    if (FileSize(saved) > 0) ScriptedDialogs().QueueReply(IDOK);  // over an earlier run's
                    Newer->BtnSaveConfig->UserClick();
                    TypeInto(Newer->Ed11bSSid, "Changed", Newer->BtnOpenConfig);
                    ScriptedDialogs().QueueFile(saved);
                    Newer->BtnOpenConfig->UserClick();
                    afterOpen = Newer->Ed11bSSid->Text();
                    form.SetModalResult(mrCancel);
                });
                Main->TB_ConfigUpdate->UserClick();
                return afterOpen == "AP 11";
            }
        }
        return false;
    }
};

// The child's report: its folder, and the steps it counted when it ran whole.
struct Report {
    std::string Folder;
    int Steps = -1;
};

// A run in a child process: its exit status (a signal number as 128 + it) and its report.
int RunInChild(Workflow w, const std::string& leftovers, int killAt, const std::string& where, Report& report) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool done = false;
        try {
            WorkflowRun run;
            done = run.Go(w, leftovers, killAt, where);
        } catch (...) {
        }
        std::fflush(nullptr);
        ::_exit(done ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    std::ifstream in(where);
    std::getline(in, report.Folder);
    if (!(in >> report.Steps)) report.Steps = -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

class KillAtEveryStep : public ::testing::TestWithParam<Workflow> {};

TEST_P(KillAtEveryStep, LeavesNoPlainTextAndNothingALaterRunTripsOver) {
    const Workflow w = GetParam();
    TempDir reports;
    std::vector<std::string> folders;
    const ScopeExit removeFolders([&folders] {
        for (const std::string& f : folders) {
            std::error_code ec;
            fs::remove_all(f, ec);
        }
    });
    // The whole workflow, counting its steps: done, and no plain text left at its end.
    Report whole;
    ASSERT_EQ(RunInChild(w, "", 0, reports.File("whole"), whole), 0) << NameOf(w);
    ASSERT_GT(whole.Steps, 0) << NameOf(w);
    // Its folder went with it; each killed run leaves its own.
    std::string leftovers;
    for (int k = 1; k <= whole.Steps; ++k) {
        Report killed;
        const int status = RunInChild(w, leftovers, k, reports.File("run" + std::to_string(k)), killed);
        ASSERT_FALSE(killed.Folder.empty()) << NameOf(w) << " step " << k;
        folders.push_back(killed.Folder);
        EXPECT_EQ(status, 128 + SIGKILL) << NameOf(w) << " step " << k;
        EXPECT_EQ(PlainTextFiles(killed.Folder), std::vector<std::string>{}) << NameOf(w) << " killed at step " << k;
        leftovers = killed.Folder;
    }
    // A run amid everything the killed ones left does the whole workflow and leaves no plain text.
    Report last;
    EXPECT_EQ(RunInChild(w, leftovers, 0, reports.File("last"), last), 0) << NameOf(w);
}

INSTANTIATE_TEST_SUITE_P(Workflows, KillAtEveryStep,
                         ::testing::Values(Workflow::Read, Workflow::Apply, Workflow::CopyAndPaste, Workflow::Upgrade,
                                           Workflow::Wizard, Workflow::DcfSaveAndOpen),
                         [](const ::testing::TestParamInfo<Workflow>& info) {
                             return std::string(NameOf(info.param));
                         });

}  // namespace
