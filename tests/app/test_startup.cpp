// Start-up and shut-down of the program in a temporary program folder.
#include <fstream>

#include "AppTestSupport.h"
#include "CheckFormUnit.h"
#include "CmdQueue.h"
#include "ConfigForm.h"
#include "EditorForms.h"
#include "KsMessages.h"
#include "KsQUMPRequest2Edits.h"
#include "Lists.h"
#include "NMUDP.h"
#include "ORDEL.h"
#include "Progress.h"

using namespace vantrel::test;

namespace {

// A saved device list with two devices whose addresses and names differ, so a test can count the
// rows or look for one device. The tests write it under DeviceInfoFileName before Start, and one
// compares the file with it byte for byte, so a change to its layout matters there too.
const char* const SavedTwo =
    "<Root><device Value=\"\">"
    "<ModeName Value=\"VNX-7350AP\"/><MacAddress Value=\"020000000001\"/><IPAddress Value=\"127.0.0.11\"/>"
    "<NetMask Value=\"255.0.0.0\"/><fwVersion Value=\"2.50\"/><DeviceName Value=\"Lobby\"/></device>"
    "<device Value=\"\">"
    "<ModeName Value=\"VNX-7350AP\"/><MacAddress Value=\"020000000002\"/><IPAddress Value=\"127.0.0.12\"/>"
    "<NetMask Value=\"255.0.0.0\"/><fwVersion Value=\"2.40\"/><DeviceName Value=\"Hall\"/></device></Root>";

using StartupTest = AppTest;

// Start builds the whole program in the temporary folder, the checks then read the live forms and
// globals, and Stop takes it all down so that the same globals can be checked for null.
TEST_F(StartupTest, CreatesTheSixFormsAndTheMainWindowAsDesigned) {
    Start();
    ASSERT_NE(Main, nullptr);

    // The application owns the forms and lists them in the order they were created, so comparing
    // the whole vector checks the order and the number as well as the names.
    std::vector<std::string> forms;
    for (int i = 0; i < Application->ComponentCount(); ++i) forms.push_back(Application->Components(i)->Name());
    EXPECT_EQ(forms, (std::vector<std::string>{"MainForm", "Config_VNX_7350", "SetIPForm", "WizardForm7350",
                                               "CheckForm", "VNX_7350V240"}));
    EXPECT_EQ(Application->MainForm(), Main);
    ASSERT_NE(ConfigForms, nullptr);
    EXPECT_EQ(ConfigForms->Count(), 3);
    // The started program counts as a running instance itself, since its own check form is among
    // the six. The check after Stop shows that the mark goes with the form.
    EXPECT_TRUE(AnotherInstanceRunning());

    EXPECT_EQ(Application->Title, "Kestrune Skyrail Vantrel");
    EXPECT_EQ(Main->Caption(), "Kestrune Skyrail Vantrel");
    EXPECT_EQ(Main->ClientWidth(), 920);
    EXPECT_EQ(Main->ClientHeight(), 526);
    EXPECT_EQ(Main->BorderStyle(), bsSingle);
    EXPECT_EQ(Main->Position(), poDesktopCenter);
    // The folder path ends with its separator: the two lines below append "Config/Temp" and
    // "firmware" to it directly.
    EXPECT_EQ(Main->AppDir, Dir.Path());
    EXPECT_TRUE(DirectoryExists(Dir.Path() + "Config/Temp"));
    EXPECT_TRUE(DirectoryExists(Dir.Path() + "firmware"));

    // The tool bar's buttons in their order, with captions, hints and pictures.
    struct Button {
        const char* Name;
        const char* Caption;
        const char* Hint;
        int Image;
    };
    // A row's place is the button's place on the bar, but the picture number is separate:
    // TB_Wizard is sixth with picture 7, TB_About is last with picture 5.
    const Button buttons[] = {
        // The hints name each command's key.
        {"TB_Discover", "Discover", "Discover devices (Ctrl+D)", 0},
        {"TB_SetIP", "", "Set IP (Ctrl+I)", 1},
        {"TB_ConfigUpdate", "Configuration", "Devices configure (Ctrl+E)", 2},
        {"TB_FWUpdate", "Upgrade", "Upgrade firmware (Ctrl+U)", 3},
        {"TB_System", "", "System setting (Ctrl+T)", 4},
        {"TB_Wizard", "", "Wizard (Ctrl+W)", 7},
        {"Refresh", "Refresh", "Refresh (F5)", 6},
        {"TB_About", "About", "About (F1)", 5},
    };
    // An assertion, because the loop below takes buttons 0 to 7 and must not run on a shorter bar.
    ASSERT_EQ(Main->ToolBar->ButtonCount(), 8);
    for (int i = 0; i < 8; ++i) {
        TToolButton* b = Main->ToolBar->Buttons(i);
        SCOPED_TRACE(buttons[i].Name);
        EXPECT_EQ(b->Name(), buttons[i].Name);
        EXPECT_EQ(b->Caption(), buttons[i].Caption);
        EXPECT_EQ(b->Hint(), buttons[i].Hint);
        EXPECT_EQ(b->ImageIndex(), buttons[i].Image);
        EXPECT_EQ(b->Width(), 40);
        EXPECT_EQ(b->Height(), 38);
    }
    EXPECT_EQ(Main->ImageList->Count(), 8);
    EXPECT_EQ(Main->ImageList1->Count(), 2);

    TListView* list = Main->DeviceListView;
    EXPECT_TRUE(list->MultiSelect() && list->RowSelect() && list->ReadOnly());
    EXPECT_FALSE(list->HideSelection());
    EXPECT_EQ(list->ViewStyle(), vsReport);
    EXPECT_EQ(list->SmallImages(), Main->ImageList1);
    EXPECT_EQ(list->PopupMenu(), Main->PopupMenu1);
    std::vector<std::string> columns;
    for (int i = 0; i < list->Columns()->Count(); ++i) columns.push_back(list->Columns()->Items(i)->Caption());
    EXPECT_EQ(columns, (std::vector<std::string>{"Exist", "Model Name", "Mac Address", "IP Address", "Netmask",
                                                 "F/W Version", "Device Name", "Action", "Status", "Retry"}));
    // The Retry column exists but has no width: its cells can hold a value that the user does not
    // see.
    EXPECT_EQ(list->Columns()->Items(ColRetry)->Width(), 0);

    EXPECT_EQ(Main->StaticText1->Caption(), "Device List:");
    EXPECT_EQ(Main->TS_Message->Caption(), "Action Message");
    EXPECT_EQ(Main->MessagePageControl->Height(), 128);
    EXPECT_EQ(Main->LeftPanel->Width(), 91);
    EXPECT_TRUE(Main->StatusBar->SimplePanel());
    // With AutoPopup off, a right click does not open the menu by itself; the program has to show
    // it.
    EXPECT_FALSE(Main->PopupMenu1->AutoPopup());
    std::vector<std::string> menu;
    for (int i = 0; i < Main->PopupMenu1->Items()->Count(); ++i)
        menu.push_back(Main->PopupMenu1->Items()->Items(i)->Caption());
    // The captions are compared exactly: "-" is a separator line, and "Delete " ends with a space.
    EXPECT_EQ(menu, (std::vector<std::string>{"CopyCFG", "PasteCFG", "-", "Delete "}));
    EXPECT_FALSE(Main->PasteCFG1->Enabled());
    EXPECT_EQ(Main->OpenDialog->Title(), "Select firmware image file");
    // The filter is made of pairs, a shown text and then its mask: ".tfp" with "*.tfp", and "*.*"
    // with "*.*".
    EXPECT_EQ(Main->OpenDialog->Filter(), ".tfp|*.tfp|*.*|*.*");
    EXPECT_EQ(Main->NMUDP1->RemotePort(), 0);

    // What the rest of the program relies on after the start-up.
    ASSERT_NE(Main->TftpServer, nullptr);
    EXPECT_TRUE(Main->TftpServer->Listening());
    EXPECT_NE(Main->TftpServer->Port(), 0);
    EXPECT_TRUE(Main->TftpServer->Restricted());
    EXPECT_NE(CommandQueue1, nullptr);
    EXPECT_NE(CommandClient, nullptr);
    EXPECT_NE(DefaultQUMPClient, nullptr);
    EXPECT_EQ(DefaultQUMPDevice.Mac, "FFFFFFFFFFFF");
    ASSERT_NE(Main->DiscoveryRequest, nullptr);
    EXPECT_EQ(Main->DiscoveryRequest->Request.Vars.Name, "Discovery Table");
    // Pointers are compared here: the request must work on the main window's own list and status
    // bar, not on others like them.
    EXPECT_EQ(Main->DiscoveryRequest->ListView, Main->DeviceListView);
    EXPECT_EQ(Main->DiscoveryRequest->LogControl, Main->StatusBar);
    EXPECT_TRUE(Boxes().empty());

    // The forms are gone after this, so the checks below read globals and nothing through Main.
    Stop();
    EXPECT_FALSE(AnotherInstanceRunning());
    EXPECT_EQ(ConfigForms, nullptr);
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(CommandQueue1, nullptr);
    EXPECT_EQ(DefaultQUMPClient, nullptr);
    EXPECT_EQ(Config_VNX_7350, nullptr);
    EXPECT_EQ(VNX_7350V240, nullptr);
    EXPECT_EQ(CheckForm, nullptr);
}

// The port is held by a socket of the test, so the server cannot listen. The saved list and
// ipconfig.tmp are laid out beforehand as witnesses: both must still be there, unchanged, at the
// end.
TEST_F(StartupTest, ATakenTftpPortEndsTheProgramWithoutItsCloseSteps) {
    // Zero lets the system pick a free port, which LocalPort then reports. The socket has to stay
    // open for the whole start, or the server would get the port.
    TUdpSocket taken;
    ASSERT_TRUE(taken.Open(0, 0));
    // This must come before Start, which is where the server tries to open its port.
    SetTFTPPortOverride(taken.LocalPort());
    Dir.Write(DeviceInfoFileName, SavedTwo);
    Dir.Write("ipconfig.tmp", "x");

    Start();
    // The server's own text, then the port with the system's reason and what to do about it.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Kestrune Skyrail Vantrel|[Tftp Server]Init Error:" + GetTFTPMessage(-1109) + "\n\nport " +
                           std::to_string(taken.LocalPort()) +
                           ": Address already in use.\nAnother program, such as a TFTP service, uses this port: stop "
                           "it and start the program again."}));
    EXPECT_TRUE(Main->StartFailed());
    EXPECT_TRUE(Application->Terminated());
    // The failure does not cut the start-up short: all six forms, the queue and the discovery
    // request exist, so the test has to take them down.
    EXPECT_EQ(Application->ComponentCount(), 6);
    EXPECT_NE(Main->TftpServer, nullptr);
    EXPECT_NE(CommandQueue1, nullptr);
    EXPECT_NE(Main->DiscoveryRequest, nullptr);

    Application->Run();  // ends at its first turn
    EXPECT_FALSE(Main->Visible());
    // With the rows cleared, a save during the take-down would write something other than
    // SavedTwo, and the comparison below would show it.
    Main->DeviceListView->Items()->Clear();
    DestroyStartupForms();
    // The form it pointed to has just been destroyed.
    Main = nullptr;
    EXPECT_EQ(Dir.Read(DeviceInfoFileName), SavedTwo);
    // An ordinary close deletes this file, as the last test shows, so its survival means that the
    // close steps did not run.
    EXPECT_TRUE(FileExists(Dir.File("ipconfig.tmp")));
}

TEST_F(StartupTest, BadSettingsLeaveTheSavedListLoadedAndKept) {
    // A value that is no number stops the settings there; the saved list still loads.
    WriteIni("QumpSetTimeout=5\r\nRebootTime=soon\r\nConfigUploadTime=12\r\n");
    Dir.Write(DeviceInfoFileName, SavedTwo);
    Start();
    ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Caption, "Kestrune Skyrail Vantrel");
    EXPECT_NE(ScriptedDialogs().Messages()[0].Text.find("soon"), std::string::npos);
    // Settings are read in order: RebootTime=soon stops the reading, so the line
    // ConfigUploadTime=12 after it is not reached and the value stays 3000.
    EXPECT_EQ(Main->ConfigUploadTime, 3000);
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 2);
    Stop();
    std::remove(Dir.File(DeviceInfoFileName).c_str());

    // A stored password that does not decipher counts as none; the rest of the start-up runs.
    WriteIni("QumpWirelessAP=ZZ\r\nAutoRefresh=0\r\n");
    Dir.Write(DeviceInfoFileName, SavedTwo);
    // Clears the box recorded for "soon"; otherwise the check for no boxes after the second start
    // would fail.
    ScriptedDialogs().Reset();
    Start();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Main->AccessPassword, "");
    // AutoRefresh=0 stands after the bad password, so a stopped timer shows that reading went on
    // past it.
    EXPECT_FALSE(Main->Timer1->Enabled());
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 2);
    Stop();
    EXPECT_NE(Dir.Read(DeviceInfoFileName).find("020000000002"), std::string::npos);
}

TEST_F(StartupTest, InterfaceTextsAndTheMessageTableComeFromTheProgramFolder) {
    // Kept because the start-up points this global at the table read from the folder.
    const char* const* builtIn = CommonMessages;
    Dir.Write("system.ini",
              "[Main Form]\r\nTB_Discover.Hint=Find devices\r\nApplication.Title=Fleet\r\n"
              "StaticText1.Caption=Access points:\r\n");
    Dir.Write("errMSg/common.err", "Fine\r\nBroken\r\n");
    Start();
    EXPECT_EQ(Main->TB_Discover->Hint(), "Find devices (Ctrl+D)");  // with its key
    EXPECT_EQ(Main->StaticText1->Caption(), "Access points:");
    EXPECT_EQ(Application->Title, "Fleet");
    // Codes are negative line positions counted from zero: 0 is "Fine", the first line, and -1 is
    // "Broken", the second.
    EXPECT_EQ(GetCommonMessage(-1), "Broken");
    // The global outlives this test, so later ones would otherwise see its texts. The checks above
    // are EXPECTs, which do not return early and so cannot skip this line.
    CommonMessages = builtIn;
}

TEST_F(StartupTest, ClosingWaitsForTheTftpServerAndDeletesTheTemporaryFile) {
    Dir.Write("ipconfig.tmp", "x");
    Start();
    // A progress window left open at the close: closing has to destroy it and clear the global.
    ProgressForm = CreateProgressForm(Main, "t", "p");
    Close();
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_FALSE(FileExists(Dir.File("ipconfig.tmp")));
    // Close, unlike Stop, leaves the main window in place, so its server can still be asked
    // whether it has stopped.
    EXPECT_FALSE(Main->TftpServer->Listening());
    EXPECT_TRUE(Application->Terminated());
}

}  // namespace
