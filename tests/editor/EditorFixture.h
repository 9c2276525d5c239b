// The configuration editor as the reader, the view and the writer see it: the form created as at
// start-up, a main window with a device list whose selected row is the device, the program folder
// in a temporary folder, and a fresh form (so a fresh editor state) with the values it shares with
// other units back at their start values for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "Classes.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "EditorLinks.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestSupport.h"

namespace vantrel::test {

class EditorMainForm : public TMainFormBase {
public:
    explicit EditorMainForm(TComponent* owner) : TMainFormBase(owner) {
        DeviceListView = new TListView(this);
        DeviceListView->SetViewStyle(vsReport);
        DeviceListView->SetMultiSelect(true);
        MO_ActionMessage = new TListBox(this);
    }
    // The progress windows the editor asked for ("title|prompt"); the queue runs without one.
    std::vector<std::string> Windows;
    void RunQueueInProgressWindow(TWinControl* parent, const std::string& title, const std::string& prompt) override {
        Windows.push_back(title + "|" + prompt);
        TMainFormBase::RunQueueInProgressWindow(parent, title, prompt);
    }
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->OnShowException = [](const std::string&) {};
        ResetUnitState();
        Main = std::make_unique<EditorMainForm>(nullptr);
        Main->AppDir = Dir.Path();
        Editor.reset(MakeForm<TConfig_VNX_7350>(nullptr));
    }
    void TearDown() override {
        Editor.reset();
        Main.reset();
        ResetUnitState();
    }

    // The values the editor shares with other units back at their start values, and (for a test
    // that reads again as a freshly started program would) the values the reader keeps in the
    // editor's state; a new form starts with a fresh state of its own.
    void ResetUnitState() {
        if (Editor) {
            TConfigState& s = Editor->State;
            s.DeviceCapabilities = DeviceCapabilitySet();
            s.RowFirmware = {};
            s.MssidSupported.clear();
            s.MssidVersion.clear();
            s.MasterVlanId.clear();
            s.RogueApBssType.clear();
            s.RogueApBand.clear();
            s.RogueApSecurity.clear();
            s.RemoteLogState.clear();
            s.RadiusServer11g.clear();
            s.RadiusPort11g.clear();
            s.GroupKeyInterval11g.clear();
            s.BridgeModeToken.clear();
            s.PassPhrase11g.clear();
            s.LastPageIndex = 0;
            s.RogueSecurityBits = {};
            s.UseAsciiCodes = false;
        }
        CountryId.clear();
        PasteTarget = {};
        ConfigWriteDeviceCount = 0;
        WrittenDeviceName.clear();
        WrittenDeviceNameCoded = false;
        WrittenDeviceMac.clear();
    }

    // The selected device row of the main window.
    TListItem* Device(const std::string& firmware = "V2.50us", const std::string& model = "VNX-7350AP") {
        TListItem* row = Main->DeviceListView->Items()->Add();
        row->SetCaption("29520");
        for (const std::string& text : {model, std::string("00A0C5000001"), std::string("192.168.1.2"),
                                        std::string("255.255.255.0"), firmware, std::string("AP")}) {
            row->SubItems()->Add(text);
        }
        row->SetSelected(true);
        return row;
    }

    // A configuration text of lines (each ended with CR LF) as a device uploads it.
    static std::string Text(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }

    // Loads the text (the model line first) through the device reader.
    int Load(const std::vector<std::string>& lines, bool withModel = true) {
        std::vector<std::string> all = lines;
        if (withModel) all.insert(all.begin(), "VNX-7350AP");
        Dir.Write("device.RD", Text(all));
        return Editor->LoadConfigFile(Dir.File("device.RD"));
    }

    // The key map's line of a key ("<none>" when it is not bound).
    std::string Key(const std::string& name) const {
        const int i = Editor->IndexOfKey(name);
        return i < 0 ? "<none>" : Editor->KeyTable->Strings(i);
    }
    // Sets a key's value in the key map, as leaving its control does.
    void SetKey(const std::string& name, const std::string& value) {
        const int i = Editor->IndexOfKey(name);
        ASSERT_GE(i, 0) << name;
        Editor->KeyTable->SetString(i, name + "=" + value);
    }

    // The lines the writer wrote to a file for the device row (nullptr: a .dcf file).
    std::vector<std::string> Save(TListItem* device = nullptr) {
        const std::string file = Dir.File("device.WR");
        EXPECT_EQ(Editor->SaveConfigFile(device, file), 0);
        return Lines(ReadConfigFileText(file));  // on disk only enciphered
    }

    static std::vector<std::string> Lines(const std::string& text) {
        TStringList list;
        list.SetText(text);
        std::vector<std::string> lines;
        for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
        return lines;
    }

    static bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
    // The lines of the text that start with the prefix.
    static std::vector<std::string> LinesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& l : lines) {
            if (l.compare(0, prefix.size(), prefix) == 0) found.push_back(l);
        }
        return found;
    }

    TempDir Dir;
    std::unique_ptr<EditorMainForm> Main;
    std::unique_ptr<TConfig_VNX_7350> Editor;
};

}  // namespace vantrel::test
