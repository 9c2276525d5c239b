// The acknowledgement handlers called as the QUMP client calls them, with answers made here.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "EngineFixture.h"

namespace {

using vantrel::test::DeviceFixture;
using vantrel::test::PumpUntil;

// The device, the row and the made-up answers all carry this MAC, which is how a handler finds the
// row an answer belongs to.
const char* const Mac = "001122334455";

// Builds an answer as the client would hand it over. The message gets the "(KsQUMP) " prefix that
// the handlers strip before they show it: "Password Error!" goes in prefixed and the row's status
// must read "Password Error!" alone. The password is the one SetUp gives the device, so a retry
// sent with the answer's password is accepted.
KsQUMPError Answer(int code, const std::string& message) {
    KsQUMPError result;
    result.Code = code;
    result.Message = message.empty() ? "" : "(KsQUMP) " + message;
    result.Mac = Mac;
    result.Password = "pw";
    return result;
}

// The variables of a Set IP request, as they come back with its answer. The handler takes the
// row's new address and netmask from here, and a retry sends these same values again. The entry
// with a null name ends the table.
const _QUMPVar AddressVars[] = {
    {3, "IP Address", QUMP_IPADDRESS, QUMP_READWRITE, nullptr, nullptr, "127.0.0.7"},
    {4, "IP Netmask", QUMP_IPADDRESS, QUMP_READWRITE, nullptr, nullptr, "255.255.0.0"},
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, "3"},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

// A transfer request for a client list. The action 17 is what the device must report having
// received when the handler sends the request again.
const _QUMPVar TransferVars[] = {
    {92, "Remote Server IP", QUMP_IPADDRESS, QUMP_WRITEONLY, nullptr, nullptr, "127.0.0.1"},
    {93, "Remote File Name", QUMP_DISPLAYSTR, QUMP_WRITEONLY, nullptr, nullptr, "clientinfo"},
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, "17"},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

// Passed with the late channel list answers. It carries no value text, which does not matter
// because those answers must be ignored.
const _QUMPVar ChannelVars[] = {
    {102, "Channellist", QUMP_INT32, QUMP_READONLY, nullptr, &ChannelVarList, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

// One simulated device and one selected row with the same MAC, the row already at ".." as if a
// request were out. The tests then call a handler directly, so a request that reaches the
// simulator can only be a retry sent by that handler.
class AckHandlers : public DeviceFixture {
protected:
    // The base SetUp comes first because it creates the form and the simulator that the device and
    // the row are added to.
    void SetUp() override {
        DeviceFixture::SetUp();
        Device = &AddDevice(Mac);
        Device->Settings().Password = "pw";
        Row = Form->AddRow(Mac);
        SetDeviceStatus(Row, "..");
    }

    // Waits until the requests the handlers sent have been answered.
    void Settle() {
        // A retry may be waiting in either list, so both must be empty. A failed ASSERT leaves
        // only this helper, and the calling test goes on. The short pump afterwards lets messages
        // that are still queued be handled before the test looks at the row.
        ASSERT_TRUE(PumpUntil([] { return CommandClient->Pending.empty() && CommandClient->PendingEx.empty(); }, 5000));
        Application->PumpFor(20);
    }

    // Device points into the simulator and Row into the form's list. The base TearDown destroys
    // both owners, so neither pointer may be used after it.
    apsim::Device* Device = nullptr;
    TListItem* Row = nullptr;
    KsQUMPVarList NoVars;
};

TEST_F(AckHandlers, GetVersionCountsADeviceThatAnswersAsAlive) {
    const struct {
        int code;
        const char* message;
        const char* log;
    } cases[] = {
        {0, "Ok!", "001122334455 Qump Ack: Get Version OK."},
        {-1012, "Not Done!", "001122334455 Qump Ack: Get Version not done, but alive."},
        {-1014, "Timeout!", nullptr},  // Retry "0": the row stays usable
    };
    // The row, its Retry and the log are reset for each case, and the queue is held on the row so
    // that the release by the handler can be seen. "Not Done!" still proves that the device is
    // there, and even a time-out leaves the row at "....." with nothing logged.
    for (const auto& c : cases) {
        Form->MO_ActionMessage->Items()->Clear();
        SetDeviceStatus(Row, "..");
        SetDeviceField(Row, "Retry", "0");
        CommandQueue1->Block(Row, 0);
        KsQUMPError result = Answer(c.code, c.message);
        Command::OnGetVersionAck(&result, &NoVars);
        EXPECT_EQ(GetDeviceStatus(Row), ".....") << c.code;
        EXPECT_FALSE(CommandQueue1->IsBlocked());
        EXPECT_EQ(Form->Log(), c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{});
    }
    // The handlers were called directly and Retry was "0", so nothing may have been sent.
    EXPECT_EQ(Sim->RequestsReceived(), 0u);
}

TEST_F(AckHandlers, SetIPCopiesTheAddressOrReportsTheFailure) {
    KsQUMPVarList values(AddressVars);
    KsQUMPError ok = Answer(0, "Ok!");
    Command::OnSetIPAck(&ok, &values);
    EXPECT_EQ(GetDeviceStatus(Row), ".....");
    EXPECT_EQ(GetDeviceField(Row, "IP Address"), "127.0.0.7");
    EXPECT_EQ(GetDeviceField(Row, "Netmask"), "255.255.0.0");
    EXPECT_TRUE(Form->Log().empty());

    SetDeviceStatus(Row, "..");
    KsQUMPError failed = Answer(-1011, "Password Error!");
    Command::OnSetIPAck(&failed, &values);
    EXPECT_EQ(GetDeviceStatus(Row), "Password Error!");
    EXPECT_EQ(Form->Log(), std::vector<std::string>{"001122334455 Qump Ack: Set IP Password Error!"});

    // A retry sends the same address again.
    SetDeviceStatus(Row, "..");
    // One retry is left, so the failure is not shown. The handler takes Retry from 1 to 0 and
    // sends the address from the same variables. The real device then accepts it, and that second
    // answer sets the row to ".....".
    SetDeviceField(Row, "Retry", "1");
    Command::OnSetIPAck(&failed, &values);
    Settle();
    EXPECT_EQ(Device->Settings().Ip, "127.0.0.7");
    EXPECT_EQ(GetDeviceStatus(Row), ".....");
    EXPECT_EQ(GetDeviceField(Row, "Retry"), "0");
}

// The label names the transfer from the device's side: writing a configuration makes the device
// get it, reading one makes the device put it. An action the handler does not know gets the
// firmware label. These log lines have no blank after "Ack:", unlike those of the other handlers.
TEST_F(AckHandlers, TransferFailuresAreLabelledByTheRowsAction) {
    const struct {
        const char* action;
        const char* label;
    } cases[] = {
        {"Write Config:1", "Get config "},    {"Read Config", "Put config "},
        {"Put SitSurvey", "Put sitesurvey "}, {"Put Client Info", "Put Client Info "},
        {"Update F/W:1", "Get firmware "},    {"Anything", "Get firmware "},
    };
    KsQUMPVarList values(TransferVars);
    for (const auto& c : cases) {
        Form->MO_ActionMessage->Items()->Clear();
        SetDeviceStatus(Row, "..");
        SetDeviceAction(Row, c.action);
        SetDeviceField(Row, "Retry", "0");
        CommandQueue1->Block(Row, 0);
        KsQUMPError timeout = Answer(-1014, "Timeout!");
        Command::OnFileTransferAck(&timeout, &values);
        // A time-out is shown in the row as "No Response!", while the log keeps the answer's own
        // text "Timeout!".
        EXPECT_EQ(GetDeviceStatus(Row), "No Response!");
        EXPECT_EQ(Form->Log(), std::vector<std::string>{std::string("001122334455 Qump Ack:") + c.label + "Timeout!"});
        EXPECT_FALSE(CommandQueue1->IsBlocked());
    }
}

TEST_F(AckHandlers, AClientListUploadIsRetriedAsAClientListUpload) {
    Device->Settings().ClientInfo = "client\r\n";
    Server->Start(Dir.Path(), 0);
    // The queue's folder is set to one that differs from the server's root. The upload must still
    // land in the root, where Dir.Read looks for it.
    CommandQueue1->TftpDir = Dir.Path() + "elsewhere";
    SetDeviceAction(Row, "Put Client Info");
    SetDeviceField(Row, "Retry", "1");
    KsQUMPVarList values(TransferVars);
    KsQUMPError failed = Answer(-1012, "Not Done!");
    Command::OnFileTransferAck(&failed, &values);
    EXPECT_EQ(GetDeviceAction(Row), "Put Client Info");
    Settle();
    // The action sent again is the 17 of TransferVars. A retry as any other kind of upload would
    // show a different number here.
    EXPECT_EQ(Device->Actions(), std::vector<int>{17});
    EXPECT_EQ(Dir.Read("clientinfo"), "client\r\n");
    // The row is ready once the server has reported the upload landed, which may come after the
    // device's answer.
    EXPECT_TRUE(PumpUntil([this] { return GetDeviceStatus(Row) == "....."; }, 5000)) << GetDeviceStatus(Row);
    EXPECT_FALSE(CommandQueue1->IsBlocked());
}

// A successful answer leaves the row at ".." because a later step of the workflow moves it on, but
// it clears Retry so that the time-out that follows is not retried. That time-out ends a save at
// "....." and leaves both resets waiting at "..". Neither outcome is logged.
TEST_F(AckHandlers, SaveAndResetKeepWaitingUntilTheWorkflowMovesOn) {
    struct Case {
        void (*handler)(KsQUMPError*, KsQUMPVarList*);
        const char* finalStatus;
    };
    const Case cases[] = {
        {&Command::OnSaveConfigAck, "....."},
        {&Command::OnResetAck, ".."},
        {&Command::OnFactoryResetAck, ".."},
    };
    for (const Case& c : cases) {
        SetDeviceStatus(Row, "..");
        SetDeviceField(Row, "Retry", "1");
        KsQUMPError ok = Answer(0, "Ok!");
        c.handler(&ok, &NoVars);
        EXPECT_EQ(GetDeviceStatus(Row), "..");
        EXPECT_EQ(GetDeviceField(Row, "Retry"), "0");
        KsQUMPError failed = Answer(-1014, "Timeout!");
        c.handler(&failed, &NoVars);
        EXPECT_EQ(GetDeviceStatus(Row), c.finalStatus);
        EXPECT_TRUE(Form->Log().empty());
    }
}

// Flashing is not repeated after a failure: Retry stays at 3 through the success and both
// failures. A flashed firmware shows "Updated:" followed by CountryId in place of a version
// number.
TEST_F(AckHandlers, FlashAnswersUpdateTheRow) {
    CountryId = "EU";
    SetDeviceField(Row, "Retry", "3");
    KsQUMPError ok = Answer(0, "Ok!");
    Command::OnFlashFirmwareAck(&ok, &NoVars);
    EXPECT_EQ(GetDeviceField(Row, "F/W Version"), "Updated:EU");
    EXPECT_EQ(GetDeviceStatus(Row), ".....");
    EXPECT_EQ(GetDeviceField(Row, "Retry"), "3");

    const struct {
        void (*handler)(KsQUMPError*, KsQUMPVarList*);
        const char* log;
    } failures[] = {
        {&Command::OnFlashFirmwareAck, "001122334455 Qump Ack: Firmware update Not Done!"},
        {&Command::OnFlashConfigAck, "001122334455 Qump Ack: Config update Not Done!"},
    };
    for (const auto& f : failures) {
        Form->MO_ActionMessage->Items()->Clear();
        SetDeviceStatus(Row, "..");
        KsQUMPError failed = Answer(-1012, "Not Done!");
        f.handler(&failed, &NoVars);
        EXPECT_EQ(GetDeviceStatus(Row), "Not Done!");
        EXPECT_EQ(GetDeviceField(Row, "Retry"), "3");  // no retry
        EXPECT_EQ(Form->Log(), std::vector<std::string>{f.log});
    }
}

// The abort wins over both outcomes. A success does not bring the row back to ".....", and a
// failure still takes one from Retry, 2 to 1, but sends nothing.
TEST_F(AckHandlers, AnAbortedRowKeepsItsStatusAndGetsNoRetry) {
    SetDeviceStatus(Row, "Aborted!");
    SetDeviceAction(Row, "Write Config:1");
    KsQUMPVarList values(TransferVars);
    KsQUMPError ok = Answer(0, "Ok!");
    Command::OnFileTransferAck(&ok, &values);
    EXPECT_EQ(GetDeviceStatus(Row), "Aborted!");
    SetDeviceField(Row, "Retry", "2");
    KsQUMPError failed = Answer(-1011, "Password Error!");
    Command::OnFileTransferAck(&failed, &values);
    EXPECT_EQ(GetDeviceStatus(Row), "Aborted!");
    EXPECT_EQ(GetDeviceField(Row, "Retry"), "1");
    // Gives a request sent by mistake the time to reach the simulator, since a count taken at once
    // could be zero anyway.
    Application->PumpFor(50);
    EXPECT_EQ(Sim->RequestsReceived(), 0u);
}

TEST_F(AckHandlers, ARetryThatIsNoNumberCountsAsNone) {
    // "-1" is a number but not a positive count, "$10" is the hexadecimal notation of Delphi, and
    // "1.5" is no integer. Each one ends in the failure at once, and the field keeps its text
    // because nothing was taken from it.
    for (const char* retry : {"x", "", "-1", "$10", "1.5"}) {
        SetDeviceStatus(Row, "..");
        SetDeviceField(Row, "Retry", retry);
        KsQUMPVarList values(AddressVars);
        KsQUMPError failed = Answer(-1011, "Password Error!");
        Command::OnSetIPAck(&failed, &values);
        EXPECT_EQ(GetDeviceStatus(Row), "Password Error!") << retry;
        EXPECT_EQ(GetDeviceField(Row, "Retry"), retry);
    }
    Application->PumpFor(50);
    EXPECT_EQ(Sim->RequestsReceived(), 0u);
}

TEST_F(AckHandlers, AnAnswerForAnUnknownDevice) {
    // The row still has the answer's MAC but is no longer selected, and that is enough for the
    // handler to treat the device as unknown.
    Row->SetSelected(false);
    KsQUMPVarList values(TransferVars);
    SetDeviceAction(Row, "Write Config:1");
    for (const bool engineering : {false, true}) {
        Form->EngineeringView = engineering;
        CommandQueue1->Block(Row, 0);
        KsQUMPError ok = Answer(0, "Ok!");
        if (engineering) {
            // With EngineeringView on the unknown device is raised as an exception, and without it
            // the answer is dropped silently. Reaching ADD_FAILURE means that nothing was thrown.
            try {
                Command::OnFileTransferAck(&ok, &values);
                ADD_FAILURE();
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, "Error: Unknown device: 001122334455");
            }
        } else {
            Command::OnFileTransferAck(&ok, &values);
        }
        // The transfer's handler releases the queue all the same.
        EXPECT_FALSE(CommandQueue1->IsBlocked());
        EXPECT_EQ(GetDeviceStatus(Row), "..");
    }
    // Get Version leaves the hold to the response timer.
    CommandQueue1->Block(Row, 0);
    Form->EngineeringView = false;
    KsQUMPError ok = Answer(0, "Ok!");
    Command::OnGetVersionAck(&ok, &NoVars);
    EXPECT_TRUE(CommandQueue1->IsBlocked());
    // The Get Version handler did not end this hold, so the test ends it.
    CommandQueue1->UnBlock();
}

TEST_F(AckHandlers, ALateAnswerNeverEndsTheHoldOfAnotherStep) {
    // The answers of an aborted operation arrive while the next one waits on another device, or
    // on all of them.
    SetDeviceStatus(Row, "Aborted!");
    SetDeviceAction(Row, "Write Config:1");
    TListItem* next = Form->AddRow("001122334466");
    SetDeviceStatus(next, "..");
    KsQUMPVarList transfer(TransferVars);
    KsQUMPVarListEx noVarsEx;
    // The detect and system log handlers take the Ex kind of list. Wrapping all four gives them
    // one signature, so the loops below can call them alike.
    const std::function<void(KsQUMPError*)> handlers[] = {
        [&](KsQUMPError* r) { Command::OnFileTransferAck(r, &transfer); },
        [&](KsQUMPError* r) { Command::OnGetVersionAck(r, &NoVars); },
        [&](KsQUMPError* r) { Command::OnDetectAck(r, &noVarsEx); },
        [&](KsQUMPError* r) { Command::OnPutSystemLogAck(r, &noVarsEx); },
    };
    // A null item is the hold on all devices; the cast gives both entries of the list the same
    // type. With Row selected the answer finds an aborted row, and without it an unknown device.
    // The hold is set anew for each answer, so one wrong release cannot hide behind another.
    for (TListItem* awaited : {next, static_cast<TListItem*>(nullptr)}) {
        for (const bool selected : {true, false}) {
            Row->SetSelected(selected);
            for (size_t i = 0; i < std::size(handlers); ++i) {
                for (const int code : {0, -1014}) {
                    CommandQueue1->Block(awaited, 0);
                    KsQUMPError late = Answer(code, code ? "Timeout!" : "Ok!");
                    handlers[i](&late);
                    EXPECT_TRUE(CommandQueue1->IsBlocked()) << i << " " << code << " " << selected;
                }
            }
        }
    }
    EXPECT_EQ(GetDeviceStatus(Row), "Aborted!");
    EXPECT_EQ(GetDeviceStatus(next), "..");

    // The awaited device's own answer ends its hold.
    CommandQueue1->Block(next, 0);
    KsQUMPError own = Answer(0, "Ok!");
    // Answer() fills in the MAC of Row, so it is replaced by that of the awaited device.
    own.Mac = "001122334466";
    Command::OnFileTransferAck(&own, &transfer);
    EXPECT_FALSE(CommandQueue1->IsBlocked());
    EXPECT_EQ(GetDeviceStatus(next), ".....");
}

TEST_F(AckHandlers, AFailedChannelListShowsTheFailure) {
    KsQUMPError timeout = Answer(-1014, "Timeout!");
    KsQUMPVarList values;
    SetDeviceAction(Row, "Get ChannelList");
    Command::OnGetChannelListAck(&timeout, &values);
    EXPECT_EQ(GetDeviceStatus(Row), "No Response!");
    EXPECT_EQ(Form->Log(), std::vector<std::string>{"001122334455 Qump Ack: Get ChannelList Timeout!"});

    // With Retry left the list is asked for again and arrives.
    vantrel::test::RecordingEditor wizard(nullptr);
    Form->CurrentEditor = &wizard;
    SetDeviceStatus(Row, "..");
    SetDeviceAction(Row, "Get ChannelList");
    SetDeviceField(Row, "Retry", "1");
    Command::OnGetChannelListAck(&timeout, &values);
    ASSERT_TRUE(PumpUntil([&] { return GetDeviceStatus(Row) == "OK"; }, 3000));
    // The list comes from the simulated device's default channels, and each number is followed by
    // a blank, the last one too.
    EXPECT_EQ(wizard.ChannelLists, std::vector<std::string>{"1 2 3 4 5 6 7 8 9 10 11 "});
    EXPECT_EQ(GetDeviceField(Row, "Retry"), "0");
    Form->CurrentEditor = nullptr;
}

// The channel list's answer (or its time-out) that comes after another operation has taken the row
// ends none of that operation's steps: the row, the queue's hold and the editor stay as they were.
TEST_F(AckHandlers, ALateChannelListEndsNoOtherStep) {
    vantrel::test::RecordingEditor wizard(nullptr);
    Form->CurrentEditor = &wizard;
    KsQUMPVarList channels(ChannelVars);
    const struct {
        const char* Status;
        const char* Action;
        int Code;
    } cases[] = {
        {".....", "Get ChannelList", 0},  // the write has marked the row for its steps
        {"..", "Write Config:1", 0},      // the device is fetching its configuration
        {"..", "Write Config:2", -1014},  // it is writing it to flash
        {"..", "Read Config", 0},
    };
    // An answer counts only while the row is at ".." and its action is "Get ChannelList". The
    // first case has the right action but not the status, and the other three have the status but
    // another action. Retry is "0", so the time-out has no retry to fall back on either.
    for (const auto& c : cases) {
        Form->MO_ActionMessage->Items()->Clear();
        SetDeviceStatus(Row, c.Status);
        SetDeviceAction(Row, c.Action);
        SetDeviceField(Row, "Retry", "0");
        CommandQueue1->Block(Row, 0);
        KsQUMPError answer = Answer(c.Code, c.Code == 0 ? "Ok!" : "Timeout!");
        Command::OnGetChannelListAck(&answer, &channels);
        EXPECT_EQ(GetDeviceStatus(Row), c.Status) << c.Action;
        EXPECT_EQ(GetDeviceAction(Row), c.Action);
        EXPECT_TRUE(CommandQueue1->IsBlocked()) << c.Action;
        EXPECT_TRUE(wizard.ChannelLists.empty()) << c.Action;
        // The hold must have survived the answer, so it is ended here before the next case sets
        // its own.
        CommandQueue1->UnBlock();
    }
    Form->CurrentEditor = nullptr;
}

}  // namespace
