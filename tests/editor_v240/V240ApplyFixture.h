// What the tests of Apply and of the device operations share: the editor beside the main window
// (EditorWindow.h) whose device list has the device selected, the message boxes recorded with
// their captions, and the unit state that Apply reads at its start values.
#pragma once

#include <string>
#include <vector>

#include "KsEditConstraintExt.h"
#include "PageControls.h"
#include "V240Fixture.h"
#include "V240State.h"

namespace v240test {

using Texts = std::vector<std::string>;
// One queued command: its type, its row ("device", "target" for another row, or "" for none),
// its ticks and its arguments.
using Step = vantrel::test::QueuedStep;

// The item with that text becomes selected (none when there is none); no handler runs.
inline void Select(TComboBox* combo, const std::string& text) { pages::SelectText(combo, text); }
inline void SetItems(TComboBox* combo, const Texts& items, const std::string& chosen) {
    pages::SetItems(combo, items);
    pages::SelectText(combo, chosen);
}
inline void Panel(TPanel* panel, const std::string& text) { KsEditConstraintExt::SetPanelText(panel, text); }

class V240ApplyFixture : public V240Test {
protected:
    void SetUp() override {
        V240Test::SetUp();
        Main->TimingTolerance = 500.7f;
        DeviceRow = AddRow("0200000000AB", "192.168.1.2");
        DeviceRow->SetSelected(true);
    }

    // The state Apply reads at its start values: the form's (after its creation) and the selected
    // row's firmware.
    void ResetUnitState() {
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

    static void Select(TComboBox* combo, const std::string& text) { v240test::Select(combo, text); }

    // A row of the device list with firmware 2.45, not selected.
    TListItem* AddRow(const std::string& mac, const std::string& ip) const {
        TListItem* row = V240Test::AddRow(mac, ip, "V2.45");
        for (const char* text : {"", "", "0"}) row->SubItems()->Add(text);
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
};

}  // namespace v240test
