// The editor for firmware below 2.50 as its reader and writer see it: the form as the program
// creates it, a main window whose device list has the device's row selected, the program folder
// in a temporary folder; every test has a fresh form, its state at the start values.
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
#include "Dialogs.h"
#include "EditorLinks.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "V240State.h"
#include "VNX_7350V240.h"

namespace vantrel::test {

class V240MainForm : public TMainFormBase {
public:
    explicit V240MainForm(TComponent* owner) : TMainFormBase(owner) {
        DeviceListView = new TListView(this);
        DeviceListView->SetViewStyle(vsReport);
        DeviceListView->SetMultiSelect(true);
        MO_ActionMessage = new TListBox(this);
    }
};

class V240TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->OnShowException = [](const std::string&) {};
        ScriptedDialogs().Reset();
        ResetLinks();
        Main = std::make_unique<V240MainForm>(nullptr);
        Main->AppDir = Dir.Path();
        Editor.reset(MakeForm<TVNX_7350V240>(nullptr));
    }
    void TearDown() override {
        Editor.reset();
        Main.reset();
        ResetLinks();
        ScriptedDialogs().Reset();
    }

    // The editor's state and what it shares with the main window, as at program start.
    void ResetUnitState() {
        Editor->State = TV240State{};
        ResetLinks();
    }
    static void ResetLinks() {
        PasteTarget = {};
        CountryId.clear();
        ConfigWriteDeviceCount = 0;
        WrittenDeviceName.clear();
        WrittenDeviceNameCoded = false;
        WrittenDeviceMac.clear();
    }

    // The selected device row of the main window.
    TListItem* Device(const std::string& firmware = "V2.40us", const std::string& model = "VNX-7350AP") {
        TListItem* row = Main->DeviceListView->Items()->Add();
        row->SetCaption("29520");
        for (const std::string& text : {model, std::string("00A0C5000001"), std::string("192.168.1.2"),
                                        std::string("255.255.255.0"), firmware, std::string("AP")}) {
            row->SubItems()->Add(text);
        }
        row->SetSelected(true);
        return row;
    }

    static std::string Text(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }

    // Loads the lines (the model line first) as a device's upload.
    int Load(const std::vector<std::string>& lines) {
        std::vector<std::string> all = lines;
        all.insert(all.begin(), "VNX-7350AP");
        Dir.Write("device.RD", Text(all));
        return Editor->LoadConfigFile(Dir.File("device.RD"));
    }

    // The lines of the list box after a load, the model line left out.
    std::vector<std::string> Stored() const {
        std::vector<std::string> lines;
        const TStrings& box = *Editor->LBoxCfgFile->Items();
        for (int i = 1; i < box.Count(); ++i) lines.push_back(box[i]);
        return lines;
    }

    static std::vector<std::string> Items(const TStrings* items) {
        std::vector<std::string> texts;
        for (int i = 0; i < items->Count(); ++i) texts.push_back(items->Strings(i));
        return texts;
    }

    // Sets a key's value in the key table as leaving its control does; a key that no control
    // binds yet gets a line of its own.
    void SetKey(const std::string& name, const std::string& value) {
        const int i = Editor->IndexOfKey(name);
        if (i < 0) {
            Editor->KeyTable->Add(name + "=" + value);
        } else {
            Editor->KeyTable->SetString(i, name + "=" + value);
        }
    }

    // The lines the writer wrote for the device row (nullptr: a .dcf file).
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
    static std::vector<std::string> LinesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& l : lines) {
            if (l.compare(0, prefix.size(), prefix) == 0) found.push_back(l);
        }
        return found;
    }

    TempDir Dir;
    std::unique_ptr<V240MainForm> Main;
    std::unique_ptr<TVNX_7350V240> Editor;
};

}  // namespace vantrel::test
