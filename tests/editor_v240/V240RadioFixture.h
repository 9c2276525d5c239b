// What the tests of the Wireless and AP Mode pages share: the form as created, the unit state
// those pages read put back to a device that reported no capabilities, and small helpers to choose
// items as a person does and to read what was shown.
#pragma once

#include <string>
#include <vector>

#include "CmdQueue.h"
#include "EditorLinks.h"
#include "V240Fixture.h"
#include "V240State.h"

class V240RadioTest : public V240Test {
protected:
    using Texts = std::vector<std::string>;

    V240RadioTest() { ResetRadioState(); }
    ~V240RadioTest() override { ResetRadioState(); }

    // The form's state (after its creation) and the selected row's firmware as a device that
    // reported no capabilities leaves them.
    void ResetRadioState() {
        Form->State.RowFirmware.FirmwareVersion = "2.00";
        Form->State.RowFirmware.FirmwareMajor = 2;
        TV240State& s = Form->State;
        s.ConfigLoaded = true;
        for (Capability c : {Capability::WdsForUs, Capability::SiteSurveySupported, Capability::RepeaterWpaAuthSupported,
                             Capability::MssidWdsSupported}) {
            s.DeviceCapabilities.Set(c, false);
        }
        s.DeviceCapabilities.Set(Capability::SsidBroadcastDisableSupported, false);
        s.DeviceCapabilities.Set(Capability::AprTurboSupported, true);
        s.ChannelList11g.clear();
        s.ChannelOption11a.clear();
        s.ChannelOption11g.clear();
        s.StaticTurboOption11a.clear();
        s.DynamicTurboOption11a.clear();
        CountryId = "us";
    }

    static Texts Items(const TComboBox* combo) {
        Texts items;
        for (int i = 0; i < combo->Items()->Count(); ++i) items.push_back(combo->Items()->Strings(i));
        return items;
    }
    static Texts Items(const TListBox* list) {
        Texts items;
        for (int i = 0; i < list->Items()->Count(); ++i) items.push_back(list->Items()->Strings(i));
        return items;
    }
    // The item with that text selected and the combo's change handler run, as a person's choice.
    static void Choose(TComboBox* combo, const std::string& text) {
        combo->SetItemIndex(combo->Items()->IndexOf(text));
        ASSERT_GE(combo->ItemIndex(), 0) << combo->Name() << ": " << text;
        if (combo->OnChange) combo->OnChange(combo);
    }
    // The item selected from code: no handler runs.
    static void Select(TComboBox* combo, const std::string& text) {
        combo->SetItemIndex(combo->Items()->IndexOf(text));
        ASSERT_GE(combo->ItemIndex(), 0) << combo->Name() << ": " << text;
    }
    // The texts of the message boxes shown since the last call.
    static Texts Shown() {
        Texts texts;
        for (const TMessageBoxRequest& m : ScriptedDialogs().Messages()) texts.push_back(m.Text);
        ScriptedDialogs().Reset();
        return texts;
    }
};
