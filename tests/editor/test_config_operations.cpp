// The editor's modes and its .dcf files: what each mode shows and allows, the device-name and
// address boxes across the modes, and Open and Save with their names, questions and failures.
#include <filesystem>
#include <vector>

#include "ApConfig.h"
#include "DcfFiles.h"
#include "ListFiles.h"
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

class OperationsTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        Device("V2.50us");
        ForceDirectories(Dir.Path() + "Config");
    }

    void LoadWhole(const std::string& name = "Hall", bool enciphered = false) {
        apsim::DeviceSettings s;
        s.Ip = "192.168.1.2";
        s.Name = name;
        s.Enciphered = enciphered;
        Dir.Write("whole.RD", apsim::WholeConfiguration(s));
        ASSERT_EQ(Form->LoadConfigFile(Dir.File("whole.RD")), 0);
        Shown();
    }

    void Save(const std::string& name) {
        ScriptedDialogs().QueueFile(name);
        // The dialogs start in the Config folder of the program folder.
        EXPECT_EQ(Form->SaveDialog->InitialDir().empty() ? Dir.Path() + "Config" : Form->SaveDialog->InitialDir(),
                  Dir.Path() + "Config");
        Form->ConfigButtonsBtnSaveConfigClick(Form->BtnSaveConfig);
    }
    void Open(const std::string& name) {
        ScriptedDialogs().QueueFile(name);
        Form->ConfigButtonsBtnOpenConfigClick(Form->BtnOpenConfig);
    }
    // The text of a .dcf file, or "" when it is no envelope with a matching digest.
    std::string DcfText(const std::string& name) const {
        std::string text;
        bool digestMatches = false;
        if (!DecipherConfigText(Dir.Read(name), text, digestMatches) || !digestMatches) return "";
        return text;
    }
};

TEST_F(OperationsTest, EachModeShowsItsButtons) {
    struct Case {
        void (TConfig_VNX_7350::*Mode)();
        const char* Caption;
        bool Apply, Refresh, Open, Save;
    };
    const Case cases[] = {
        {&TConfig_VNX_7350::SetMultipleDeviceConfigMode, "Mutilple Device Configuration", true, false, true, true},
        {&TConfig_VNX_7350::SetReadConfigMode, "Read Configurations", false, true, false, true},
        {&TConfig_VNX_7350::SetEditConfigMode, "Edit Configurations", false, false, true, true},
        {&TConfig_VNX_7350::SetDeviceConfigMode, "Device Configuration", true, true, true, true},
    };
    for (const Case& c : cases) {
        (Form.get()->*c.Mode)();
        EXPECT_EQ(Form->Caption(), c.Caption);
        EXPECT_EQ(Form->BtnWriteConfig->Visible(), c.Apply) << c.Caption;
        EXPECT_EQ(Form->BtnReadConfig->Visible(), c.Refresh) << c.Caption;
        EXPECT_EQ(Form->BtnOpenConfig->Visible(), c.Open) << c.Caption;
        EXPECT_EQ(Form->BtnSaveConfig->Visible(), c.Save) << c.Caption;
        for (TButton* always : {Form->BtnExit, Form->Button1, Form->Button2}) {
            EXPECT_TRUE(always->Visible()) << c.Caption;
        }
    }
}

TEST_F(OperationsTest, SeveralDevicesKeepTheNameAndAddressOutUntilOneDeviceIsConfiguredAgain) {
    LoadWhole();
    Form->ChkDeviceName->SetChecked(true);
    Form->ChkIP->SetChecked(true);
    Form->SetMultipleDeviceConfigMode();
    Form->Button1Click(Form->Button1);  // Check All
    for (TCheckBox* box : {Form->ChkDeviceName, Form->ChkIP}) {
        EXPECT_FALSE(box->Checked()) << box->Name();
        EXPECT_FALSE(box->Enabled()) << box->Name();
    }
    EXPECT_FALSE(Form->LabelIPMask->Enabled());
    for (TWinControl* governed :
         {static_cast<TWinControl*>(Form->EdDeviceName), static_cast<TWinControl*>(Form->PanelIP),
          static_cast<TWinControl*>(Form->PanelMask), static_cast<TWinControl*>(Form->PanelGateway)}) {
        EXPECT_FALSE(governed->Enabled()) << governed->Name();
    }
    EXPECT_TRUE(Form->ChkDHCPSvrControl->Checked());  // the other groups are checked

    // One device again: the boxes as a freshly started program has them, the name ticked.
    Form->SetDeviceConfigMode();
    EXPECT_TRUE(Form->ChkDeviceName->Enabled());
    EXPECT_TRUE(Form->ChkIP->Enabled());
    EXPECT_TRUE(Form->ChkDeviceName->Checked());
    EXPECT_TRUE(Form->EdDeviceName->Enabled());
    EXPECT_FALSE(Form->ChkIP->Checked());
    Form->Button1Click(Form->Button1);
    EXPECT_TRUE(Form->ChkIP->Checked());
    EXPECT_TRUE(Form->PanelIP->Enabled());
    // Clear Checks: every box, the companions with them.
    Form->Button2Click(Form->Button2);
    EXPECT_FALSE(Form->ChkIP->Checked());
    EXPECT_FALSE(Form->Chk11gWireless->Checked());
    EXPECT_FALSE(Form->CBox11gWMM->Enabled());
    EXPECT_EQ(Form->Chk11gWPAtoUser->Checked(), Form->Chk11gWPA->Checked());
}

TEST_F(OperationsTest, SaveNamesTheFileDcfAndWritesItWholeAndEnciphered) {
    LoadWhole();
    struct Case {
        const char* Chosen;
        const char* Written;
    };
    for (const Case& c : {Case{"backup", "backup.dcf"}, Case{"a.dcf.old", "a.dcf"}, Case{"site.dcf", "site.dcf"}}) {
        Save(Dir.File("Config/" + std::string(c.Chosen)));
        const std::string text = DcfText("Config/" + std::string(c.Written));
        EXPECT_NE(text.find("device_name =\"Hall\"\r\n"), std::string::npos) << c.Chosen;
        EXPECT_NE(text.substr(0, 10), "VNX-7350AP") << c.Chosen;  // no device, no model line
        EXPECT_FALSE(FileExists(Dir.File("Config/" + std::string(c.Written) + ".new"))) << c.Chosen;
    }
    EXPECT_FALSE(FileExists(Dir.File("Config/a.dcf.old")));
    EXPECT_EQ(Form->OpenDialog->FileName(), Dir.File("Config/site.dcf"));
    EXPECT_EQ(Form->OpenDialog->InitialDir(), Dir.Path() + "Config");
    // A configuration that came enciphered is written enciphered once, not twice.
    LoadWhole("Porch", true);
    ASSERT_TRUE(Form->CipheredConfig);
    Save(Dir.File("Config/porch.dcf"));
    EXPECT_NE(DcfText("Config/porch.dcf").find("device_name =\"Porch\"\r\n"), std::string::npos);
    EXPECT_EQ(Shown(), Texts{});
}

TEST_F(OperationsTest, ASaveThatFailsSaysSoAndLeavesNoFileAndNothingBesideTheFileFailsIt) {
    LoadWhole();
    const std::string nowhere = Dir.File("missing-folder/site.dcf");
    EXPECT_EQ(SaveConfigToFile(Form.get(), nowhere), -1);
    EXPECT_EQ(Shown(), Texts{"The file \"" + nowhere + "\" was not written: No such file or directory."});
    EXPECT_FALSE(FileExists(nowhere));
    // A folder at the name a new file once took is in the way of nothing, and stays as it was.
    Dir.Write("Config/kept.dcf", "old");
    ForceDirectories(Dir.File("Config/kept.dcf.new") + "/in-the-way");
    EXPECT_EQ(SaveConfigToFile(Form.get(), Dir.File("Config/kept.dcf")), 0);
    EXPECT_NE(DcfText("Config/kept.dcf"), "");
    EXPECT_TRUE(DirectoryExists(Dir.File("Config/kept.dcf.new/in-the-way")));
    EXPECT_EQ(Shown(), Texts{});
}

// A file that is read but holds no configuration the editor takes is refused alike, plain or
// enciphered; a refused file leaves the form as it was, and what Apply writes with it (a name that
// is no .dcf name is not read at all).
TEST_F(OperationsTest, OpenTakesOnlyADcfFileThatReadsAndLeavesTheFormAsItWasOtherwise) {
    LoadWhole("Hall");
    Save(Dir.File("Config/hall.dcf"));
    Dir.Write("Config/X.DCF", "not a configuration");
    Dir.Write("Config/noise.dcf", std::string(40, '\x5a'));
    std::string damaged = Dir.Read("Config/hall.dcf");
    damaged[20] = static_cast<char>(damaged[20] ^ 1);
    Dir.Write("Config/damaged.dcf", damaged);
    Dir.Write("Config/junk.dcf", "VNX-7350AP\r\nthis is no configuration\r\n");
    Dir.Write("Config/unknown.dcf", "VNX-7350AP\r\nsome_key=1\r\nCountry=us\r\n");
    Dir.Write("Config/sealed.dcf", EncipherConfigText("VNX-7350AP\r\nsome_key=1\r\n"));

    // A device's configuration cut after its first 20 lines, as plain text.
    apsim::DeviceSettings hall;
    hall.Name = "Hall";
    const std::string whole = apsim::WholeConfiguration(hall);
    size_t cut = 0;
    for (int i = 0; i < 20; ++i) cut = whole.find("\r\n", cut) + 2;
    Dir.Write("Config/cut.dcf", whole.substr(0, cut));
    LoadWhole("Lobby");

    const char* const cases[] = {"X.DCF",    "hall.dcf.old", "noise.dcf",  "damaged.dcf", "absent.dcf",
                                 "junk.dcf", "unknown.dcf",  "sealed.dcf", "cut.dcf"};
    for (const char* name : cases) {
        LoadWhole("Lobby");
        Open(Dir.File("Config/" + std::string(name)));
        EXPECT_EQ(Shown(), Texts{"File format error! Please try again."}) << name;
        EXPECT_EQ(Form->EdDeviceName->Text(), "Lobby") << name;
        EXPECT_TRUE(Form->LoadedContent) << name;
    }
    Open(Dir.File("Config/hall.dcf"));
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Form->EdDeviceName->Text(), "Hall");
    EXPECT_TRUE(Form->LoadedContent);
    EXPECT_EQ(Form->SaveDialog->FileName(), Dir.File("Config/hall.dcf"));
}

// Save stopped at any step of its write: what stands in the folder at each step is what a kill
// there leaves. The configuration is never on disk in plain text beside the file, nor in the saved
// file; beside it stands at most the whole new envelope under the replacement name, and what a
// kill left there goes at the next Save of that file. Open of a plain file writes nothing: the
// file, and anything beside it, stays as it was.
TEST_F(OperationsTest, SaveAndOpenStoppedAtAnyStepLeaveNoPlainTextAndNoOtherFile) {
    LoadWhole("Hall");
    const std::string folder = Dir.File("Config/");
    apsim::DeviceSettings porch;
    porch.Name = "Porch";
    Dir.Write("Config/p.dcf", apsim::WholeConfiguration(porch));
    std::string target;
    std::vector<std::string> steps;
    ReplaceFileStep = [&](const char* step) {
        steps.push_back(step);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_directory()) continue;  // the program's Config/Temp
            const std::string name = entry.path().filename();
            const std::string bytes = Dir.Read("Config/" + name);
            // The user's plain file stays as it is.
            if (name == "p.dcf") continue;
            EXPECT_EQ(bytes.find("device_name"), std::string::npos) << step << ": " << name;
            if (name == "k.dcf") continue;
            EXPECT_EQ(name.substr(0, target.size() + 5), target + ".new-") << step;
            EXPECT_EQ(name.size(), target.size() + 13) << step;
            EXPECT_NE(DcfText("Config/" + name), "") << step << ": " << name;
        }
    };
    target = "k.dcf";
    Save(folder + target);
    target = "p.dcf";
    Open(folder + target);
    ReplaceFileStep = nullptr;
    EXPECT_EQ(steps, (std::vector<std::string>{"created", "written", "named", "replaced"}));
    EXPECT_EQ(Form->EdDeviceName->Text(), "Porch");
    EXPECT_NE(DcfText("Config/k.dcf").find("device_name =\"Hall\""), std::string::npos);
    EXPECT_EQ(Dir.Read("Config/p.dcf"), apsim::WholeConfiguration(porch));

    // What a kill left beside a file goes when the file is next saved; an Open leaves it.
    for (const char* left : {".new", ".new-0123abcd"}) {
        for (const char* file : {"k.dcf", "p.dcf"}) Dir.Write("Config/" + std::string(file) + left, "left by a kill");
    }
    Open(folder + "p.dcf");
    ScriptedDialogs().QueueReply(IDOK);
    Save(folder + "k.dcf");
    EXPECT_EQ(Shown(), Texts{"The file is already exist.Replace it?"});
    EXPECT_EQ(Dir.Read("Config/p.dcf.new"), "left by a kill");
    EXPECT_EQ(Dir.Read("Config/p.dcf.new-0123abcd"), "left by a kill");
    EXPECT_FALSE(FileExists(folder + "k.dcf.new"));
    EXPECT_FALSE(FileExists(folder + "k.dcf.new-0123abcd"));
}

// A device's upload that is damaged or out of bounds is refused whole: the form keeps what it
// held, Apply writes none of it, and the log says which file and why.
TEST_F(OperationsTest, ADamagedUploadIsRefusedWithTheReasonInTheLog) {
    LoadWhole("Lobby");
    apsim::DeviceSettings s;
    s.Name = "Hall";
    const std::string whole = apsim::WholeConfiguration(s);
    for (const bool enciphered : {false, true}) {
        const std::string text = whole.substr(0, 60) + std::string(1, '\0') + whole.substr(60);
        Dir.Write("cut.RD", enciphered ? EncipherConfigText(text) : text);
        EXPECT_EQ(Form->LoadConfigFile(Dir.File("cut.RD")), -1);
        EXPECT_EQ(Form->EdDeviceName->Text(), "Lobby");
        EXPECT_FALSE(Form->LoadedContent);
        TStrings* log = Main->MO_ActionMessage->Items();
        ASSERT_GT(log->Count(), 0);
        EXPECT_NE(
            log->Strings(log->Count() - 1)
                .find("The file \"" + Dir.File("cut.RD") + "\" was not read: it is damaged (it holds a zero byte)."),
            std::string::npos);
    }
}

}  // namespace
