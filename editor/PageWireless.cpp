// The Wireless page: the two radios' settings, the channel lists by country, XR, the band mode
// and the 802.11g data rates; with them the load-balance switch of the General page, the exit of
// the 802.11g authentication type and the page control's change.
#include "PageWireless.h"

#include "ApModeRules.h"
#include "ChannelLists.h"
#include "CmdQueue.h"
#include "ConfigState.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "GeneralPage.h"
#include "MainFormBase.h"
#include "PageControls.h"
#include "ScopeExit.h"
#include "SysUtils.h"

using namespace pages;

namespace {

// The twelve rate combos in rate order (DataRateCombos): 1, 2, 5.5, 11, 6, 9, 12, 18, 24, 36, 48,
// 54 Mb/s.
enum Rate { R1, R2, R5, R11, R6, R9, R12, R18, R24, R36, R48, R54, RateCount };

std::vector<TComboBox*> RateCombos(const TConfig_VNX_7350& f) { return DataRateCombos(f); }

// The band mode: 0 mixed, 1 802.11b only, 2 802.11g only (the item's position).
int BandMode(const TConfig_VNX_7350& f) { return f.CBox11gOnly->ItemIndex(); }

// The rates each band mode leaves to the person, and the ones that are always basic.
struct BandRates {
    std::vector<Rate> Basic;
    std::vector<Rate> Chosen;
};
// A band that shows none (a configuration without it) counts as mixed: the band a device starts
// in, whose rates are the older firmware's, so that rate control still frees the rates.
const BandRates& RatesOfBand(int bandMode) {
    static const BandRates mixed{{R1, R2, R5, R11}, {R6, R9, R12, R18, R24, R36, R48, R54}};
    static const BandRates bOnly{{R1, R2}, {R5, R11}};
    static const BandRates gOnly{{R1, R2, R5, R11, R6, R12, R24}, {R9, R18, R36, R48, R54}};
    switch (bandMode) {
        case 1:
            return bOnly;
        case 2:
            return gOnly;
        default:
            return mixed;
    }
}

}  // namespace

// ---- Rules that the Wireless and AP Mode pages share ----

void ApplySsidBroadcastRule(TConfig_VNX_7350& f) {
    ApplySsidBroadcastRule(f.CBox11gAPMode, f.CBox11gSSIDSuppress,
                           f.State.DeviceCapabilities[Capability::SsidBroadcastDisableSupported]);
}

void ApplyChannelRule(TConfig_VNX_7350& f) {
    ApplyChannelRule(f.CBox11gAPMode, f.CBoxAutoChannelScan, f.CBox11bChannel);
}

// ---- Channel lists ----

void TConfig_VNX_7350::GetChannelsFromCountryId() {
    DebugTrace("GetChannelsFromCountryId\n");
    FillChannelLists(State.ChannelOption11a, State.StaticTurboOption11a, State.DynamicTurboOption11a,
                     State.ChannelOption11g, CountryId, State.ChannelList11g);
}

void RefillChannels11g(TConfig_VNX_7350& f) { RefillChannels(f, f.CBox11bChannel, f.State.ChannelOption11g, true); }

// ---- Range checks ----

// ---- 802.11a: Super A, channel, XR ----

void TConfig_VNX_7350::CBox11aSuperAChange(TObject*) {
    if (State.ChannelOption11a.empty()) GetChannelsFromCountryId();
    ApplySuperAChoice(
        *this, CBox11aSuperA, CBox11aXR, CBox11aChannel, CBox11aRate,
        {State.ChannelOption11a, State.StaticTurboOption11a, State.DynamicTurboOption11a, State.ChannelOption11g});
}

// ---- 802.11g: radio, channel, XR, SSID ----

void TConfig_VNX_7350::Chk11gWirelessMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    DebugTrace("\nChk11gWirelessMouseUp\n");
    if (!Chk11gWireless->Checked()) return;
    CBox11gSuperGChange(CBox11gSuperG);
    CBox11gOnlyChange(CBox11gOnly);
}

void TConfig_VNX_7350::Chk11gWirelessClick(TObject*) {
    const bool on = Chk11gWireless->Checked();
    EnableControls({Ed11bSSid, CBox11bChannel, CBox11gRate, CBox11bTxPower, Ed11bBconInterval, Ed11bFragThreshold,
                    Ed11bRtsThreshold, CBox11gSSIDSuppress, Ed11bDtim, CBox11gOnly, CBox11gSuperG, CBox11gRadioWave,
                    CBox11gWMM, CBox11gshortpreamble},
                   on);
    if (!on) return;
    CBox11gSuperGChange(CBox11gSuperG);
    CBox11gOnlyChange(CBox11gOnly);
    ApplySsidBroadcastRule(*this);
    ApplyChannelRule(*this);
}

void TConfig_VNX_7350::CBox11gXRChange(TObject* Sender) {
    DebugTrace("CBox11gXRChange\n");
    auto* sender = dynamic_cast<TComboBox*>(Sender);
    if (!sender || sender->Text() != "enable") return;
    CBox11gSuperG->SetItemIndex(0);
    CBox11gSuperGChange(CBox11gSuperG);
    CBox11gOnlyChange(CBox11gOnly);
    CBox11gAPMode->SetText("normal");
    {
        XrGuard = true;
        const ScopeExit guardOff([this] { XrGuard = false; });
        CBox11gAPModeChange(CBox11gAPMode);
    }
    DebugTrace("text==enable CBox11gXRChange\n");
}

void TConfig_VNX_7350::CBoxAutoChannelScanChange(TObject*) {
    const std::string scan = CBoxAutoChannelScan->Text();
    if (scan == "Enable") {
        CBox11bChannel->SetEnabled(false);
    } else if (scan == "Disable") {
        CBox11bChannel->SetEnabled(CBox11gSuperG->Text() != "Super G with Dynamic Turbo");
    }
}

// ---- Band mode and data rates ----

void TConfig_VNX_7350::CBox11gOnlyChange(TObject*) {
    const int band = BandMode(*this);
    const std::string rate = CBox11gRate->Text();
    const std::vector<TComboBox*> rates = RateCombos(*this);
    const std::initializer_list<TControl*> ofG = {Label121,   Label122,   Label123,   Label124,  Label127,   Label128,
                                                  Label129,   Label130,   rates[R6],  rates[R9], rates[R12], rates[R18],
                                                  rates[R24], rates[R36], rates[R48], rates[R54]};
    if (band == 0 || band == 2) {
        ShowControls(ofG, true);
        CBox11gshortpreamble->SetEnabled(true);
        CBox11gSuperG->SetEnabled(true);
        BtnResetRate->SetTop(157);
        SetItems(CBox11gRate, {"Auto", "1 Mb", "2 Mb", "5.5 Mb", "6 Mb", "9 Mb", "11 Mb", "12 Mb", "18 Mb", "24 Mb",
                               "36 Mb", "48 Mb", "54 Mb"});
        SelectText(CBox11gRate, rate);
    } else if (band == 1) {
        ShowControls(ofG, false);
        CBox11gSuperG->SetItemIndex(0);
        CBox11gSuperG->SetEnabled(false);
        CBox11gshortpreamble->SetEnabled(false);
        CBox11gshortpreamble->SetItemIndex(0);
        BtnResetRate->SetTop(157 - 96);
        SetItems(CBox11gRate, {"Auto", "1 Mb", "2 Mb", "5.5 Mb", "11 Mb"});
        SelectText(CBox11gRate, rate);
        if (CBox11gRate->ItemIndex() < 0) CBox11gRate->SetItemIndex(0);
        CBox11gSuperGChange(CBox11gSuperG);
    }
    CBox11gRateControlChange(CBox11gRateControl);
}

void TConfig_VNX_7350::CBox11gRateControlChange(TObject*) {
    const std::vector<TComboBox*> rates = RateCombos(*this);
    auto disableAll = [&] {
        for (TComboBox* combo : rates) combo->SetEnabled(false);
        BtnResetRate->SetEnabled(false);
    };
    if (!CBox11gRateControl->Enabled()) {
        disableAll();
    } else if (CBox11gRateControl->Text() == "Disable") {
        CBox11gRate->SetEnabled(true);
        disableAll();
    } else {
        CBox11gRate->SetItemIndex(0);
        CBox11gRate->SetEnabled(false);
        const BandRates& band = RatesOfBand(BandMode(*this));
        for (Rate r : band.Basic) rates[r]->SetEnabled(false);
        for (Rate r : band.Chosen) rates[r]->SetEnabled(true);
        BtnResetRate->SetEnabled(true);
    }
    ApplyBasicRates();
}

void TConfig_VNX_7350::ApplyBasicRates() {
    const std::vector<TComboBox*> rates = RateCombos(*this);
    for (TComboBox* combo : rates) {
        if (!combo->Visible()) continue;
        // A rate keeps its state where its new items hold it; one they do not hold shows the state
        // Reset gives it (below), never none.
        const std::string shown = combo->Text();
        if (combo->Enabled()) {
            SetItems(combo, {"Disable", "Enable"});
        } else {
            SetItems(combo, {"Disable", "Enable", "Basic"});
        }
        SelectText(combo, shown);
    }
    const int bandMode = BandMode(*this);
    const BandRates& band = RatesOfBand(bandMode);
    // The band's basic rates are fixed as "Basic"; in the band the device was read in, each shows
    // the state the device holds, so that a read and an Apply give it back unchanged.
    const bool bandRead = SameText(CBox11gOnly->Text(), State.DataRateBandRead);
    for (Rate r : band.Basic) {
        if (bandRead) SelectText(rates[r], State.DataRateTokensRead[r]);
        if (!bandRead || rates[r]->ItemIndex() < 0) rates[r]->SetItemIndex(2);
    }
    // A chosen rate shows the state read while a load shows the form (ConfigLoaded false), and
    // when its items hold no state it showed (it was basic in the band shown before); otherwise it
    // keeps what it shows, so that the person's choice survives a visit of another page and the
    // band and AP-mode rules that run again.
    const bool loading = !State.ConfigLoaded;
    for (Rate r : band.Chosen) {
        const bool shows = rates[r]->ItemIndex() >= 0;
        const std::string token = loading || !shows ? State.DataRateTokensRead[r] : rates[r]->Text();
        // In the mixed and 802.11b modes a basic rate among the chosen ones shows as enabled.
        if (SameText(token, "basic") && bandMode != 2) {
            rates[r]->SetItemIndex(1);
        } else {
            SelectText(rates[r], token);
        }
    }
    ShowEveryRateState(*this);
}

void ShowEveryRateState(TConfig_VNX_7350& f) {
    const std::vector<TComboBox*> rates = RateCombos(f);
    std::vector<TComboBox*> basic;
    for (Rate r : RatesOfBand(BandMode(f)).Basic) basic.push_back(rates[r]);
    ShowEveryRateState(f, basic);
}

void TConfig_VNX_7350::BtnResetRateClick(TObject*) {
    const BandRates& band = RatesOfBand(BandMode(*this));
    if (::MessageBox(this, "It will Reset Date Rate Settings to Default Status! Continue?", "Warning",
                     MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
        return;
    }
    const std::vector<TComboBox*> rates = RateCombos(*this);
    for (Rate r : band.Basic) rates[r]->SetItemIndex(2);
    for (Rate r : band.Chosen) rates[r]->SetItemIndex(1);
}

// ---- General page, Security page, page control ----

void TConfig_VNX_7350::PageConfigChange(TObject*) {
    DebugTrace("PageConfigChange\n");
    TTabSheet* page = PageConfig->ActivePage();
    if (page == TabFileView) {
        ShowLines(LBoxCfgFile, *KeyTable);
    } else if (page == TabShtWireless) {
        CBox11gOnlyChange(CBox11gOnly);
    } else if (page == TabShtMultiSSIDver) {
        GBWPA11g->SetTop(96);
    } else if (page == TabShtAdmin) {
        TakeGeneralAdminRange(false);
    }
    State.LastPageIndex = PageConfig->ActivePageIndex();
}
