// The .dcf files of both editors (firmware 2.50 and later, and below 2.50): Save asks before it
// replaces a file that holds something, and a save that fails names the file and the reason; Open
// refuses a file out of bounds or damaged before the form is touched, with a message that names
// the file and the reason, judges a plain file and its enciphered copy alike, and never changes
// the file it opens.
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "BothEditors.h"
#include "SysUtils.h"
#include "WriteFailures.h"

using namespace vantrel::test;

namespace {

template <class Editor>
class DcfFileTest : public Editor {
protected:
    // The simulated device's whole configuration, named so, as a read brings it.
    void ReadWhole(const std::string& name) {
        apsim::DeviceSettings s;
        s.Ip = "192.168.1.2";
        s.Firmware = Editor::Firmware;
        s.Name = name;
        this->Dir.Write("whole.RD", Editor::WholeText(s));
        ASSERT_EQ(this->F()->LoadConfigFile(this->Dir.File("whole.RD")), 0);
        this->Shown();
    }
    void SaveFile(const std::string& path) {
        ScriptedDialogs().QueueFile(path);
        this->F()->ConfigButtonsBtnSaveConfigClick(this->F()->BtnSaveConfig);
    }
    void OpenFile(const std::string& path) {
        ScriptedDialogs().QueueFile(path);
        this->F()->ConfigButtonsBtnOpenConfigClick(this->F()->BtnOpenConfig);
    }
    // The text of a .dcf file, or "" when it is no envelope with a matching digest.
    std::string DcfText(const std::string& name) const {
        std::string text;
        bool digestMatches = false;
        if (!DecipherConfigText(this->Dir.Read(name), text, digestMatches) || !digestMatches) return "";
        return text;
    }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(DcfFileTest, Editors);

TYPED_TEST(DcfFileTest, SaveAsksBeforeItReplacesAFileThatHoldsSomething) {
    const std::string folder = this->Dir.File("Config/");
    this->ReadWhole("Hall");
    this->Dir.Write("Config/kept.dcf", "old");
    ScriptedDialogs().QueueReply(IDCANCEL);
    this->SaveFile(folder + "kept.dcf");
    ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Caption, "Save Config");
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Flags, MB_OKCANCEL);
    EXPECT_EQ(this->Shown(), Texts{"The file is already exist.Replace it?"});
    EXPECT_EQ(this->Dir.Read("Config/kept.dcf"), "old");

    // The name without its ending is the same file.
    ScriptedDialogs().QueueReply(IDOK);
    this->SaveFile(folder + "kept");
    EXPECT_EQ(this->Shown(), Texts{"The file is already exist.Replace it?"});
    EXPECT_NE(this->DcfText("Config/kept.dcf").find("device_name =\"Hall\""), std::string::npos);

    // An empty file is replaced without a question.
    this->Dir.Write("Config/empty.dcf", "");
    this->SaveFile(folder + "empty.dcf");
    EXPECT_EQ(this->Shown(), Texts{});
    EXPECT_NE(this->DcfText("Config/empty.dcf").find("device_name =\"Hall\""), std::string::npos);
}

// Apply then writes what the form held: a form as created stays without content to apply, a
// loaded one keeps its own.
TYPED_TEST(DcfFileTest, OpenRefusesFilesOutOfBoundsWithTheReasonAndKeepsTheForm) {
    auto* f = this->F();
    const std::string folder = this->Dir.File("Config/");
    this->ReadWhole("Hall");
    this->SaveFile(folder + "hall.dcf");
    const std::string hall = "VNX-7350AP\r\n" + this->DcfText("Config/hall.dcf");
    ASSERT_GT(hall.size(), 1024u);
    this->Dir.Write("Config/zero.dcf", hall.substr(0, 40) + std::string(1, '\0') + hall.substr(40));
    this->Dir.Write("Config/long.dcf", hall + "device_name=" + std::string(70000, 'a') + "\r\n");
    this->Dir.Write("Config/big.dcf", hall);
    ASSERT_EQ(::truncate((folder + "big.dcf").c_str(), 100 << 20), 0);
    ASSERT_EQ(::mkfifo((folder + "fifo.dcf").c_str(), 0600), 0);
    ForceDirectories(folder + "folder.dcf");
    this->Dir.Write("elsewhere.dcf", hall);
    ASSERT_EQ(::symlink(this->Dir.File("elsewhere.dcf").c_str(), (folder + "link.dcf").c_str()), 0);

    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"zero.dcf", "it is damaged (it holds a zero byte)"},
        {"long.dcf", "it is damaged (a line is longer than 64 KB)"},
        {"big.dcf", "it is larger than 4 MB"},
        {"fifo.dcf", "it is not a regular file"},
        {"folder.dcf", "it is not a regular file"},
        {"link.dcf", "it is a link out of its folder"},
    };
    for (const bool loaded : {false, true}) {
        this->Create();
        if (loaded) {
            this->ReadWhole("Lobby");
        } else {
            this->F()->EdDeviceName->SetText("Lobby");
        }
        f = this->F();
        for (const auto& c : cases) {
            const std::string name = folder + c.Name;
            this->OpenFile(name);
            EXPECT_EQ(this->Shown(), Texts{"The file \"" + name + "\" was not read: " + c.Reason + "."}) << c.Name;
            EXPECT_EQ(f->EdDeviceName->Text(), "Lobby") << c.Name;
            EXPECT_EQ(f->LoadedContent, loaded) << c.Name;
            if (loaded) {
                EXPECT_GT(f->LBoxCfgFile->Items()->Count(), 0) << c.Name;
            }
        }
    }
    EXPECT_EQ(this->Dir.Read("Config/zero.dcf"), hall.substr(0, 40) + std::string(1, '\0') + hall.substr(40));

    this->Dir.Write("Config/plain.dcf", hall);
    {
        const DiskFullAfter full(1024);
        this->OpenFile(folder + "plain.dcf");
    }
    EXPECT_EQ(this->Shown(), Texts{});
    EXPECT_EQ(f->EdDeviceName->Text(), "Hall");
    EXPECT_EQ(this->Dir.Read("Config/plain.dcf"), hall);
}

// Open judges a file by its text alone: a plain file and its enciphered copy are taken or refused
// alike (the digest vouches only for the envelope), and Open changes neither on disk. A file is
// whole when it holds every line its own generation always writes, so either editor takes a whole
// file of either firmware generation, and refuses one cut short or one whose first line names
// another model, with the format message and the form as it was.
TYPED_TEST(DcfFileTest, OpenJudgesAPlainFileAndItsEncipheredCopyAlikeAndChangesNeither) {
    apsim::DeviceSettings s;
    s.Ip = "192.168.1.2";
    s.Name = "File";
    const std::string newer = apsim::WholeConfiguration(s);
    const std::string older = apsim::OlderWholeConfiguration(s);
    // The text without the line of that name; its first lines.
    const auto without = [](const std::string& text, const std::string& name) {
        TStringList lines;
        lines.SetText(text);
        std::string kept;
        for (int i = 0; i < lines.Count(); ++i) {
            if (lines[i].rfind(name + "=", 0) != 0) kept += lines[i] + "\r\n";
        }
        EXPECT_NE(kept, text) << name;
        return kept;
    };
    const auto first = [](const std::string& text, int count) {
        size_t end = 0;
        for (int i = 0; i < count; ++i) end = text.find("\r\n", end) + 2;
        return text.substr(0, end);
    };
    const struct {
        const char* What;
        std::string Text;
        bool Taken;
    } cases[] = {
        {"newer, whole", newer, true},
        {"older, whole", older, true},
        {"newer, its first 20 lines", first(newer, 20), false},
        {"newer, without a line only it writes", without(newer, "80211g_mssid_secondary_broadcast"), false},
        {"newer, without a line both write", without(newer, "ip_filter_admin_ip"), false},
        {"older, without a line both write", without(older, "80211g_mssid_version"), false},
        {"another model", "VNX-9999XX" + newer.substr(newer.find("\r\n")), false},
    };
    const std::string name = this->Dir.File("Config/file.dcf");
    for (const auto& c : cases) {
        for (const bool sealed : {false, true}) {
            SCOPED_TRACE(std::string(c.What) + (sealed ? ", enciphered" : ", plain"));
            const std::string bytes = sealed ? EncipherConfigText(c.Text) : c.Text;
            this->Dir.Write("Config/file.dcf", bytes);
            this->ReadWhole("Before");
            this->OpenFile(name);
            EXPECT_EQ(this->Shown(), c.Taken ? Texts{} : Texts{"File format error! Please try again."});
            EXPECT_EQ(this->F()->Ed11bSSid->Text(), c.Taken ? "File" : "Before");
            EXPECT_EQ(this->F()->LoadedContent, true);
            EXPECT_EQ(this->Dir.Read("Config/file.dcf"), bytes);
        }
    }
}

// A save that cannot write its file (a full disk, a read-only folder) names the file and the
// system's reason, and leaves the old file as it was.
TYPED_TEST(DcfFileTest, ASaveThatCannotWriteNamesTheFileAndTheSystemsReason) {
    const std::string folder = this->Dir.File("Config/");
    this->ReadWhole("Hall");
    this->Dir.Write("Config/kept.dcf", "");
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full disk" : "read-only folder");
        {
            std::unique_ptr<DiskFullAfter> disk(full ? new DiskFullAfter(1024) : nullptr);
            std::unique_ptr<ReadOnlyFolder> readOnly(full ? nullptr : new ReadOnlyFolder(folder));
            this->SaveFile(folder + "kept.dcf");
        }
        const std::string reason = full ? "File too large" : "Permission denied";
        EXPECT_EQ(this->Shown(), Texts{"The file \"" + folder + "kept.dcf\" was not written: " + reason + "."});
        EXPECT_EQ(this->Dir.Read("Config/kept.dcf"), "");
    }
}

}  // namespace
