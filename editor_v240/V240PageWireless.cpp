// The Wireless page: the two radios' settings, the channel lists by country, Super G and XR, and
// the advanced data rates of the 802.11g radio. The rules the newer editor has too come from its
// units (channel lists, SSID broadcast and channel by AP mode, Super A, what a Super G choice
// decides), and the handlers that are only such a rule (the numeric exits, the SSID exit, 802.11a
// XR) are both editors' (TEditorFormBase); what differs on this form is written here.
#include <initializer_list>

#include "ApModePage.h"
#include "ApModeRules.h"
#include "ChannelLists.h"
#include "CmdQueue.h"
#include "Dialogs.h"
#include "PageControls.h"
#include "ScopeExit.h"
#include "V240State.h"
#include "VNX_7350V240.h"
#include "WirelessPage.h"

using namespace pages;

namespace {

// The eight rates that data-rate control frees: 6, 9, 12, 18, 24, 36, 48, 54 Mb/s.
std::vector<TComboBox*> ChosenRates(const TVNX_7350V240& f) {
    return {f.CBox11gRate6M,  f.CBox11gRate9M,  f.CBox11gRate12M, f.CBox11gRate18M,
            f.CBox11gRate24M, f.CBox11gRate36M, f.CBox11gRate48M, f.CBox11gRate54M};
}

}  // namespace

// ---- Channel lists ----

void TVNX_7350V240::GetChannelsFromCountryId() {
    FillChannelLists(State.ChannelOption11a, State.StaticTurboOption11a, State.DynamicTurboOption11a,
                     State.ChannelOption11g, CountryId, State.ChannelList11g);
}

// ---- 802.11g: Super G, channel, scan, radio, XR, SSID ----

void TVNX_7350V240::CBox11gSuperGChange(TObject*) {
    if (State.ChannelOption11g.empty()) GetChannelsFromCountryId();
    RefillChannels(*this, CBox11bChannel, State.ChannelOption11g, true);

    const std::string superG = CBox11gSuperG->Text();
    const std::string mode = CBox11gAPMode->Text();
    if (CBox11gSuperG->ItemIndex() < 0) {
        EnableControls({CBox11bChannel, CBox11bRate}, true);
        return;
    }
    ApplySuperGChoice(*this, CBox11bRate, mode, superG);
}

void TVNX_7350V240::CBoxAutoChannelScanChange(TObject*) {
    const std::string scan = CBoxAutoChannelScan->Text();
    if (scan == "Enable") {
        CBox11bChannel->SetEnabled(false);
    } else if (scan == "Disable") {
        CBox11bChannel->SetEnabled(true);
    }
}

void TVNX_7350V240::Chk11gWirelessClick(TObject*) {
    const bool on = Chk11gWireless->Checked();
    EnableControls({Ed11bSSid, CBox11bChannel, CBox11bRate, CBox11bTxPower, Ed11bBconInterval, Ed11bFragThreshold,
                    Ed11bRtsThreshold, CBox11gSSIDSuppress, Ed11bDtim, CBox11gOnly, CBox11gSuperG, CBox11gRadioWave,
                    CBox11gWMM, CBox11gshortpreamble},
                   on);
    if (!on) return;
    CBox11gSuperGChange(CBox11gSuperG);
    ApplySsidBroadcastRule(CBox11gAPMode, CBox11gSSIDSuppress,
                           State.DeviceCapabilities[Capability::SsidBroadcastDisableSupported]);
    ApplyChannelRule(CBox11gAPMode, CBoxAutoChannelScan, CBox11bChannel);
}

void TVNX_7350V240::Chk11gWirelessMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (Chk11gWireless->Checked()) CBox11gSuperGChange(CBox11gSuperG);
}

void TVNX_7350V240::CBox11gXRChange(TObject*) {
    if (CBox11gXR->Text() != "enable") return;
    // XR runs without Super G; the AP-mode rules follow without switching XR off again.
    CBox11gSuperG->SetItemIndex(0);
    CBox11gSuperGChange(CBox11gSuperG);
    XrGuard = true;
    const ScopeExit guardOff([this] { XrGuard = false; });
    CBox11gAPModeChange(CBox11gAPMode);
}

// ---- 802.11a: Super A, XR, channel ----

void TVNX_7350V240::CBox11aSuperAChange(TObject*) {
    if (State.ChannelOption11a.empty()) GetChannelsFromCountryId();
    ApplySuperAChoice(
        *this, CBox11aSuperA, CBox11aXR, CBox11aChannel, CBox11aRate,
        {State.ChannelOption11a, State.StaticTurboOption11a, State.DynamicTurboOption11a, State.ChannelOption11g});
}

// ---- Advance data rates ----

void TVNX_7350V240::CBox11gRateControlChange(TObject*) {
    ShowEveryRateState(*this, AlwaysBasicRates(*this));
    // The eight rates are free only while the switch is on and may be used.
    bool ratesFree = false;
    if (!CBox11gRateControl->Enabled()) {
        // The switch is locked (Super G or an AP mode other than "Access Point").
    } else if (CBox11gRateControl->Text() == "Disable") {
        CBox11bRate->SetEnabled(true);
    } else if (CBox11gRateControl->Text() == "Enable") {
        // Per-rate control: the single data rate is left to the device.
        CBox11bRate->SetItemIndex(0);
        CBox11bRate->SetEnabled(false);
        ratesFree = true;
    } else {
        return;
    }
    for (TComboBox* combo : ChosenRates(*this)) combo->SetEnabled(ratesFree);
    BtnResetRate->SetEnabled(ratesFree);
}

void TVNX_7350V240::BtnResetRateClick(TObject*) {
    if (::MessageBox(this, "It will Reset Date Rate Settings to Default Status! Continue?", "Warning",
                     MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
        return;
    }
    for (TComboBox* combo : AlwaysBasicRates(*this)) SelectText(combo, "Basic");
    for (TComboBox* combo : ChosenRates(*this)) SelectText(combo, "Enable");
}
