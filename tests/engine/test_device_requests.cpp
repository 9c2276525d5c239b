/*
 * Runs steps through the command queue against simulated devices and a TFTP server on loopback,
 * then checks the device, the disk, the row and the log. For a transfer, the step offers a file on
 * the server and sends the device a set request with the PC's address, a name and an action; the
 * device moves the file and answers, and the handler writes the outcome to the row. A row must be
 * at "....." for a step to take it, so a failed step makes the later ones pass it by. RunQueue
 * pumps messages until the queue is no longer held.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "ApWire.h"
#include "EngineFixture.h"
#include "OfferNames.h"

namespace {

using vantrel::test::DeviceFixture;
using vantrel::test::PumpUntil;
using vantrel::test::RecordingEditor;
using DeviceRequests = DeviceFixture;

// Bytes of every value, longer than two TFTP blocks.
std::string Content(int size, int seed) {
    std::string bytes;
    // Seven and 256 share no factor, so 256 bytes in a row contain every value once. With seed 1,
    // byte 37 is 259 + 1 = 260, cut to 4. A size of 1300 makes two full blocks of 512 and a last
    // one of 276, so a lost, repeated or swapped block changes the content.
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

// Turns the simulator's bytes into a string so that they compare directly with Content() and with
// literals. Zero bytes are kept, since the length comes from the iterators.
std::string Bytes(const apsim::Bytes& b) { return std::string(b.begin(), b.end()); }

// The value of a variable in the last set request a device received, as text.
std::string SetValue(const apsim::Device& device, uint8_t group, uint16_t id) {
    for (const apsim::Item& item : device.State().LastSet) {
        if (item.Name.Group == group && item.Name.Id == id) return Bytes(item.Value);
    }
    return "<none>";
}

std::string Dotted(const std::string& four) {
    apsim::Bytes b(four.begin(), four.end());
    return apsim::AddressText(b);
}

TEST_F(DeviceRequests, AWriteNamesThePcsAddressAndTheFileAndTheDeviceFetchesIt) {
    apsim::Device& device = AddDevice("001122334455");
    TListItem* row = Form->AddRow("001122334455");
    Dir.Write("001122334455.WR", Content(1300, 1));
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdWriteConfig, row, 350, "", Dir.File("001122334455.WR"));
    ASSERT_TRUE(RunQueue());

    // One request is enough: the file itself goes over TFTP, and the device answers only after its
    // fetch.
    EXPECT_EQ(Sim->RequestsReceived(), 1u);
    // The variables arrive in a fixed order: the PC's address, the name to fetch and, last, the
    // action that starts the transfer.
    const auto& set = device.State().LastSet;
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0].Name.Id, 92);
    EXPECT_EQ(Dotted(Bytes(set[0].Value)), "127.0.0.1");
    EXPECT_EQ(set[1].Name.Id, 93);
    // The device is told a name made for the offer, so the test checks its form against the file's
    // name and does not expect the file's name itself.
    EXPECT_TRUE(vantrel::test::OfferedUnder(Bytes(set[1].Value), "001122334455.WR")) << Bytes(set[1].Value);
    EXPECT_EQ(set[2].Name.Id, 5);
    EXPECT_EQ(set[2].Value, apsim::Bytes{10});
    EXPECT_EQ(Bytes(device.State().Fetched), Content(1300, 1));
    EXPECT_EQ(GetDeviceStatus(row), ".....");
    EXPECT_EQ(GetDeviceAction(row), "Write Config:1");
    EXPECT_EQ(GetDeviceField(row, "Retry"), "0");
    // The queue keeps its folder without the trailing separator and the server keeps it with one,
    // so the two differ by that character.
    EXPECT_EQ(CommandQueue1->TftpDir + "/", Dir.Path());
    EXPECT_EQ(Server->RootDir, Dir.Path());
}

TEST_F(DeviceRequests, NoPcInterfaceOnTheDevicesNetworkSendsNothing) {
    AddDevice("001122334455", "10.9.9.9", "255.255.255.0");
    TListItem* row = Form->AddRow("001122334455", "10.9.9.9", "255.255.255.0");
    Dir.Write("a.WR", "x");
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdWriteConfig, row, 350, "", Dir.File("a.WR"));
    // The write ends at "Invalid IP!", so this flash step must pass the row by. If it ran, the
    // row's action and the request count below would show it.
    CommandQueue1->AddCommand(CmdFlashConfig, row, 0, "");
    // Run() is called without pumping because a step that sends nothing must not leave the queue
    // held. The pump further down only gives a stray request time to arrive.
    CommandQueue1->Run();
    EXPECT_FALSE(CommandQueue1->IsBlocked());
    EXPECT_EQ(GetDeviceStatus(row), "Invalid IP!");
    EXPECT_EQ(GetDeviceAction(row), "");
    Application->PumpFor(50);
    EXPECT_EQ(Sim->RequestsReceived(), 0u);
}

TEST_F(DeviceRequests, TheFirstInterfaceOnTheDevicesNetworkIsNamed) {
    apsim::Device& device = AddDevice("001122334455");
    TListItem* row = Form->AddRow("001122334455");
    Dir.Write("a.WR", "x");
    const struct {
        std::vector<std::pair<std::string, std::string>> interfaces;  // empty: the system's own
        const char* named;
    } cases[] = {
        {{{"10.0.0.1", "255.0.0.0"}, {"127.0.0.5", "255.0.0.0"}, {"127.0.0.1", "255.0.0.0"}}, "127.0.0.5"},
        {{}, "127.0.0.1"},
    };
    for (const auto& c : cases) {
        auto list = c.interfaces;
        if (list.empty()) {
            // An empty source hands the question back to the system's own interfaces.
            SetNetInterfaceSource({});
        } else {
            // The list is captured by value because the source stays installed after this pass of
            // the loop, when the local list is gone. It fills at most ten entries and returns how
            // many it filled.
            SetNetInterfaceSource([list](KsNetInterface out[10]) {
                for (size_t i = 0; i < list.size(); ++i) {
                    out[i].Address = list[i].first;
                    out[i].Netmask = list[i].second;
                }
                return static_cast<int>(list.size());
            });
        }
        SetDeviceStatus(row, ".....");
        CommandQueue1->AddCommand(CmdWriteConfig, row, 350, "", Dir.File("a.WR"));
        ASSERT_TRUE(RunQueue());
        EXPECT_EQ(Dotted(SetValue(device, 0, 92)), c.named);
    }
}

TEST_F(DeviceRequests, ABareFileNameIsServedFromTheCurrentFolder) {
    apsim::Device& device = AddDevice("001122334455");
    TListItem* row = Form->AddRow("001122334455");
    Dir.Write("bare.WR", "config=1\r\n");
    const std::string previous = GetCurrentDir();
    // The current folder belongs to the whole process. It is put back before the result of the run
    // is asserted, because a failed ASSERT returns at once and would leave later tests in this
    // folder.
    ASSERT_TRUE(SetCurrentDir(Dir.Path()));
    // The engineering view is what makes the step log the server's folder.
    Form->EngineeringView = true;
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdWriteConfig, row, 350, "", "bare.WR");
    const bool ended = RunQueue();
    SetCurrentDir(previous);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(vantrel::test::OfferedUnder(SetValue(device, 0, 93), "bare.WR")) << SetValue(device, 0, 93);
    // A bare name leaves the server's root empty, while the queue's TftpDir holds the current
    // folder that the file was served from.
    EXPECT_EQ(Server->RootDir, "");
    EXPECT_EQ(IncludeTrailingPathDelimiter(CommandQueue1->TftpDir), Dir.Path());
    EXPECT_EQ(Form->Log(), std::vector<std::string>{"Tftp sever path:" + CommandQueue1->TftpDir});
    EXPECT_EQ(Bytes(device.State().Fetched), "config=1\r\n");
}

TEST_F(DeviceRequests, AReadReplacesTheLocalFileAndLaterUploadsLandBesideIt) {
    apsim::Device& device = AddDevice("001122334455");
    device.Settings().Config = Content(700, 3);
    device.Settings().SiteSurvey = "survey line\r\n";
    TListItem* row = Form->AddRow("001122334455");
    ForceDirectories(Dir.File("Config/Temp"));
    const std::string file = Dir.File("Config/Temp/001122334455.RD");
    Dir.Write("Config/Temp/001122334455.RD", "stale");
    Dir.Write("Config/Temp/sitesurvey", "stale survey");
    // This file has the survey's name but lies in the outer folder. The read step moves the server
    // to Config/Temp, so the survey must land there and this one must keep its text.
    Dir.Write("sitesurvey", "elsewhere");
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdReadConfig, row, 350, "", file);
    // Only a bare name is given, so the folder is the one the step before it left behind. Swapping
    // the two steps would send the survey elsewhere.
    CommandQueue1->AddCommand(CmdPutSiteSurvey, row, 350, "", "sitesurvey");
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(GetDeviceStatus(row), ".....");
    EXPECT_EQ(Dir.Read("Config/Temp/001122334455.RD"), Content(700, 3));
    EXPECT_EQ(Dir.Read("Config/Temp/sitesurvey"), "survey line\r\n");
    EXPECT_EQ(Dir.Read("sitesurvey"), "elsewhere");
    ASSERT_EQ(device.State().Uploaded.size(), 2u);
    EXPECT_TRUE(vantrel::test::OfferedUnder(device.State().Uploaded[0], "001122334455.RD"));
    EXPECT_TRUE(vantrel::test::OfferedUnder(device.State().Uploaded[1], "sitesurvey"));

    // A failed upload leaves no old file behind for the load step.
    Dir.Write("Config/Temp/001122334455.RD", "stale");
    // The device now stays silent, so no upload comes. The stale file must be gone all the same,
    // because the step removes it before it asks; otherwise a later load could take the old
    // content for the new.
    device.Settings().Mode = apsim::Behaviour::Silent;
    Form->ConfigUploadTime = 30;
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdReadConfig, row, 60, "", file);
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(GetDeviceStatus(row), "No Response!");
    EXPECT_FALSE(FileExists(file));
    // So does one into the server's folder.
    Dir.Write("Config/Temp/clientinfo", "stale");
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdPutClientInfo, row, 60, "", "clientinfo");
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(GetDeviceStatus(row), "No Response!");
    EXPECT_FALSE(FileExists(Dir.File("Config/Temp/clientinfo")));
}

TEST_F(DeviceRequests, SetIPChangesTheDeviceAndTheRow) {
    apsim::Device& device = AddDevice("001122334455");
    TListItem* row = Form->AddRow("001122334455");
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdSetRetry, row, 0, "0");
    CommandQueue1->AddCommand(CmdSetIP, row, 0, "", "127.0.0.9", "255.255.0.0");
    // Set IP does not hold the queue for its answer, so this step waits, for at most 100, until no
    // row is at "..". That wait happens inside Run(), which is why the checks can follow without
    // pumping.
    CommandQueue1->AddCommand(CmdWaitAll, nullptr, 100, "..");
    CommandQueue1->Run();
    EXPECT_EQ(GetDeviceStatus(row), ".....");
    EXPECT_EQ(GetDeviceAction(row), "Set IP");
    EXPECT_EQ(GetDeviceField(row, "IP Address"), "127.0.0.9");
    EXPECT_EQ(GetDeviceField(row, "Netmask"), "255.255.0.0");
    EXPECT_EQ(device.Settings().Ip, "127.0.0.9");
    EXPECT_EQ(device.Settings().Netmask, "255.255.0.0");
    // The new address is also saved on the device, exactly once.
    EXPECT_EQ(device.State().Saves, 1);
}

TEST_F(DeviceRequests, AWrongPasswordEndsTheWriteOrIsRetried) {
    apsim::Device& device = AddDevice("001122334455");
    device.Settings().Password = "secret";
    TListItem* row = Form->AddRow("001122334455");
    Dir.Write("a.WR", "x");
    // Retry "2": the same request goes out twice more before the failure shows.
    for (const char* retry : {"0", "2"}) {
        Form->MO_ActionMessage->Items()->Clear();
        const size_t before = Sim->RequestsReceived();
        SetDeviceStatus(row, ".....");
        CommandQueue1->AddCommand(CmdSetRetry, row, 0, retry);
        CommandQueue1->AddCommand(CmdWriteConfig, row, 350, "wrong", Dir.File("a.WR"));
        CommandQueue1->AddCommand(CmdFlashConfig, row, 0, "wrong");
        ASSERT_TRUE(RunQueue());
        EXPECT_EQ(GetDeviceStatus(row), "Password Error!");
        EXPECT_EQ(GetDeviceField(row, "Retry"), "0");
        EXPECT_EQ(Form->Log(), std::vector<std::string>{"001122334455 Qump Ack:Get config Password Error!"});
        // Retry "0" means the first request alone, and Retry "2" means 1 + 2 = 3 requests. The log
        // still has a single line in both cases, because a failure that is retried is not logged.
        EXPECT_EQ(Sim->RequestsReceived() - before, std::string(retry) == "2" ? 3u : 1u);
        // The device refused every request, and the flash step found the row at "Password Error!",
        // so no action reached the device.
        EXPECT_EQ(device.Actions(), std::vector<int>{});
    }

    // With Retry 2 the same write goes out again at once, by its full path, with the password
    // of the answer; here the second attempt is accepted.
    Form->MO_ActionMessage->Items()->Clear();
    SetDeviceStatus(row, "..");
    SetDeviceAction(row, "Write Config:1");
    SetDeviceField(row, "Retry", "2");
    CommandQueue1->TftpDir = Dir.Path() + "Config";  // the folder of the last transfer
    ForceDirectories(Dir.File("Config"));
    // There are now two files named a.WR with different content. Since the answer's variables hold
    // only the bare name, the handler must join it to TftpDir, and fetching "again" instead of "x"
    // proves that it did.
    Dir.Write("Config/a.WR", "again");
    KsQUMPError result;
    result.Code = -1011;
    result.Message = "(KsQUMP) Password Error!";
    result.Mac = "001122334455";
    result.Password = "secret";
    const _QUMPVar table[] = {
        {92, "Remote Server IP", QUMP_IPADDRESS, QUMP_WRITEONLY, nullptr, nullptr, "127.0.0.1"},
        {93, "Remote File Name", QUMP_DISPLAYSTR, QUMP_WRITEONLY, nullptr, nullptr, "a.WR"},
        {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, "10"},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    KsQUMPVarList values(table);
    const size_t before = Sim->RequestsReceived();
    Command::OnFileTransferAck(&result, &values);
    EXPECT_EQ(GetDeviceField(row, "Retry"), "1");
    EXPECT_EQ(GetDeviceStatus(row), "..");
    // The retry takes the hold anew, so the queue still waits for this row when the handler has
    // returned.
    EXPECT_TRUE(CommandQueue1->IsBlocked());
    ASSERT_TRUE(PumpUntil([] { return !CommandQueue1->IsBlocked(); }, 5000));
    EXPECT_EQ(Sim->RequestsReceived() - before, 1u);
    EXPECT_EQ(Bytes(device.State().Fetched), "again");
    EXPECT_EQ(GetDeviceStatus(row), ".....");
    EXPECT_TRUE(Form->Log().empty());
}

// The device is told a name of the offer's own, never the file's: each transfer step's name is
// new, letters and digits of at most 40 characters, and a retry of a step that failed names the
// same file again, found from the offer (not from the name the device was told).
TEST_F(DeviceRequests, EveryTransferIsOfferedUnderANameOfItsOwnAndARetryFindsItsFile) {
    apsim::Device& device = AddDevice("001122334455");
    TListItem* row = Form->AddRow("001122334455");
    ForceDirectories(Dir.File("Config/Temp"));
    ForceDirectories(Dir.File("firmware"));
    Dir.Write("Config/Temp/001122334455.WR", Content(1300, 2));
    // The image's name alone is longer than the 40 characters a device may be told, so it has to
    // be cut.
    const std::string longImage = "firmware/an-image-with-a-name-longer-than-forty-characters.tfp";
    Dir.Write(longImage, "2.60\r\n" + Content(1000, 4));
    // The device's first fetch is cancelled, so its answer is a failure and the step is retried.
    int requests = 0;
    Server->SetStatusCallback([&](KsTFTPMsg* msg, bool* cancel) {
        // Code 1 reports the start of a fetch. Other messages are passed over before the counter
        // moves, so requests counts fetches only, and just the first of them is cancelled.
        if (msg->Code == 1 && ++requests == 1) *cancel = true;
    });
    SetDeviceStatus(row, ".....");
    SetDeviceField(row, "Retry", "1");
    CommandQueue1->AddCommand(CmdWriteConfig, row, 1500, "", Dir.File("Config/Temp/001122334455.WR"));
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(GetDeviceStatus(row), ".....");
    // The second fetch is the retry. The device knew only the offer's name, so delivering the
    // right bytes means that the file was found through the offer.
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(Bytes(device.State().Fetched), Content(1300, 2));
    // This holds the name from the last set request, the one sent by the retry.
    const std::string written = SetValue(device, 0, 93);
    EXPECT_TRUE(vantrel::test::OfferedUnder(written, "001122334455.WR")) << written;

    // An upgrade in the next run: another name, the letters of the image's name cut to fit.
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdUpdateFirmware, row, 350, "", Dir.File(longImage));
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(GetDeviceStatus(row), ".....");
    const std::string upgraded = SetValue(device, 0, 93);
    EXPECT_TRUE(vantrel::test::OfferedUnder(upgraded, longImage)) << upgraded;
    // The cut uses the full length: 40 characters, no fewer.
    EXPECT_EQ(upgraded.size(), 40u);
    EXPECT_NE(upgraded, written);
    EXPECT_EQ(Bytes(device.State().Fetched), "2.60\r\n" + Content(1000, 4));
    // Nothing on disk under the names the device was told.
    for (const std::string& name : {written, upgraded}) {
        EXPECT_FALSE(FileExists(Dir.File("Config/Temp/" + name))) << name;
        EXPECT_FALSE(FileExists(Dir.File("firmware/" + name))) << name;
    }
}

TEST_F(DeviceRequests, ADeviceThatNeverAnswersEndsNoResponse) {
    AddDevice("001122334455").Settings().Mode = apsim::Behaviour::Silent;
    TListItem* row = Form->AddRow("001122334455");
    Dir.Write("a.WR", "x");
    Form->ConfigDownloadTime = 30;
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdWriteConfig, row, 60, "", Dir.File("a.WR"));
    // The flash step must pass the row by after the time-out. The action still reads "Write
    // Config:1" because it never ran.
    CommandQueue1->AddCommand(CmdFlashConfig, row, 0, "");
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(GetDeviceStatus(row), "No Response!");
    EXPECT_EQ(GetDeviceAction(row), "Write Config:1");
    EXPECT_EQ(Form->Log(), std::vector<std::string>{"001122334455 Qump Ack:Get config Timeout!"});
}

TEST_F(DeviceRequests, FirmwareIsSavedTransferredFlashedAndTheDeviceRestarted) {
    apsim::Device& device = AddDevice("001122334455");
    device.Settings().Config = "ssid=x\r\n";
    TListItem* row = Form->AddRow("001122334455");
    CountryId = "EU";
    ForceDirectories(Dir.File("firmware"));
    ForceDirectories(Dir.File("Config/Temp"));
    Dir.Write("firmware/image.tfp", "2.60\r\n" + Content(2000, 5));
    const std::string ori = Dir.File("Config/Temp/001122334455.ORI");
    SetDeviceStatus(row, ".....");
    // The configuration is read before the image is sent, so a copy of it is on the PC before
    // anything on the device changes.
    CommandQueue1->AddCommand(CmdReadConfig, row, 350, "", ori);
    CommandQueue1->AddCommand(CmdUpdateFirmware, row, 350, "", Dir.File("firmware/image.tfp"));
    CommandQueue1->AddCommand(CmdFlashFirmware, row, 0, "");
    // The flash step returns without waiting. This one waits until the row has left "..", because
    // the restart must not be sent while the flash is still going on.
    CommandQueue1->AddCommand(CmdWaitAll, nullptr, 350, "..");
    CommandQueue1->AddCommand(CmdResetCount, nullptr, 0);
    CommandQueue1->AddCommand(CmdSetRetry, row, 0, "1");
    CommandQueue1->AddCommand(CmdReset, row, 0, "");
    CommandQueue1->AddCommand(CmdClearIfCount, nullptr, 0, "0");
    CommandQueue1->AddCommand(CmdDelay, nullptr, 20);
    // A restart leaves the row at "..", even when it was answered. It is turned back into "....."
    // here so that the final step finds the row ready and can mark it "OK".
    CommandQueue1->AddCommand(CmdReplaceStatus, row, 0, "..", ".....");
    CommandQueue1->AddCommand(CmdFirmwareDone, row, 0, ori, Dir.File("Config/Temp/001122334455.RD"));
    ASSERT_TRUE(RunQueue());

    EXPECT_EQ(Dir.Read("Config/Temp/001122334455.ORI"), "ssid=x\r\n");
    // The simulated device takes its version from the first line of the image, which is "2.60".
    EXPECT_EQ(device.Settings().Firmware, "2.60");
    EXPECT_EQ(device.Settings().Config, "ssid=x\r\n");
    EXPECT_EQ(device.State().Reboots, 1);
    // The numbers follow the steps: 13 for the upload of the configuration, 10 for the fetch of
    // the image, 4 for the flash and 1 for the restart.
    EXPECT_EQ(device.Actions(), (std::vector<int>{13, 10, 4, 1}));
    EXPECT_EQ(GetDeviceStatus(row), "OK");
    EXPECT_EQ(GetDeviceAction(row), "Update F/W");
    EXPECT_EQ(GetDeviceField(row, "F/W Version"), "Updated:EU");
    EXPECT_EQ(GetDeviceField(row, "Retry"), "0");
    EXPECT_EQ(Form->Log(), std::vector<std::string>{"001122334455 Update F/W OK."});
}

// A device that sends from another address than its row's (a LAN does not do that, but a
// stranger could claim the row's MAC) gets nothing: each transfer step fails as a refused
// transfer does, and nothing moves.
TEST_F(DeviceRequests, ADeviceAtAnotherAddressThanItsRowsIsRefusedAndTheStepFails) {
    ForceDirectories(Dir.File("firmware"));
    Dir.Write("001122334455.WR", "VNX-7350AP\r\npassphrase=secret\r\n");
    Dir.Write("firmware/image.tfp", "2.60\r\n" + Content(2000, 5));
    const struct {
        uint8_t type;
        std::string file;
        const char* log;
    } steps[] = {
        {CmdWriteConfig, Dir.File("001122334455.WR"), "001122334455 Qump Ack:Get config Not Done!"},
        {CmdReadConfig, Dir.File("001122334455.RD"), "001122334455 Qump Ack:Put config Not Done!"},
        {CmdUpdateFirmware, Dir.File("firmware/image.tfp"), "001122334455 Qump Ack:Get firmware Not Done!"},
    };
    apsim::Device& device = AddDevice("001122334455", "127.0.0.3");
    TListItem* row = Form->AddRow("001122334455", "127.0.0.2");
    const std::string firmware = device.Settings().Firmware;
    for (const auto& step : steps) {
        Form->MO_ActionMessage->Items()->Clear();
        // The same row is used for all three steps, so the failure of the one before has to be
        // cleared or the next step would pass it by.
        SetDeviceStatus(row, ".....");
        CommandQueue1->AddCommand(step.type, row, 350, "", step.file);
        ASSERT_TRUE(RunQueue());
        EXPECT_EQ(GetDeviceStatus(row), "Not Done!") << step.file;
        EXPECT_EQ(Form->Log(), std::vector<std::string>{step.log});
    }
    // The refusal comes before any data moves: nothing was fetched, no upload was taken and no
    // empty file was left in the folder.
    EXPECT_EQ(device.State().Fetches, 0);
    EXPECT_TRUE(device.State().Uploaded.empty());
    EXPECT_FALSE(FileExists(Dir.File("001122334455.RD")));
    EXPECT_EQ(device.Settings().Firmware, firmware);
}

// What a step offers is for its own device, and ends when the device has fetched the file or the
// step has ended: the image offered to each device of an upgrade in turn is no longer offered to
// the one before, whether that one fetched it or never answered.
TEST_F(DeviceRequests, EachDeviceIsOfferedTheImageForItsOwnStepOnly) {
    ForceDirectories(Dir.File("firmware"));
    const std::string image = Dir.File("firmware/image.tfp");
    Dir.Write("firmware/image.tfp", "2.60\r\n" + Content(2000, 5));
    AddDevice("0011223344A2", "127.0.0.2");
    // The silent device stands between the other two in the queue, so the last one starts right
    // after a step whose offer was never used.
    AddDevice("0011223344A4", "127.0.0.4").Settings().Mode = apsim::Behaviour::Silent;
    AddDevice("0011223344A3", "127.0.0.3");
    std::vector<TListItem*> rows;
    for (const char* host : {"2", "4", "3"}) {
        rows.push_back(Form->AddRow(std::string("0011223344A") + host, std::string("127.0.0.") + host));
        SetDeviceStatus(rows.back(), ".....");
        CommandQueue1->AddCommand(CmdUpdateFirmware, rows.back(), 50, "", image);
    }
    // Whom the image is offered to when each device begins to fetch it.
    std::vector<std::string> offered;
    Server->SetStatusCallback([&](KsTFTPMsg* msg, bool*) {
        if (msg->Code != 1) return;
        std::string to = msg->PeerIP + ":";
        for (const char* host : {"2", "3", "4"}) {
            if (Server->Offered(1, Server->RootDir + "image.tfp", std::string("127.0.0.") + host)) to += host;
        }
        offered.push_back(to);
    });
    ASSERT_TRUE(RunQueue());
    // The silent device has no entry because it never begins a fetch.
    EXPECT_EQ(offered, (std::vector<std::string>{"127.0.0.2:2", "127.0.0.3:3"}));
    EXPECT_EQ(GetDeviceStatus(rows[0]), ".....");
    EXPECT_EQ(GetDeviceStatus(rows[1]), "No Response!");
    EXPECT_EQ(GetDeviceStatus(rows[2]), ".....");
    // After the run the image is offered to nobody, so the last step has ended its offer too.
    for (const char* host : {"2", "3", "4"})
        EXPECT_FALSE(Server->Offered(1, Server->RootDir + "image.tfp", std::string("127.0.0.") + host)) << host;
}

// The image (or configuration) a device is to fetch is opened once, when its step offers it,
// through the walk every outside file takes: a hard link to a mode-600 file outside the folder,
// or a link out of it, is never offered, the step fails and the log says why; the device fetches
// nothing. A file whose name is taken by another after the offer is still the one served.
TEST_F(DeviceRequests, AFileToFetchIsOpenedOnceThroughTheWalk) {
    vantrel::test::TempDir outside;
    outside.Write("secret", "2.99\r\nmode 600 secret");
    ASSERT_EQ(::chmod(outside.File("secret").c_str(), 0600), 0);
    ForceDirectories(Dir.File("firmware"));
    // A hard link is the same file under a second name and does not show as a link, so it has to
    // be told apart by other means than the symbolic link made next. Hard links work only within
    // one file system, so both temporary folders must be on the same one.
    ASSERT_EQ(::link(outside.File("secret").c_str(), Dir.File("firmware/hard.tfp").c_str()), 0);
    ASSERT_EQ(::symlink(outside.File("secret").c_str(), Dir.File("firmware/out.tfp").c_str()), 0);
    apsim::Device& device = AddDevice("001122334455");
    TListItem* row = Form->AddRow("001122334455");
    const std::string firmware = device.Settings().Firmware;
    for (const char* name : {"hard.tfp", "out.tfp"}) {
        Form->MO_ActionMessage->Items()->Clear();
        SetDeviceStatus(row, ".....");
        CommandQueue1->AddCommand(CmdUpdateFirmware, row, 350, "", Dir.File(std::string("firmware/") + name));
        // The step before it ends at "Unsuccess!", so this flash must not reach the device; the
        // request count after the loop stays at zero.
        CommandQueue1->AddCommand(CmdFlashFirmware, row, 0, "");
        ASSERT_TRUE(RunQueue());
        EXPECT_EQ(GetDeviceStatus(row), "Unsuccess!") << name;
        const std::vector<std::string> log = Form->Log();
        ASSERT_EQ(log.size(), 1u) << name;
        // Only the start of the line is compared, up to "it ", because the reason that follows may
        // differ between the two kinds of link.
        EXPECT_NE(log[0].find("001122334455 The file \"" + Dir.File(std::string("firmware/") + name) +
                              "\" was not offered: it "),
                  std::string::npos)
            << log[0];
    }
    Application->PumpFor(100);
    EXPECT_EQ(device.State().Fetches, 0);
    EXPECT_EQ(Sim->RequestsReceived(), 0u);
    EXPECT_EQ(device.Settings().Firmware, firmware);

    // Replaced on disk while its step runs: the device still gets what was offered.
    Dir.Write("firmware/image.tfp", "2.60\r\n" + Content(2000, 5));
    // The swap is made when the fetch begins, after the offer has opened the file. The new image
    // is written under another name and renamed over the old one, which leaves the opened file as
    // it was; writing into image.tfp itself could change the very file being served.
    Server->SetStatusCallback([&](KsTFTPMsg* msg, bool*) {
        if (msg->Code != 1) return;
        Dir.Write("firmware/other.tfp", "2.61\r\nanother image");
        std::rename(Dir.File("firmware/other.tfp").c_str(), Dir.File("firmware/image.tfp").c_str());
    });
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdUpdateFirmware, row, 350, "", Dir.File("firmware/image.tfp"));
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(GetDeviceStatus(row), ".....");
    EXPECT_EQ(Bytes(device.State().Fetched), "2.60\r\n" + Content(2000, 5));
}

// A device's upload that grows past the bound is ended there, not after the whole file: the step
// fails as the device reports it, and nothing of the upload is kept.
TEST_F(DeviceRequests, AnUploadPastTheBoundEndsThereAndLeavesNothing) {
    apsim::Device& device = AddDevice("001122334455");
    device.Settings().Config = Content(1 << 20, 3);
    TListItem* row = Form->AddRow("001122334455");
    Server->SetMaxUploadBytes(20000);
    // The start value -1 cannot come from a transfer, so it would show that the server never
    // reported the upload as ended.
    int64_t moved = -1;
    Server->SetStatusCallback([&](KsTFTPMsg* msg, bool*) {
        if (msg->Code == -1104) moved = msg->BytesTransferred;
    });
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdReadConfig, row, 350, "", Dir.File("001122334455.RD"));
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(GetDeviceStatus(row), "Not Done!");
    // Blocks carry 512 bytes. 39 of them make 19968, still within 20000, and the 40th would make
    // 20480, so the upload ends there although the device has 1048576 bytes to send.
    EXPECT_EQ(moved, 39 * 512);
    // Every name in the folder is searched for the MAC, so a partial file kept under a longer or
    // temporary name would be found as well.
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("001122334455"), std::string::npos) << entry.path();
}

TEST_F(DeviceRequests, StepsWithoutAFileSendTheirActionAndLog) {
    const struct {
        uint8_t type;
        const char* action;  // the row's Action afterwards
        std::vector<int> actions;
        std::vector<std::string> log;  // after the MAC
        const char* status;            // nullptr: the answer races the save's zero time-out
    } cases[] = {
        {CmdGetVersion, "before", {}, {" Qump:Get Version", " Qump Ack: Get Version OK."}, "....."},
        {CmdSaveConfig, "Save Config", {3}, {" Qump:Save Config"}, nullptr},
        {CmdReset, "Reset", {1}, {}, ".."},
        {CmdFactoryReset, "Factory Reset", {2}, {}, ".."},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each step gets a device of its own, so the list of received actions starts empty. Eleven
        // digits and the counter, 1 to 4, make the twelve of a MAC.
        const std::string mac = "00112233440" + std::to_string(++n);
        apsim::Device& device = AddDevice(mac);
        TListItem* row = Form->AddRow(mac);
        SetDeviceStatus(row, ".....");
        SetDeviceAction(row, "before");
        Form->MO_ActionMessage->Items()->Clear();
        // Only Get Version waits for its answer here. The others have a time of zero and end
        // before the device has answered, so the pending list is pumped empty before the device's
        // actions are read.
        CommandQueue1->AddCommand(c.type, row, c.type == CmdGetVersion ? 350 : 0, "");
        ASSERT_TRUE(RunQueue());
        ASSERT_TRUE(PumpUntil([] { return CommandClient->Pending.empty(); }, 3000));
        EXPECT_EQ(device.Actions(), c.actions) << int(c.type);
        // Get Version leaves the row's action as it was and sends the device no action at all.
        EXPECT_EQ(GetDeviceAction(row), c.action);
        if (c.status) {
            EXPECT_EQ(GetDeviceStatus(row), c.status) << int(c.type);
        }
        std::vector<std::string> log;
        for (const std::string& line : c.log) log.push_back(mac + line);
        EXPECT_EQ(Form->Log(), log) << int(c.type);
    }
}

TEST_F(DeviceRequests, TheChannelBitmapBecomesTheWizardsChannelList) {
    apsim::Device& device = AddDevice("001122334455");
    TListItem* row = Form->AddRow("001122334455");
    RecordingEditor wizard(nullptr);
    Form->CurrentEditor = &wizard;
    const struct {
        const char* bitmap;
        const char* channels;
    } cases[] = {
        {"0FFE", "1 2 3 4 5 6 7 8 9 10 11 "}, {"01", "0 "}, {"F0", "4 5 6 7 "}, {"8000", "15 "}, {"", ""},
    };
    // The bitmap is hexadecimal with its last digit lowest, and bit n stands for channel n. 0FFE
    // has bits 1 to 11 set, F0 has bits 4 to 7 and 8000 has bit 15 alone. An empty bitmap still
    // calls the editor once, with an empty list.
    for (const auto& c : cases) {
        Form->MO_ActionMessage->Items()->Clear();
        wizard.ChannelLists.clear();
        device.Settings().Channels = c.bitmap;
        SetDeviceStatus(row, ".....");
        CommandQueue1->AddCommand(CmdSetRetry, row, 0, "0");
        CommandQueue1->AddCommand(CmdGetChannelList, row, 0, "");
        CommandQueue1->Run();
        // This step does not hold the queue, so the test waits for the row to leave ".." instead
        // of for the queue to be released.
        ASSERT_TRUE(PumpUntil([&] { return GetDeviceStatus(row) != ".."; }, 3000));
        EXPECT_EQ(wizard.ChannelLists, std::vector<std::string>{c.channels}) << c.bitmap;
        EXPECT_EQ(GetDeviceStatus(row), "OK");
        EXPECT_EQ(GetDeviceAction(row), "Get ChannelList");
        EXPECT_EQ(Form->Log(), std::vector<std::string>{"001122334455 Qump Ack: Get ChannelList  OK."});
    }
    // The editor is destroyed when the test returns, before TearDown deletes the form, so the form
    // must not go on pointing to it.
    Form->CurrentEditor = nullptr;
}

TEST_F(DeviceRequests, ASendThatFailsIsShownAndReleasesTheQueue) {
    // Ten digits are also enough for AddRow, which builds the device name from the ninth one on.
    TListItem* row = Form->AddRow("0011223344");  // five bytes: no MAC
    Dir.Write("a.WR", "x");
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdWriteConfig, row, 0, "", Dir.File("a.WR"));
    // The row is no longer at "....." when this step comes, so it is passed by and Retry stays "0"
    // instead of becoming "3".
    CommandQueue1->AddCommand(CmdSetRetry, row, 0, "3");
    CommandQueue1->Run();
    EXPECT_FALSE(CommandQueue1->IsBlocked());
    EXPECT_EQ(GetDeviceStatus(row), "Unsuccess!");
    EXPECT_EQ(GetDeviceField(row, "Retry"), "0");
    ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
    // The client's own text, prefix included, is shown in one dialog, while the row gets the short
    // "Unsuccess!".
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Text, "(KsQUMP) Bad MAC address!");
}

}  // namespace
