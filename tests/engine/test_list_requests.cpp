// The rogue-AP, AP-list and system-log requests against simulated devices.
#include <gtest/gtest.h>

#include "ApWire.h"
#include "EngineFixture.h"
#include "OfferNames.h"

namespace {

using vantrel::test::DeviceFixture;
using vantrel::test::PumpUntil;

// The simulated device and the list row carry this same address, and the expected log lines
// further down start with it.
const char* const Mac = "001122334455";

std::string Text(const apsim::Bytes& b) { return std::string(b.begin(), b.end()); }

// The last set request as "group/id=value" texts (addresses dotted, numbers decimal).
std::vector<std::string> LastSet(const apsim::Device& device) {
    std::vector<std::string> items;
    for (const apsim::Item& item : device.State().LastSet) {
        // A one-byte value is read as a signed number, so the scan argument "255" comes back as
        // "1/19=-1", and a text of a single character would also show as its code.
        std::string value;
        if (item.Name.Id == 92 && item.Name.Group == 0)
            value = apsim::AddressText(item.Value);
        else if (item.Value.size() == 1)
            value = std::to_string(static_cast<int8_t>(item.Value[0]));
        else
            value = Text(item.Value);
        // A file's name as the device was told it: the offer's tag, then the letters and digits
        // of the file's own name; shown as "tagged:" and the file's name when it is one.
        if (item.Name.Id == 93 && item.Name.Group == 0) {
            // The length has to be exactly 22 more than the bare name, 28 for "detect", which
            // keeps "aplist" (28) and "aplist2" (29) apart. Once the value is replaced it is
            // shorter than 22 characters, so later passes of the loop cannot match it again.
            for (const char* file : {"detect", "rogue", "aplist", "aplist2", "log", "syslog"}) {
                if (vantrel::test::OfferedUnder(value, file) && value.size() == 22 + std::string(file).size())
                    value = file;
            }
        }
        // Items keep the order of the request, and an id may occur twice. The tests rely on both:
        // "0/5=18" and "0/5=19" in one scan are two separate actions.
        items.push_back(std::to_string(item.Name.Group) + "/" + std::to_string(item.Name.Id) + "=" + value);
    }
    return items;
}

// One device and one row for it. The three lists have different contents, so the text found in an
// uploaded file tells which list the device sent.
class ListRequests : public DeviceFixture {
protected:
    // The base set-up comes first, because the lines after it use its devices, its form and its
    // temporary directory.
    void SetUp() override {
        DeviceFixture::SetUp();
        Device = &AddDevice(Mac);
        Device->Settings().RogueList = "rogue list\r\n";
        Device->Settings().ApList = "ap list\r\n";
        Device->Settings().SystemLog = "log line\r\n";
        Row = Form->AddRow(Mac);
        // The devices' uploads land in this folder, so it is made before the first command runs.
        ForceDirectories(Dir.File("Config/Temp"));
    }

    // Runs one command and waits for its answer.
    void RunOne(uint8_t type, int ticks, std::vector<std::string> args) {
        // The queue runs a gated step only for a row whose status is ".....". Setting it here also
        // frees a row that an earlier case in a loop left at "Invalid IP!".
        SetDeviceStatus(Row, ".....");
        CommandQueue1->AddCommandArgs(type, Row, ticks, args);
        CommandQueue1->Run();
        // Both conditions count: the request must be answered and the queue's hold must end, since
        // an upload may land after the answer. A failed ASSERT leaves just this helper, so the
        // calling test goes on to its own checks.
        ASSERT_TRUE(PumpUntil([] { return CommandClient->PendingEx.empty() && !CommandQueue1->IsBlocked(); }, 5000));
    }

    apsim::Device* Device = nullptr;
    TListItem* Row = nullptr;
};

TEST_F(ListRequests, AScanSendsItsFiltersAndActionsInOneRequest) {
    // The old content proves that what is read at the end came from the device and not from an
    // earlier file.
    Dir.Write("Config/Temp/detect", "stale");
    // After the empty first text come the three filters, sent as 1/18, 1/19 and 1/20, and then the
    // path for the list. A tick is 10 ms, so 350 ticks are 3.5 seconds.
    RunOne(CmdDetectRogue, 350, {"", "4", "255", "2", Dir.File("Config/Temp/detect")});
    EXPECT_EQ(Sim->RequestsReceived(), 1u);
    EXPECT_EQ(LastSet(*Device), (std::vector<std::string>{"1/18=4", "1/19=-1", "1/20=2", "0/5=18", "0/92=127.0.0.1",
                                                          "0/93=detect", "0/5=19"}));
    // The device acts in item order: 18 starts the scan and 19 sends the list, so swapping them
    // would upload the list before the scan.
    EXPECT_EQ(Device->Actions(), (std::vector<int>{18, 19}));
    EXPECT_EQ(Dir.Read("Config/Temp/detect"), "rogue list\r\n");
    // Success leaves the row ready, so that a later step of the same batch, such as loading the
    // list, passes the gate.
    EXPECT_EQ(GetDeviceStatus(Row), ".....");
    EXPECT_EQ(GetDeviceAction(Row), "Detect");
    // The request carries a file name without a folder. The folder of the given path becomes the
    // server's root instead, with its closing slash.
    EXPECT_EQ(Server->RootDir, Dir.File("Config/Temp/"));
}

TEST_F(ListRequests, AddingToTheApListUploadsBothListsIntoOneFolder) {
    // The server has one root, so the two paths must share a folder. The address is sent once, and
    // each file name stands directly before the action that uploads under it, because the second
    // name replaces the first.
    RunOne(CmdAddRogueAP, 0, {"", "3", Dir.File("Config/Temp/rogue"), Dir.File("Config/Temp/aplist")});
    EXPECT_EQ(LastSet(*Device),
              (std::vector<std::string>{"1/15=3", "0/92=127.0.0.1", "0/93=rogue", "0/5=19", "0/93=aplist", "0/5=20"}));
    EXPECT_EQ(Dir.Read("Config/Temp/rogue"), "rogue list\r\n");
    EXPECT_EQ(Dir.Read("Config/Temp/aplist"), "ap list\r\n");
    EXPECT_EQ(GetDeviceStatus(Row), ".....");
    EXPECT_EQ(GetDeviceAction(Row), "Add Rogue AP");
}

TEST_F(ListRequests, EachRequestNamesItsValuesAndAction) {
    // Each case pairs the arguments with the exact items expected. The log clearing uploads
    // nothing, so it sends neither a server address nor a file name, and its file is null.
    const struct {
        uint8_t type;
        std::vector<std::string> args;
        std::vector<std::string> sent;
        const char* action;
        const char* file;
        const char* content;
    } cases[] = {
        {CmdDeleteRogueAP,
         {"", "2", "rogue"},
         {"1/16=2", "0/92=127.0.0.1", "0/93=rogue", "0/5=19"},
         "Delect form Rogue AP",
         "rogue",
         "rogue list\r\n"},
        {CmdDeleteAPListEntry,
         {"", "5", "aplist"},
         {"1/17=5", "0/92=127.0.0.1", "0/93=aplist", "0/5=20"},
         "Delect form AP List",
         "aplist",
         "ap list\r\n"},
        {CmdPutSystemLog,
         {"", "1", "0", "1", "syslog"},
         {"1/21=1", "1/22=0", "1/23=1", "0/92=127.0.0.1", "0/93=syslog", "0/5=21"},
         "Put System Log",
         "syslog",
         "log line\r\n"},
        {CmdGetAPList,
         {"", "aplist2"},
         {"0/92=127.0.0.1", "0/93=aplist2", "0/5=20"},
         "Detect",
         "aplist2",
         "ap list\r\n"},
        {CmdDeleteSystemLog, {"", "1"}, {"1/24=1"}, "Delect syslog", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The temporary directory is known only at run time, so the path is completed here. This
        // relies on the file name being the last argument of each case that has one.
        if (c.file) args.back() = Dir.File("Config/Temp/") + args.back();
        RunOne(c.type, 350, args);
        EXPECT_EQ(LastSet(*Device), c.sent) << c.action;
        EXPECT_EQ(GetDeviceStatus(Row), ".....") << c.action;
        EXPECT_EQ(GetDeviceAction(Row), c.action);
        if (c.file) {
            EXPECT_EQ(Dir.Read(std::string("Config/Temp/") + c.file), c.content);
        }
    }
}

TEST_F(ListRequests, ClearingTheLogWaitsTheSetTimeOutPlusFiveSeconds) {
    SetDeviceStatus(Row, ".....");
    // The command is executed directly, with 0 ticks of its own, so the pending request can be
    // looked at before any message is pumped, and its wait cannot come from the command.
    Command command(CmdDeleteSystemLog, Row, 0);
    command.Args->Add("");
    command.Args->Add("1");
    // Taken before the request goes out, so the measured wait can come out a little long but not
    // short. The upper bound leaves 100 ms for that.
    const uint64_t sent = GetTickCount64();
    ExecuteCommand(&command);
    ASSERT_EQ(CommandClient->PendingEx.size(), 1u);
    const uint64_t wait = CommandClient->PendingEx.front()->Deadline - sent;
    EXPECT_GE(wait, 5500u);  // (50 + 500) ticks
    EXPECT_LT(wait, 5600u);
    ASSERT_TRUE(PumpUntil([] { return CommandClient->PendingEx.empty(); }, 3000));
}

TEST_F(ListRequests, NoInterfaceOnTheDevicesNetworkStopsAllButTheLogClearing) {
    // With this address no local interface matches the row, so a command that must tell the device
    // where to upload has no server address to give. The log clearing names no server and still
    // goes out.
    SetDeviceField(Row, "IP Address", "10.9.9.9");
    const struct {
        uint8_t type;
        std::vector<std::string> args;
        const char* action;  // the Action column afterwards
        const char* status;
    } cases[] = {
        {CmdDetectRogue, {"", "1", "1", "1", "d"}, "", "Invalid IP!"},
        {CmdGetAPList, {"", "a"}, "", "Invalid IP!"},
        {CmdPutSystemLog, {"", "1", "1", "1", "l"}, "", "Invalid IP!"},
        {CmdAddRogueAP, {"", "1", "r", "a"}, "Add Rogue AP", "Invalid IP!"},
        {CmdDeleteRogueAP, {"", "1", "r"}, "Delect form Rogue AP", "Invalid IP!"},
        {CmdDeleteAPListEntry, {"", "1", "a"}, "Delect form AP List", "Invalid IP!"},
        {CmdDeleteSystemLog, {"", "1"}, "Delect syslog", "....."},
    };
    for (const auto& c : cases) {
        // Emptied for each case, or the text of the case before would hide that a command wrote
        // nothing.
        SetDeviceAction(Row, "");
        RunOne(c.type, 350, c.args);
        EXPECT_EQ(GetDeviceAction(Row), c.action) << int(c.type);
        EXPECT_EQ(GetDeviceStatus(Row), c.status) << int(c.type);
        // A refused command must leave no hold behind, since the next run would wait for it.
        EXPECT_FALSE(CommandQueue1->IsBlocked());
    }
    // Of the seven commands just the log clearing reached the simulator.
    EXPECT_EQ(Sim->RequestsReceived(), 1u);
}

TEST_F(ListRequests, FailuresAndRetries) {
    // The values of the failed request as its handler gets them; the entry of zeros and nulls ends
    // the list. The handler takes the entry number 4 and the file name from here to build the
    // retry.
    const _QUMPVarEx deleteVars[] = {
        {QUMPExId(1, 16), "Delect from Rogue AP", QUMP_INT8, QUMP_READWRITE, nullptr, nullptr, "4"},
        {QUMPExId(0, 92), "Remote Server IP", QUMP_IPADDRESS, QUMP_WRITEONLY, nullptr, nullptr, "127.0.0.1"},
        {QUMPExId(0, 93), "Remote File Name", QUMP_DISPLAYSTR, QUMP_WRITEONLY, nullptr, nullptr, "rogue"},
        {QUMPExId(0, 5), "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, "19"},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    KsQUMPVarListEx values(deleteVars);
    KsQUMPError failed;
    // The handlers drop the "(KsQUMP) " prefix, so the row and the log show "Password Error!".
    failed.Code = -1011;
    failed.Message = "(KsQUMP) Password Error!";
    failed.Mac = Mac;

    // A delete retried carries the entry and the list's path again.
    CommandQueue1->TftpDir = Dir.File("Config/Temp");
    SetDeviceStatus(Row, "..");
    // One retry is left, so the first failure sends the request again and brings the counter to
    // "0". That also makes the failures further down final.
    SetDeviceField(Row, "Retry", "1");
    Command::OnDeleteRogueAPAck(&failed, &values);
    // The retry is answered, and then its list lands: the step sees the landing on a later turn.
    ASSERT_TRUE(PumpUntil([this] { return CommandClient->PendingEx.empty() && GetDeviceStatus(Row) != ".."; }, 20000));
    EXPECT_EQ(LastSet(*Device), (std::vector<std::string>{"1/16=4", "0/92=127.0.0.1", "0/93=rogue", "0/5=19"}));
    EXPECT_EQ(Dir.Read("Config/Temp/rogue"), "rogue list\r\n");
    EXPECT_EQ(GetDeviceField(Row, "Retry"), "0");
    EXPECT_EQ(GetDeviceStatus(Row), ".....");

    // Final failures: the text in Status and the hold released; the scan and the log upload log a
    // line.
    const struct {
        void (*handler)(KsQUMPError*, KsQUMPVarListEx*);
        const char* log;
    } finals[] = {
        {&Command::OnDeleteRogueAPAck, nullptr},
        {&Command::OnDetectAck, "001122334455Password Error!"},
        {&Command::OnPutSystemLogAck, "001122334455 Qump Ack: Put System Log Password Error!"},
    };
    for (const auto& f : finals) {
        Form->MO_ActionMessage->Items()->Clear();
        SetDeviceStatus(Row, "..");
        // A hold of 0 ticks has no timer to end it, so the handler itself must release the queue
        // for the check below to pass.
        CommandQueue1->Block(Row, 0);
        f.handler(&failed, &values);
        EXPECT_EQ(GetDeviceStatus(Row), "Password Error!");
        EXPECT_EQ(Form->Log(), f.log ? std::vector<std::string>{f.log} : std::vector<std::string>{});
        EXPECT_FALSE(CommandQueue1->IsBlocked());
        // Keeps a handler that failed to release the hold from spoiling the next case.
        CommandQueue1->UnBlock();
    }

    // A scan that times out: "No Response!", the MAC and "Timeout!" in the log, the queue free.
    Form->MO_ActionMessage->Items()->Clear();
    // For this code the status is a fixed text and not the message without its prefix.
    failed.Code = -1014;
    failed.Message = "(KsQUMP) Timeout!";
    SetDeviceStatus(Row, "..");
    CommandQueue1->Block(Row, 0);
    Command::OnDetectAck(&failed, &values);
    EXPECT_EQ(GetDeviceStatus(Row), "No Response!");
    EXPECT_EQ(Form->Log(), std::vector<std::string>{"001122334455Timeout!"});
    EXPECT_FALSE(CommandQueue1->IsBlocked());
}

TEST_F(ListRequests, AFailedScanIsRetriedAsAScan) {
    // The action id occurs twice, 18 for the scan and 19 for the upload. The retry must send both
    // in this order, or the device would upload a list without scanning again.
    const _QUMPVarEx scanVars[] = {
        {QUMPExId(1, 18), "Rogue Bss Type", QUMP_INT8, QUMP_READWRITE, nullptr, nullptr, "1"},
        {QUMPExId(1, 19), "Rogue AP Security", QUMP_INT8, QUMP_READWRITE, nullptr, nullptr, "2"},
        {QUMPExId(1, 20), "Rogue AP Band", QUMP_INT8, QUMP_READWRITE, nullptr, nullptr, "3"},
        {QUMPExId(0, 5), "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, "18"},
        {QUMPExId(0, 92), "Remote Server IP", QUMP_IPADDRESS, QUMP_WRITEONLY, nullptr, nullptr, "127.0.0.1"},
        {QUMPExId(0, 93), "Remote File Name", QUMP_DISPLAYSTR, QUMP_WRITEONLY, nullptr, nullptr, "detect"},
        {QUMPExId(0, 5), "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, "19"},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    KsQUMPVarListEx values(scanVars);
    KsQUMPError failed;
    failed.Code = -1012;
    failed.Message = "(KsQUMP) Not Done!";
    failed.Mac = Mac;
    // The values hold the bare name "detect", so the folder for the retried upload comes from the
    // queue.
    CommandQueue1->TftpDir = Dir.File("Config/Temp");
    SetDeviceStatus(Row, "..");
    SetDeviceField(Row, "Retry", "1");
    Command::OnDetectAck(&failed, &values);
    // The handler has already started the retry when it returns, and the queue stays held until
    // the new list has arrived.
    EXPECT_TRUE(CommandQueue1->IsBlocked());
    ASSERT_TRUE(PumpUntil([] { return !CommandQueue1->IsBlocked(); }, 5000));
    EXPECT_EQ(LastSet(*Device), (std::vector<std::string>{"1/18=1", "1/19=2", "1/20=3", "0/5=18", "0/92=127.0.0.1",
                                                          "0/93=detect", "0/5=19"}));
    EXPECT_EQ(Dir.Read("Config/Temp/detect"), "rogue list\r\n");
    EXPECT_EQ(GetDeviceStatus(Row), ".....");
}

}  // namespace
