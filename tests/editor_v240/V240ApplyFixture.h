// What the tests of Apply and of the device operations share: the editor as created, a main window
// whose device list has the device selected and which records the apply operations asked of it,
// the command queue held back (each batch recorded, nothing sent), the message boxes recorded,
// and the unit state that Apply reads at its start values.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Application.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "EditorLinks.h"
#include "KsEditConstraintExt.h"
#include "MainFormBase.h"
#include "PageControls.h"
#include "StdCtrls.h"
#include "TestSupport.h"
#include "V240Fixture.h"
#include "V240State.h"

namespace v240test {

using Texts = std::vector<std::string>;

// One queued command: its type, whether it is for the device row (else the second row, "target",
// or none), its ticks and its arguments.
struct Step {
    int Type = 0;
    std::string Row;  // "device", "target" or ""
    int Ticks = 0;
    Texts Args;
    bool operator==(const Step&) const = default;
};

inline void PrintTo(const Step& s, std::ostream* os) {
    *os << "{type " << s.Type << ", row \"" << s.Row << "\", ticks " << s.Ticks << ",";
    for (const std::string& a : s.Args) *os << " \"" << a << "\"";
    *os << "}";
}

// The item with that text becomes selected (none when there is none); no handler runs.
inline void Select(TComboBox* combo, const std::string& text) { pages::SelectText(combo, text); }
inline void SetItems(TComboBox* combo, const Texts& items, const std::string& chosen) {
    pages::SetItems(combo, items);
    pages::SelectText(combo, chosen);
}
inline void Panel(TPanel* panel, const std::string& text) { KsEditConstraintExt::SetPanelText(panel, text); }

class RecordingMain : public TMainFormBase {
public:
    explicit RecordingMain(TComponent* owner) : TMainFormBase(owner) {
        DeviceListView = new TListView(this);
        DeviceListView->SetViewStyle(vsReport);
        DeviceListView->SetMultiSelect(true);
        MO_ActionMessage = new TListBox(this);
    }
    void ApplyConfiguration(const std::string& mode) override {
        Modes.push_back(mode);
        if (OnApply) OnApply();
    }
    Texts Modes;
    std::function<void()> OnApply;
};

class V240ApplyFixture : public V240Test {
protected:
    V240ApplyFixture() {
        Application->OnShowException = [](const std::string&) {};
        ResetUnitState();
        Main = new RecordingMain(nullptr);
        Main->AppDir = Dir.Path();
        Main->AccessPassword = "pw";
        Main->ConfigUploadTime = 3000;
        Main->TimingTolerance = 500.7f;
        DeviceRow = AddRow("0200000000AB", "192.168.1.2");
        DeviceRow->SetSelected(true);
        CommandQueue1 = new CommandQueue(Main);
        CommandQueue1->OnRun = [this](const CommandQueue& queue) {
            std::vector<Step> steps;
            for (int i = 0; i < queue.Count(); ++i) {
                const Command* c = queue.Items(i);
                Step s{c->Type, c->Item == DeviceRow ? "device" : c->Item ? "target" : "", c->Ticks, {}};
                for (int k = 0; k < c->Args->Count(); ++k) s.Args.push_back(c->Args->Strings(k));
                steps.push_back(s);
            }
            Batches.push_back(steps);
            if (AtRun) AtRun();
            CommandQueue1->Clear();  // nothing is sent
        };
    }
    ~V240ApplyFixture() override {
        delete CommandQueue1;
        CommandQueue1 = nullptr;
        Form.reset();
        delete Main;
    }

    // The state Apply reads at its start values: the form's (after its creation) and the selected
    // row's firmware.
    void ResetUnitState() {
        if (!Form) return;
        TV240State& s = Form->State;
        s.RowFirmware.FirmwareMajor = -1;
        s.DhcpClientEnabled = false;
        s.DeviceCapabilities.Set(Capability::SnmpLbsSupported, false);
        s.UseAsciiCodes = false;
        s.DeviceCapabilities.Set(Capability::WdsForUs, false);
        s.DeviceCapabilities.Set(Capability::MssidWdsSupported, false);
        s.PassPhrase11g.clear();
        s.RadiusServer11g.clear();
        s.RadiusPort11g = "1812";
        s.RadiusSecret11g.clear();
        s.GroupKeyInterval11g.clear();
        s.RogueSecurityBits = {};
        s.ApModeList.clear();
    }

    TListItem* AddRow(const std::string& mac, const std::string& ip) const {
        TListItem* row = Main->DeviceListView->Items()->Add();
        row->SetCaption("29520");
        for (const std::string& text :
             {std::string("VNX-7350AP"), mac, ip, std::string("255.255.255.0"), std::string("V2.45"), std::string("AP"),
              std::string(""), std::string(""), std::string("0")}) {
            row->SubItems()->Add(text);
        }
        return row;
    }

    // The texts of the message boxes shown since the last call, "Warning|text" or "Error|text" for a
    // box with that caption.
    static Texts Shown() {
        Texts texts;
        for (const TMessageBoxRequest& m : ScriptedDialogs().Messages()) {
            texts.push_back(m.Caption == "Warning" || m.Caption == "Error" ? m.Caption + "|" + m.Text : m.Text);
        }
        ScriptedDialogs().Reset();
        return texts;
    }

    vantrel::test::TempDir Dir;
    RecordingMain* Main = nullptr;
    TListItem* DeviceRow = nullptr;
    std::vector<std::vector<Step>> Batches;
    std::function<void()> AtRun;  // as each batch is recorded, before it is dropped
};

}  // namespace v240test
