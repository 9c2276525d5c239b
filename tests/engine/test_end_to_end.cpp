// Whole operations on loopback: the engine writes configurations to simulated devices that
// fetch them from the PC's TFTP server, in-process and as the apsim program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ApProcess.h"
#include "ConfigEnvelope.h"
#include "EngineFixture.h"
#include "Timer.h"

namespace {

using vantrel::test::DeviceFixture;
using vantrel::test::PumpUntil;
using vantrel::test::QueueConfigWrite;
using EndToEnd = DeviceFixture;

// The buffer holds ten fixed characters, two hex digits and the terminator, so n must stay within
// 0 to 255; 10 gives "02000000000A".
std::string MacOf(int n) {
    char mac[13];
    std::snprintf(mac, sizeof mac, "0200000000%02X", n);
    return mac;
}

// The name line differs for each n, so a configuration delivered to the wrong device shows up.
// Padding to at least 1500 bytes makes the text longer than two default 512-byte TFTP blocks. Each
// key carries the length so far: for n = 1 the first is key23, after lines of 12 and 11 bytes.
std::string ConfigOf(int n) {
    std::string text = "VNX-7350AP\r\nname=AP-" + std::to_string(n) + "\r\n";
    while (text.size() < 1500) text += "key" + std::to_string(text.size()) + "=value\r\n";
    return text;
}

TEST_F(EndToEnd, ABatchWriteReachesEveryDevice) {
    const int count = 8;
    std::vector<std::pair<TListItem*, std::string>> writes;
    for (int n = 1; n <= count; ++n) {
        const std::string mac = MacOf(n);
        AddDevice(mac, "127.0.0." + std::to_string(10 + n));
        Dir.Write(mac + ".WR", ConfigOf(n));
        // The MAC ties the simulated device, the file and the row together; the pair tells
        // QueueConfigWrite which file goes to which row.
        writes.emplace_back(Form->AddRow(mac, "127.0.0." + std::to_string(10 + n)), Dir.File(mac + ".WR"));
    }
    QueueConfigWrite(*Form, writes);
    ASSERT_TRUE(RunQueue());
    for (int n = 1; n <= count; ++n) {
        // Devices are indexed from 0 in the order they were added, so device n sits at n - 1.
        const apsim::Device& device = Sim->DeviceAt(static_cast<size_t>(n - 1));
        EXPECT_EQ(device.Settings().Config, ConfigOf(n)) << n;
        // The whole list is compared, so a repeated, missing or reordered action fails the test.
        EXPECT_EQ(device.Actions(), (std::vector<int>{10, 4, 1})) << n;
        TListItem* row = writes[static_cast<size_t>(n - 1)].first;
        EXPECT_EQ(GetDeviceStatus(row), "OK") << n;
        EXPECT_EQ(GetDeviceAction(row), "Config") << n;
    }
    EXPECT_TRUE(CommandQueue1->IsEmpty());
}

TEST_F(EndToEnd, OneSilentDeviceDropsOutWhileTheOthersFinish) {
    Form->ConfigDownloadTime = 30;  // the silent device's write gives up after 0.3 s
    std::vector<std::pair<TListItem*, std::string>> writes;
    for (int n = 1; n <= 3; ++n) {
        AddDevice(MacOf(n));
        Dir.Write(MacOf(n) + ".WR", ConfigOf(n));
        writes.emplace_back(Form->AddRow(MacOf(n)), Dir.File(MacOf(n) + ".WR"));
    }
    // Index 1 is the device made for n = 2, placed in the middle so that the queue has to get past
    // it to reach the third.
    Sim->DeviceAt(1).Settings().Mode = apsim::Behaviour::Silent;
    QueueConfigWrite(*Form, writes);
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(GetDeviceStatus(writes[0].first), "OK");
    EXPECT_EQ(GetDeviceStatus(writes[1].first), "No Response!");
    EXPECT_EQ(GetDeviceStatus(writes[2].first), "OK");
    // A silent device records no actions at all, so its row's status can only come from the
    // engine's side.
    EXPECT_EQ(Sim->DeviceAt(1).Actions(), std::vector<int>{});
    EXPECT_EQ(Sim->DeviceAt(2).Settings().Config, ConfigOf(3));
}

TEST_F(EndToEnd, AbortWhileAStepHoldsTheQueue) {
    std::vector<std::pair<TListItem*, std::string>> writes;
    for (int n = 1; n <= 3; ++n) {
        AddDevice(MacOf(n));
        Dir.Write(MacOf(n) + ".WR", ConfigOf(n));
        writes.emplace_back(Form->AddRow(MacOf(n)), Dir.File(MacOf(n) + ".WR"));
    }
    SetDeviceStatus(Form->AddRow(MacOf(9)), "OK");  // finished earlier: keeps its mark
    Sim->DeviceAt(1).Settings().Mode = apsim::Behaviour::Silent;
    // The user closes the progress window while the second device's write holds the queue.
    int closes = 0;
    // Counts how often the abort passes the close on to the saved handler; exactly one call is
    // expected.
    CommandQueue1->SavedProgressClose = [&](TObject*, TCloseAction&) { ++closes; };
    auto abort = std::make_unique<TTimer>(nullptr);
    abort->SetInterval(20);
    abort->OnTimer = [&](TObject*) {
        // Polls every 20 ms until the queue is blocked on the second row. Closing sooner could
        // abort during the first device's write and test a different state.
        if (CommandQueue1->AwaitedItem() != writes[1].first || !CommandQueue1->IsBlocked()) return;
        // Switched off before the close, so that a later tick cannot abort again and raise the
        // count above 1.
        abort->SetEnabled(false);
        // The answer must be queued before ProgressFormClose, which asks for confirmation.
        ScriptedDialogs().QueueReply(IDYES);
        TCloseAction action = caHide;
        CommandQueue1->ProgressFormClose(nullptr, action);
    };
    QueueConfigWrite(*Form, writes);
    const uint64_t start = GetTickCount64();
    CommandQueue1->Run();
    EXPECT_LT(GetTickCount64() - start, 2500u);  // far less than the write's own time-out
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(CommandQueue1->IsEmpty());
    EXPECT_FALSE(CommandQueue1->IsBlocked());
    // The first row is marked too, although the queue had already moved on to the second.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetDeviceStatus(writes[static_cast<size_t>(i)].first), "Aborted!") << i;
    // The fourth row has no queued command, so the abort leaves it alone.
    EXPECT_EQ(GetDeviceStatus(Form->DeviceListView->Items()->Item(3)), "OK");
    // The third device never began its transfer, because the abort came while the second still
    // held the queue.
    EXPECT_EQ(Sim->DeviceAt(2).State().Fetches, 0);
}

TEST_F(EndToEnd, TheApsimProgramMovesFilesThroughItsTftpPort) {
    const char* program = std::getenv("VANTREL_APSIM");
    if (!program) GTEST_SKIP() << "VANTREL_APSIM is not set";
    // Port 0 lets the system pick a free port, which process.Port() then reports. The device
    // starts with "old" as its configuration, so the text read back later must come from this
    // write.
    apsim::ApsimProcess process(
        program, {"--port", "0", "--tftp-port", std::to_string(Server->Port()), "--reboot", "100", "--device",
                  "mac=001122334455,ip=127.0.0.2,mask=255.0.0.0,config=old"});
    // The engine's client must talk to the program instead of the in-process devices.
    delete CommandQueue1;
    // The address is set before the new queue is created, and CommandQueue1 must point to a live
    // queue again before commands are added.
    SetQUMPAddress("127.0.0.1:" + std::to_string(process.Port()));
    CommandQueue1 = new CommandQueue(Form);

    TListItem* row = Form->AddRow("001122334455");
    Dir.Write("new.WR", ConfigOf(1));
    QueueConfigWrite(*Form, {{row, Dir.File("new.WR")}});
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(GetDeviceStatus(row), "OK");
    // Reading the configuration back brings what was written.
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdReadConfig, row, 350, "", Dir.File("back.RD"));
    ASSERT_TRUE(RunQueue());
    // The read command alone does not touch the status; the reset above keeps the earlier "OK"
    // from hiding a change.
    EXPECT_EQ(GetDeviceStatus(row), ".....");
    // Kept enciphered from the moment it landed.
    EXPECT_EQ(ReadConfigFileText(Dir.File("back.RD")), ConfigOf(1));
    // Compares the raw file, whereas ReadConfigFileText returns the deciphered text. This relies
    // on enciphering the same text twice giving the same bytes.
    EXPECT_EQ(Dir.Read("back.RD"), EncipherConfigText(ConfigOf(1)));
    process.Stop();
}

}  // namespace
