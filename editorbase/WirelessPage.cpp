/*
 * Keeps the wireless controls in step with each other: a choice in one combo fixes, frees or
 * refills others, and edits are checked as they are left. Modes, channels and rates are mostly
 * compared and selected by their item text. RefillChannels is the shared way to change a channel
 * list, and ApplySuperAChoice builds on it. Accepted edits go on through the form's ExitControl,
 * and XrChange11a raises the form's XrGuard around its call of the AP-mode handler.
 */
#include "WirelessPage.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ApModeRules.h"
#include "ChannelLists.h"
#include "ConfigForm.h"
#include "EditorFormBase.h"
#include "PageControls.h"
#include "ScopeExit.h"
#include "StdCtrls.h"
#include "SysUtils.h"

using namespace pages;

namespace {

// The value of the control's key line ("" when it is not bound).
std::string KeyLineValue(const TConfig_Form& f, const TObject* control) {
    const int i = f.IndexOfControl(control);
    return i < 0 ? std::string() : f.KeyTable->ValueFromIndex(i);
}

}  // namespace

void RefillChannels(TConfig_Form& f, TComboBox* combo, const std::string& listText, bool fallbackFirst) {
    // Read before SetItems replaces the items the shown text belongs to.
    std::string channel = combo->Text();
    if (channel.empty()) channel = KeyLineValue(f, combo);
    SetItems(combo, ChannelItems(listText));
    SelectText(combo, channel);
    if (combo->ItemIndex() < 0 && fallbackFirst) combo->SetItemIndex(0);
}

std::vector<TComboBox*> DataRateCombos(const TEditorFormBase& f) {
    // The order is relied on elsewhere: the writer pairs combo i with
    // State.DataRatesShownAtLoad[i], so 11 has to stay ahead of 6.
    return {f.CBox11gRate1M,  f.CBox11gRate2M,  f.CBox11gRate5M,  f.CBox11gRate11M, f.CBox11gRate6M,  f.CBox11gRate9M,
            f.CBox11gRate12M, f.CBox11gRate18M, f.CBox11gRate24M, f.CBox11gRate36M, f.CBox11gRate48M, f.CBox11gRate54M};
}

std::vector<TComboBox*> AlwaysBasicRates(const TEditorFormBase& f) {
    return {f.CBox11gRate1M, f.CBox11gRate2M, f.CBox11gRate5M, f.CBox11gRate11M};
}

void ShowEveryRateState(const TEditorFormBase& f, const std::vector<TComboBox*>& basic) {
    for (TComboBox* rate : DataRateCombos(f)) {
        if (rate->ItemIndex() >= 0) continue;
        const bool isBasic = std::find(basic.begin(), basic.end(), rate) != basic.end();
        SelectText(rate, isBasic && rate->Items()->IndexOf("Basic") >= 0 ? "Basic" : "Enable");
    }
}

void ApplySsidBroadcastRule(TComboBox* apMode, TComboBox* broadcast, bool canHide) {
    const ApModeClass mode = ApModeClassOf(apMode->Text());
    if (mode == ApModeClass::Repeater || mode == ApModeClass::Client) {
        if (!canHide) {
            SelectText(broadcast, "Enable");
            broadcast->SetEnabled(false);
        } else {
            // Where the SSID can be hidden, the choice shown is kept: a repeater may change it, a
            // client may not.
            broadcast->SetEnabled(mode == ApModeClass::Repeater);
        }
    } else if (apMode->Enabled()) {
        broadcast->SetEnabled(true);
    }
}

// An access point leaves scan and channel open, WDS the channel alone, a repeater or client
// neither. The scan is set to "Disable" before it is locked, and returning to access point unlocks
// it without switching it on again. A mode outside these cases changes nothing.
void ApplyChannelRule(TComboBox* apMode, TComboBox* autoScan, TComboBox* channel) {
    const std::string mode = apMode->Text();
    const ApModeClass modeClass = ApModeClassOf(mode);
    if (modeClass == ApModeClass::AccessPoint) {
        autoScan->SetEnabled(true);
        channel->SetEnabled(true);
    } else if (mode == "WDS" || mode == "WDS with AP") {
        SelectText(autoScan, "Disable");
        autoScan->SetEnabled(false);
        channel->SetEnabled(true);
    } else if (modeClass == ApModeClass::Repeater || modeClass == ApModeClass::Client) {
        SelectText(autoScan, "Disable");
        autoScan->SetEnabled(false);
        channel->SetEnabled(false);
    }
}

void ExitNumericEdit(TConfig_Form& f, TObject* sender, bool emptyBlankText,
                     const std::function<bool(const std::string&)>& check) {
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (!edit) return;
    if (Trim(edit->Text()).empty()) {
        if (emptyBlankText) edit->SetText("");
        edit->SetFocus();
        return;
    }
    // check gets the text as typed, outer blanks included, since Trim serves the blank test alone.
    if (check(edit->Text())) {
        f.ExitControl(edit);
        return;
    }
    edit->SetText("");
    edit->SetFocus();
}

void ApplySuperAChoice(TConfig_Form& f, TComboBox* superA, TComboBox* xr, TComboBox* channel, TComboBox* rate,
                       const ChannelLists& lists) {
    const std::string choice = superA->Text();
    // XR is set by position, so this depends on the order of its items.
    if (!SameText(choice, "Disable")) xr->SetItemIndex(1);
    RefillChannels(f, channel, Channels11aOf(lists, choice), false);
    if (SuperATurbo(choice)) {
        // The rate is still "Auto" after a turbo mode is left; it merely becomes selectable again.
        SelectText(rate, "Auto");
        rate->SetEnabled(false);
    } else {
        rate->SetEnabled(true);
    }
}

void MasterSsidExit(TEditorFormBase& f) {
    // A refused SSID returns before the copy, so the master SSID keeps its text.
    if (!pages::SsidAccepted(f.Ed11bSSid)) return;
    f.EdMasterSSID->SetText(f.Ed11bSSid->Text());
    f.ExitControl(f.Ed11bSSid);
}

void XrChange11a(TEditorFormBase& f) {
    if (f.CBox11aXR->Text() != "enable") return;
    // Super A goes first: ApplySuperAChoice resets XR for any choice but "Disable", so a later
    // AP-mode step must not find it on.
    f.CBox11aSuperA->SetItemIndex(0);
    f.CBox11aSuperAChange(f.CBox11aSuperA);
    f.CBox11aAPMode->SetItemIndex(0);
    f.XrGuard = true;
    // Lowers the guard when the function is left, also if the handler throws.
    const ScopeExit guardOff([&f] { f.XrGuard = false; });
    f.CBox11aAPModeChange(f.CBox11aAPMode);
}

void Channel11gChange(TEditorFormBase& f) {
    // Going from channel 6 to 11 turns "Super G with Static Turbo" into "Super G without Turbo";
    // going back to 6 does not restore it.
    if (f.CBox11bChannel->Text() != "6" &&
        pages::OneOf(f.CBox11gSuperG->Text(), {"Super G with Static Turbo", "Super G with Dynamic Turbo"})) {
        pages::SelectText(f.CBox11gSuperG, "Super G without Turbo");
    }
}
