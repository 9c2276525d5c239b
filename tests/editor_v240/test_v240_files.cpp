// Open and Save of .dcf files in the editor for firmware below 2.50: the names each button takes,
// the question before a file is replaced, a save that fails, and what Open takes (the files it
// refuses: test_dcf_files.cpp, for both editors). The writer is a stand-in that writes a fixed
// text, so the file rules are seen on their own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ConfigEnvelope.h"
#include "SysUtils.h"
#include "V240FrameFixture.h"

using vantrel::test::Texts;
using vantrel::test::V240FrameTest;

namespace {

class WriterStandIn : public TVNX_7350V240 {
public:
    using TVNX_7350V240::TVNX_7350V240;
    std::string Text = "device_name=Hall\r\n80211g_ssid=Lab\r\n";
    int Result = 0;
    std::vector<TListItem*> Devices;
    int SaveConfigFile(TListItem* device, const std::string& fileName) override {
        Devices.push_back(device);
        // Enciphered while the configuration counts as enciphered, as the writer does.
        if (Result == 0) WriteFileBytes(fileName, CipheredConfig ? EncipherConfigText(Text) : Text);
        return Result;
    }
};

class FilesTest : public V240FrameTest {
protected:
    void SetUp() override {
        V240FrameTest::SetUp();
        Editor = &Create<WriterStandIn>();
        ForceDirectories(Dir.Path() + "Config");
    }

    void Save(const std::string& name) {
        ScriptedDialogs().QueueFile(Dir.File("Config/" + name));
        Editor->ConfigButtonsBtnSaveConfigClick(Editor->BtnSaveConfig);
    }
    void Open(const std::string& name) {
        ScriptedDialogs().QueueFile(Dir.File("Config/" + name));
        Editor->ConfigButtonsBtnOpenConfigClick(Editor->BtnOpenConfig);
    }
    // The text of a .dcf file, or "<not an envelope>" when its digest does not match.
    std::string DcfText(const std::string& name) const {
        std::string text;
        bool digestMatches = false;
        if (!DecipherConfigText(Dir.Read("Config/" + name), text, digestMatches) || !digestMatches)
            return "<not an envelope>";
        return text;
    }

    WriterStandIn* Editor = nullptr;
};

TEST_F(FilesTest, SaveWritesTheWholeConfigurationEncipheredUnderADcfName) {
    struct Case {
        const char* Chosen;
        const char* Written;
    };
    for (const Case& c : {Case{"backup", "backup.dcf"}, Case{"a.dcf.old", "a.dcf"}, Case{"b.dcf.dcf", "b.dcf"},
                          Case{"site.dcf", "site.dcf"}}) {
        Save(c.Chosen);
        EXPECT_EQ(DcfText(c.Written), Editor->Text) << c.Chosen;
        EXPECT_FALSE(FileExists(Dir.File("Config/" + std::string(c.Written) + ".new"))) << c.Chosen;
        EXPECT_EQ(Editor->OpenDialog->FileName(), Dir.File("Config/" + std::string(c.Written)));
    }
    EXPECT_FALSE(FileExists(Dir.File("Config/a.dcf.old")));
    EXPECT_EQ(Editor->Devices, std::vector<TListItem*>(4, nullptr));  // written for no device
    // The dialog starts in the program's Config folder and hands its folder to the other one.
    const auto& dialog = ScriptedDialogs().FileDialogs().at(0);
    EXPECT_EQ(dialog.InitialDir, Dir.Path() + "Config");
    EXPECT_EQ(dialog.Title, "Save configurations file");
    EXPECT_EQ(dialog.Filter, ".dcf|*.dcf|*.*|*.*");
    EXPECT_EQ(Editor->OpenDialog->InitialDir(), Dir.Path() + "Config");
    EXPECT_EQ(Shown(), Texts{});

    // A dialog cancelled writes nothing.
    ScriptedDialogs().QueueFileCancel();
    Editor->ConfigButtonsBtnSaveConfigClick(Editor->BtnSaveConfig);
    EXPECT_EQ(Editor->Devices.size(), 4u);
}

TEST_F(FilesTest, ASaveThatFailsSaysSoAndLeavesTheOldFile) {
    Dir.Write("Config/kept.dcf", "old");
    Editor->Result = -1;
    ScriptedDialogs().QueueReply(IDOK);
    Save("kept.dcf");
    const std::string name = Dir.File("Config/kept.dcf");
    EXPECT_EQ(Shown(), (Texts{"The file is already exist.Replace it?",
                              "The configuration could not be saved to \"" + name + "\"."}));
    EXPECT_EQ(Dir.Read("Config/kept.dcf"), "old");
    EXPECT_FALSE(FileExists(name + ".new"));

    // A folder that is not there.
    Editor->Result = 0;
    ScriptedDialogs().QueueFile(Dir.File("missing/site.dcf"));
    Editor->ConfigButtonsBtnSaveConfigClick(Editor->BtnSaveConfig);
    EXPECT_EQ(Shown(), Texts{"The configuration could not be saved to \"" + Dir.File("missing/site.dcf") + "\"."});
    EXPECT_FALSE(FileExists(Dir.File("missing/site.dcf")));
}

// Open refuses a name that does not end in its first ".dcf", and a file that holds no
// configuration or a damaged one, before anything of the form changes.
TEST_F(FilesTest, OpenRefusesWrongNamesAndFilesThatHoldNoConfiguration) {
    Save("hall.dcf");
    Dir.Write("Config/X.DCF", "VNX-7350AP\r\ndevice_name=X\r\n");
    Dir.Write("Config/noise.dcf", std::string(40, '\x5a'));
    Dir.Write("Config/empty.dcf", "");
    std::string damaged = Dir.Read("Config/hall.dcf");
    damaged[20] = static_cast<char>(damaged[20] ^ 1);
    Dir.Write("Config/damaged.dcf", damaged);
    Editor->EdDeviceName->SetText("Lobby");
    Editor->SaveDialog->SetFileName("");

    struct Case {
        const char* Name;
        bool NameTaken;  // the save dialog takes the name of a .dcf file
    };
    for (const Case& c :
         {Case{"X.DCF", false}, Case{"hall.dcf.old", false}, Case{"a.dcf.dcf", false}, Case{"noise.dcf", true},
          Case{"empty.dcf", true}, Case{"damaged.dcf", true}, Case{"absent.dcf", true}}) {
        Open(c.Name);
        EXPECT_EQ(Shown(), Texts{"File format error! Please try again."}) << c.Name;
        EXPECT_EQ(Editor->EdDeviceName->Text(), "Lobby") << c.Name;
        EXPECT_EQ(Editor->SaveDialog->FileName(), c.NameTaken ? Dir.File("Config/" + std::string(c.Name)) : "")
            << c.Name;
        Editor->SaveDialog->SetFileName("");
    }
}

TEST_F(FilesTest, OpenStartsInTheConfigFolderAndACancelDoesNothing) {
    ScriptedDialogs().QueueFileCancel();
    Editor->ConfigButtonsBtnOpenConfigClick(Editor->BtnOpenConfig);
    ASSERT_EQ(ScriptedDialogs().FileDialogs().size(), 1u);
    EXPECT_EQ(ScriptedDialogs().FileDialogs()[0].Title, "Open configurations file");
    EXPECT_EQ(ScriptedDialogs().FileDialogs()[0].Filter, ".dcf|*.dcf|*.*|*.*");
    EXPECT_EQ(ScriptedDialogs().FileDialogs()[0].InitialDir, Dir.Path() + "Config");
    EXPECT_EQ(Shown(), Texts{});
}

// The editor's own writer and reader: what Save wrote, Open brings back.
class FilesRoundTripTest : public V240FrameTest {};

TEST_F(FilesRoundTripTest, WhatSaveWroteOpenBringsBack) {
    TVNX_7350V240& f = Create();
    ForceDirectories(Dir.Path() + "Config");
    f.Button1Click(f.Button1);
    f.EdDeviceName->SetText("Hall");
    f.ExitControl(f.EdDeviceName);
    ScriptedDialogs().QueueFile(Dir.File("Config/hall"));
    f.ConfigButtonsBtnSaveConfigClick(f.BtnSaveConfig);
    ASSERT_EQ(Shown(), Texts{});
    std::string text;
    bool digestMatches = false;
    ASSERT_TRUE(DecipherConfigText(Dir.Read("Config/hall.dcf"), text, digestMatches));
    EXPECT_TRUE(digestMatches);
    EXPECT_NE(text.find("device_name"), std::string::npos);

    f.EdDeviceName->SetText("Lobby");
    f.ExitControl(f.EdDeviceName);
    ScriptedDialogs().QueueFile(Dir.File("Config/hall.dcf"));
    f.ConfigButtonsBtnOpenConfigClick(f.BtnOpenConfig);
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(f.EdDeviceName->Text(), "Hall");
    EXPECT_TRUE(f.LoadedContent);
    EXPECT_FALSE(f.CipheredConfig);
}

}  // namespace
