// The firmware upgrade of a fleet, and the rogue-AP list's adds and deletes, on a LAN that loses or
// duplicates datagrams, driven as a user drives them, with devices that remember their requests
// and with devices that run every datagram they receive: loopback inside the test program's own
// network namespace, where iptables rules drop or copy a share of the UDP datagrams at random.
// The upgrade runs with the program's default times.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ApLists.h"
#include "MonitorSupport.h"

using namespace vantrel::test;

namespace {

// An image whose first line is its version, then every byte value: forty blocks of TFTP.
std::string Image() {
    std::string image = "2.60\r\n";
    for (int i = 0; i < 40 * 512; ++i) image += static_cast<char>(i % 256);
    return image;
}

// A workflow fixture on a loopback whose firewall, in the test's own network namespace, loses
// or duplicates datagrams.
template <class Workflow>
class Lossy : public Workflow {
protected:
    void SetUp() override {
        // The rules change the firewall of the network they are made in: only one of the test's
        // own will do.
        if (::geteuid() != 0) GTEST_SKIP() << "iptables rules need root: the lossy network is not tested";
        ASSERT_TRUE(OwnNetwork) << "no network namespace of the test's own for the iptables rules";
        Ready = true;
        Workflow::SetUp();
    }

    void TearDown() override {
        if (!Ready) return;
        Iptables("-F");
        Iptables("-t mangle -F");
        Workflow::TearDown();
    }

    // Runs iptables with the arguments; false when it fails (it says why on the standard error).
    static bool Iptables(const std::string& arguments) {
        return std::system(("iptables -w " + arguments).c_str()) == 0;
    }
    // A share of every UDP datagram on loopback is dropped.
    static bool Lose(double share) {
        return Iptables("-A INPUT -i lo -p udp -m statistic --mode random --probability " + std::to_string(share) +
                        " -j DROP");
    }
    // A share of the QUMP datagrams (to and from the port) arrives twice.
    static bool Duplicate(uint16_t port, double share) {
        for (const char* direction : {"--dport", "--sport"}) {
            if (!Iptables("-t mangle -A OUTPUT -o lo -p udp " + std::string(direction) + " " + std::to_string(port) +
                          " -m statistic --mode random --probability " + std::to_string(share) +
                          " -j TEE --gateway 127.0.0.1"))
                return false;
        }
        return true;
    }

    bool Ready = false;  // in a network of the test's own
};

class LossyNetworkTest : public Lossy<WorkflowTest> {
protected:
    void SetUp() override {
        Lossy<WorkflowTest>::SetUp();
        // The pause after the restarts waits for nothing the network can lose.
        if (Main) Main->RebootTime = 100;
    }

    // Devices at 127.0.0.11 and on, each with its row; the upgrade with the image chosen and
    // confirmed, as a person does it. Returns its time in milliseconds.
    uint64_t UpgradeFleet(int count, bool remember = true) {
        for (int i = 0; i < count; ++i) {
            AddDevice(11 + i);
            DeviceOf(11 + i).Settings().RemembersRequests = remember;
        }
        Dir.Write("image.tfp", Image());
        ScriptedDialogs().QueueFile(Dir.File("image.tfp"));
        ScriptedDialogs().QueueReply(IDOK);
        const uint64_t start = GetTickCount64();
        Main->TB_FWUpdate->UserClick();
        return GetTickCount64() - start;
    }

    // The rows that read "OK", each checked against its device: it fetched the whole image and
    // wrote it to flash.
    int Upgraded(int count) {
        int upgraded = 0;
        for (int i = 0; i < count; ++i) {
            if (GetDeviceStatus(Row(i)) != "OK") continue;
            ++upgraded;
            const apsim::Device& device = DeviceOf(11 + i);
            EXPECT_EQ(std::string(device.State().Fetched.begin(), device.State().Fetched.end()), Image()) << i;
            EXPECT_EQ(device.Settings().Firmware, "2.60") << i;
        }
        return upgraded;
    }

    // The rows that did not read "OK": "index: status".
    std::vector<std::string> Failures(int count) const {
        std::vector<std::string> failures;
        for (int i = 0; i < count; ++i) {
            if (GetDeviceStatus(Row(i)) != "OK") failures.push_back(std::to_string(i) + ": " + GetDeviceStatus(Row(i)));
        }
        return failures;
    }

    // The log lines that tell of a failure.
    std::vector<std::string> Alarms() const {
        std::vector<std::string> alarms;
        for (const std::string& line : LogLines()) {
            for (const char* word : {"fail", "two ", "not ", "Timeout", "No Response", "Unsuccess"}) {
                if (line.find(word) != std::string::npos) {
                    alarms.push_back(line);
                    break;
                }
            }
        }
        return alarms;
    }

    // The upgrade of sixteen devices that remember their requests, or that run every datagram
    // they receive, when one datagram in twenty is lost. A flash goes once (a second one may still
    // run when the reset comes); when its answer is lost, the device's firmware version, read
    // again until it comes, tells that it ran. So only a device whose flash request was lost fails
    // (one in twenty), and nothing else fails it: none reads "OK" without its flash and none
    // flashes twice. Fewer than 12 upgraded (a chance below one in a thousand) is a fault.
    void UpgradeAtLoss(bool remember) {
        ASSERT_TRUE(Lose(0.05)) << "iptables could not add the rule (scripts/setup installs it)";
        const uint64_t took = UpgradeFleet(16, remember);
        const int upgraded = Upgraded(16);
        std::printf("16 devices that %s at 5 %% loss: %d upgraded in %.1f s\n",
                    remember ? "remember their requests" : "remember nothing", upgraded,
                    static_cast<double>(took) / 1000);
        for (int i = 0; i < 16; ++i) {
            const std::vector<int>& actions = DeviceOf(11 + i).Actions();
            EXPECT_LE(std::count(actions.begin(), actions.end(), 4), 1) << i;
            if (GetDeviceStatus(Row(i)) != "OK") {
                EXPECT_EQ(GetDeviceAction(Row(i)), "Update F/W:2") << i;
                EXPECT_EQ(GetDeviceStatus(Row(i)), "No Response!") << i;
            }
        }
        EXPECT_GE(upgraded, 12) << ::testing::PrintToString(Failures(16)) << ::testing::PrintToString(Alarms());
    }
};

TEST_F(LossyNetworkTest, SixteenDevicesAreUpgradedWhenOneDatagramInTwentyIsLost) { UpgradeAtLoss(true); }

TEST_F(LossyNetworkTest, SixteenDevicesThatRememberNothingAreUpgradedWhenOneDatagramInTwentyIsLost) {
    UpgradeAtLoss(false);
}

TEST_F(LossyNetworkTest, SixtyFourDevicesAreUpgradedWhenQumpDatagramsArriveTwice) {
    ASSERT_TRUE(Duplicate(Sim->Port(), 0.05)) << "iptables could not add the rules (scripts/setup installs it)";
    const uint64_t took = UpgradeFleet(64);
    std::printf("64 devices with 5 %% of QUMP datagrams twice: %.1f s\n", static_cast<double>(took) / 1000);
    EXPECT_EQ(Upgraded(64), 64) << ::testing::PrintToString(Failures(64));
    EXPECT_EQ(Alarms(), std::vector<std::string>{});
    size_t repeats = 0;
    for (int i = 0; i < 64; ++i) repeats += DeviceOf(11 + i).Repeats();
    EXPECT_GT(repeats, 0u) << "no datagram arrived twice";
}

using LossyMonitorTest = Lossy<MonitorWorkflowTest<NewerMonitor>>;

// Adds and deletes name an entry by its number, so each goes once: a lost one fails its step, and
// a device that runs every datagram it receives never moves or deletes a second entry.
TEST_F(LossyMonitorTest, NoAddOrDeleteRunsTwiceWhenOneDatagramInTwentyIsLost) {
    ASSERT_TRUE(Lose(0.05)) << "iptables could not add the rule (scripts/setup installs it)";
    Ap().Settings().RemembersRequests = false;
    int ran[2] = {0, 0};  // deletes, adds
    WhileOpen([&](TConfig_VNX_7350& e) {
        for (int round = 0; round < 6; ++round) {
            for (const bool add : {true, false}) {
                Press(e.BtnRogueAPDetect);  // the list to pick from
                if (e.LVRogueAPList->Items()->Count() == 0) continue;
                const int rogue = apsim::ListEntryCount(Ap().Settings().RogueList);
                const int accepted = apsim::ListEntryCount(Ap().Settings().ApList);
                PickAndPress(e.LVRogueAPList, 0, add ? e.BtnRogueAPAdd : e.BtnRogueAPDel);
                const int taken = rogue - apsim::ListEntryCount(Ap().Settings().RogueList);
                EXPECT_TRUE(taken == 0 || taken == 1) << (add ? "add " : "delete ") << round << ": " << taken;
                EXPECT_EQ(apsim::ListEntryCount(Ap().Settings().ApList) - accepted, add ? taken : 0) << round;
                ran[add ? 1 : 0] += taken;
            }
        }
    });
    std::printf("a device that remembers nothing at 5 %% loss: %d of 6 adds and %d of 6 deletes ran\n", ran[1], ran[0]);
}

}  // namespace
