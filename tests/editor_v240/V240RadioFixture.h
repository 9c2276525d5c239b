// What the tests of the Wireless and AP Mode pages share: the form as created, the unit state
// those pages read put back to a device that reported no capabilities, and a choice made from code
// where the others choose as a person does.
#pragma once

#include <string>

#include "CmdQueue.h"
#include "EditorLinks.h"
#include "V240Fixture.h"
#include "V240State.h"

class V240RadioTest : public V240Test {
protected:
    void SetUp() override {
        V240Test::SetUp();
        ResetRadioState();
    }
    void TearDown() override {
        ResetRadioState();
        V240Test::TearDown();
    }

    // The form's state (after its creation) and the selected row's firmware as a device that
    // reported no capabilities leaves them.
    void ResetRadioState() {
        Form->State.RowFirmware.FirmwareVersion = "2.00";
        Form->State.RowFirmware.FirmwareMajor = 2;
        TV240State& s = Form->State;
        s.ConfigLoaded = true;
        for (Capability c : {Capability::WdsForUs, Capability::SiteSurveySupported,
                             Capability::RepeaterWpaAuthSupported, Capability::MssidWdsSupported}) {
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

    // The item with that text selected and the combo's change handler run, without the focus
    // moves of a person's choice.
    static void Choose(TComboBox* combo, const std::string& text) { Pick(combo, text); }
};
