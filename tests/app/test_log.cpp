// The log list, the TFTP status lines, the progress window and the About box.
#include "About.h"
#include "AppTestSupport.h"
#include "KsMessages.h"
#include "Progress.h"

using namespace vantrel::test;

namespace {

using LogTest = AppTest;

// The hundredths are cut off, not rounded: 89 ms gives 08 and 999 ms gives 99. The prefix, with
// its closing space, is 12 characters long, or 13 in the engineering view, and the tests below cut
// off that many to compare the rest of a line.
TEST(LogPrefix, HundredthsOrMillisecondsInTheEngineeringView) {
    EXPECT_EQ(TMainFormBase::LogPrefix(9, 5, 7, 89, false), "09:05 07'08 ");
    EXPECT_EQ(TMainFormBase::LogPrefix(9, 5, 7, 89, true), "09:05 07'089 ");
    EXPECT_EQ(TMainFormBase::LogPrefix(23, 59, 59, 999, false), "23:59 59'99 ");
}

TEST_F(LogTest, TftpStatusLines) {
    Start();
    Main->Timer1->SetEnabled(false);
    KsTFTPMsg msg;
    msg.PeerIP = "10.0.0.7";
    msg.LocalIP = "10.0.0.2";
    msg.FileName = "cfg.WR";
    msg.SendCount = 2;
    msg.BytesTransferred = 1536;
    struct Case {
        int Code;
        int Mode;
        bool Engineering;
        const char* Line;  // "" for none
    };
    // Codes 0 to 3 give a line in the engineering view only, while the negative error code gives
    // one in both views. Mode picks the wording: 1 reads "put to" or "Download to", 2 reads "get
    // from" or "Upload from".
    const Case cases[] = {
        {0, 1, true, "[Tftp] 10.0.0.7 Disconnected."},
        {1, 1, true, "[Tftp] 10.0.0.7 Connected."},
        {2, 1, true, "[Tftp] Retry=2,1536 bytes."},
        {3, 1, true, "[Tftp] 10.0.0.2/cfg.WR put to AP[10.0.0.7](1536 bytes transferred)."},
        {3, 2, true, "[Tftp] 10.0.0.2/cfg.WR get from AP[10.0.0.7](1536 bytes transferred)."},
        {0, 1, false, ""},
        {1, 2, false, ""},
        {2, 1, false, ""},
        {3, 1, false, ""},
        {-1102, 1, false, "[Tftp] Error:File not found! 10.0.0.2/cfg.WR Download to 10.0.0.7"},
        {-1102, 2, true, "[Tftp] Error:File not found! 10.0.0.2/cfg.WR Upload from 10.0.0.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        // Emptied for each case, so that the count below covers this call's line alone.
        Main->MO_ActionMessage->Items()->Clear();
        Main->EngineeringView = c.Engineering;
        msg.Code = c.Code;
        msg.Mode = c.Mode;
        msg.Message = GetTFTPMessage(c.Code);
        bool cancel = false;
        Main->OnTftpStatus(&msg, &cancel);
        EXPECT_FALSE(cancel);
        const std::vector<std::string> lines = LogLines();
        if (*c.Line == '\0') {
            EXPECT_TRUE(lines.empty());
        } else {
            // An assertion that stops the test, since the next line indexes the first entry.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].substr(c.Engineering ? 13 : 12), c.Line);
        }
    }
}

TEST_F(LogTest, TftpRequestsNotOfferedAreRefusedAndShownInTheEngineeringViewOnly) {
    Start();
    Main->Timer1->SetEnabled(false);
    // The file exists, so the refusal below can only come from its not being offered, not from its
    // absence.
    Dir.Write("nofile.cfg", "present, but not offered");
    TUdpSocket device;
    ASSERT_TRUE(device.Open(0x7F000001, 0));
    // Sends a TFTP read request (opcode 1, name, zero, mode, zero) and returns the raw reply. The
    // explicit lengths 2 and 7 keep the zero bytes, at which a plain C string would end.
    auto request = [&](const std::string& name) {
        const std::string bytes = std::string("\0\1", 2) + name + std::string("\0octet\0", 7);
        device.SendTo(bytes.data(), bytes.size(), {0x7F000001, TftpPort});
        char reply[16];
        TInetAddress from;
        bool truncated = false;
        long n = -1;
        // A negative result means that no datagram has come yet. If none comes within the 3000 ms,
        // n stays negative and the caller gets an empty string, which fails its comparison.
        PumpUntil([&] { return (n = device.ReceiveFrom(reply, sizeof reply, from, truncated)) >= 0; }, 3000);
        return std::string(reply, static_cast<size_t>(std::max(n, 0L)));
    };
    // A TFTP error packet: opcode 5, error code 2, and an empty message with its closing zero.
    const std::string accessViolation("\0\5\0\2\0", 5);
    EXPECT_EQ(request("nofile.cfg"), accessViolation);
    EXPECT_TRUE(LogLines().empty());
    Main->EngineeringView = true;
    EXPECT_EQ(request("system.ini"), accessViolation);
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(LogLines()[0].substr(13), "[Tftp] Refused read of system.ini from 127.0.0.1:" +
                                            std::to_string(device.LocalPort()) + " (not offered).");
    // A file an operation offers that is missing is a failure of that operation: always shown.
    Main->EngineeringView = false;
    const std::string sent = Main->TftpServer->Offer(1, "", "missing.cfg", "127.0.0.1");
    // Error code 1, file not found, in place of the 2 of a refusal: the offer was accepted and
    // only opening the file failed.
    EXPECT_EQ(request(sent), std::string("\0\5\0\1\0", 5));
    // The list was not cleared, so the refusal logged above is still entry 0.
    ASSERT_EQ(LogLines().size(), 2u);
    EXPECT_EQ(LogLines()[1].substr(12),
              "[Tftp] Error:File not found! " + Main->TftpServer->Info.LocalIP + "/" + sent + " Download to 127.0.0.1");
}

TEST_F(LogTest, TheProgressBarGrowsOneStepATickUpTo75) {
    Start();
    TProgressForm* form = CreateProgressForm(Main, "Title", "Prompt");
    EXPECT_EQ(ProgressForm, form);
    EXPECT_EQ(form->Parent(), Main);
    EXPECT_EQ(form->Caption(), "Title");
    EXPECT_EQ(form->LB_Prompt->Caption(), "Prompt");
    EXPECT_EQ(form->ClientWidth(), 358);
    EXPECT_EQ(form->ClientHeight(), 66);
    EXPECT_TRUE(form->ProgressTimer->Enabled());
    // Calls the handler directly instead of waiting for real ticks. Step 75 reaches 75, and the
    // next one starts again from 0.
    for (int i = 0; i < 75; ++i) form->ProgressTimerTimer(form->ProgressTimer);
    EXPECT_EQ(form->ProgressBar->Position(), 75);
    form->ProgressTimerTimer(form->ProgressTimer);
    EXPECT_EQ(form->ProgressBar->Position(), 0);

    // Escape in the main window is the window's close request.
    form->Show();
    // The key goes to a control of the main window, not to the progress window.
    Main->DeviceListView->UserKeyDown(VK_ESCAPE);
    EXPECT_FALSE(form->ProgressTimer->Enabled());
    EXPECT_EQ(form->Parent(), nullptr);
    EXPECT_FALSE(form->Visible());
    // Closing only stopped, detached and hid the form, which could still be read; from here on the
    // pointer is not to be used.
    FreeProgressForm();
    EXPECT_EQ(ProgressForm, nullptr);
}

TEST_F(LogTest, TheAboutBoxShowsTheVersionAndTheSubVersionOnlyOnItsKey) {
    Start();
    const auto open = [this](std::function<void(TAboutForm&)> action) {
        // Queued before the click, because the box is modal and the action has to run while
        // UserClick is still in progress. The cast to a reference throws if another form opens.
        ScriptedDialogs().QueueModal([action](TForm& form) { action(dynamic_cast<TAboutForm&>(form)); });
        Main->TB_About->UserClick();
    };
    open([](TAboutForm& f) {
        EXPECT_EQ(f.Caption(), "About");
        EXPECT_EQ(f.ClientWidth(), 349);
        EXPECT_EQ(f.LB_ProgramName->Caption(), "Kestrune Skyrail Vantrel");
        EXPECT_EQ(f.LB_Version->Caption(), "Version 2.50 ");
        EXPECT_EQ(f.LB_SVersion->Caption(), "(R19 2008/11/10)");
        EXPECT_FALSE(f.LB_SVersion->Visible());
        // Shift alone must not reveal the sub-version; F3 needs Shift, Ctrl and Alt together.
        f.Button1->UserKeyDown(VK_F3, ssShift);
        EXPECT_FALSE(f.LB_SVersion->Visible());
        f.Button1->UserKeyDown(VK_F3, ssShift | ssCtrl | ssAlt);
        EXPECT_TRUE(f.LB_SVersion->Visible());
        f.Button1->UserClick();
    });
    // A second opening starts with the sub-version hidden again, though the first one ended with
    // it shown.
    open([](TAboutForm& f) {
        EXPECT_FALSE(f.LB_SVersion->Visible());
        f.Button1->UserClick();
    });
    EXPECT_EQ(ScriptedDialogs().ModalForms(), (std::vector<std::string>{"AboutForm", "AboutForm"}));
    EXPECT_EQ(AboutForm->Owner(), Main);
}

TEST_F(LogTest, EscapeAndEnterCloseTheAboutBox) {
    Start();
    for (const uint16_t key : {VK_ESCAPE, VK_RETURN}) {
        ScriptedDialogs().QueueModal([key](TForm& form) {
            form.UserPressKey(key);
            EXPECT_NE(form.ModalResult(), mrNone) << key;
            // If the key did not close the box, this ends it anyway, so that the test reports a
            // failure instead of hanging in the modal loop.
            if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
        });
        Main->TB_About->UserClick();
    }
}

}  // namespace
