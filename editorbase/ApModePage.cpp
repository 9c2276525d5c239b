/*
 * Turns a wireless mode or Super G choice into control state: which remote or root AP fields show
 * and accept input, and which rate, channel and scan choices stay open. The 802.11a function works
 * on controls passed to it, while the 802.11g functions change the shared editor form directly.
 * ApplySuperGChoice ties several rules together and then calls the form's rate-control handler, so
 * its steps depend on their order. The lists themselves hold the remote addresses.
 */
#include "ApModePage.h"

#include <string>

#include "ApModeRules.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "EditorFormBase.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "PageControls.h"
#include "StdCtrls.h"

using namespace pages;

// ---- Remote AP lists ----

void AddRemoteAp(TMaskEdit* edit, TListBox* list, const std::string& refusal) {
    const std::string mac = edit->RawText();
    if (mac == "00:00:00:00:00:00") return;
    if (list->Items()->IndexOf(mac) >= 0) return;
    // The refusal is looked at last, so a zero or already listed address ends silently even when
    // the caller has a reason to refuse.
    if (!refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    list->Items()->Add(mac);
    list->SetItemIndex(list->Items()->Count() - 1);
}

void DeleteRemoteAp(TMaskEdit* edit, TListBox* list) {
    const int i = list->Items()->IndexOf(edit->RawText());
    if (i < 0) return;
    list->Items()->Delete(i);
    edit->SetText("");
}

void SelectRemoteAp(TMaskEdit* edit, TListBox* list) { list->SetItemIndex(list->Items()->IndexOf(edit->RawText())); }

void TakeRemoteAp(TMaskEdit* edit, TListBox* list) {
    if (list->ItemIndex() >= 0) edit->SetText(list->Items()->Strings(list->ItemIndex()));
}

// Deletes from the end so that the entry at index 0 survives; an empty list or a single entry is
// left alone.
void KeepFirstRemoteAp(TListBox* list) {
    while (list->Items()->Count() > 1) list->Items()->Delete(list->Items()->Count() - 1);
}

void ApplyApMode11a(const std::string& mode, TLabel* label, TPanel* remotePanel, TListBox* remoteList,
                    TMaskEdit* rootMac) {
    if (mode == "bridge" || mode == "mbridge") {
        label->SetCaption("Remote AP Mac Address");
        ShowControls({label, remotePanel}, true);
        remoteList->SetEnabled(true);
        rootMac->SetVisible(false);
        rootMac->SetEnabled(false);
        // Only "bridge" trims the list; "mbridge" keeps all its entries.
        if (mode == "bridge") KeepFirstRemoteAp(remoteList);
    } else if (mode == "repeater" || mode == "apclient") {
        label->SetCaption("Root AP SSID");
        label->SetVisible(true);
        remotePanel->SetVisible(false);
        remoteList->SetEnabled(false);
        rootMac->SetVisible(true);
        rootMac->SetEnabled(true);
    } else {
        ShowControls({label, remotePanel, rootMac}, false);
        // Hiding the panel does not clear the list's own enabled flag, so it is cleared
        // separately.
        EnableControls({remoteList, rootMac}, false);
    }
}

void ShowRemoteOrRootAp11g(TEditorFormBase& f, const std::string& mode, RootApField repeater, RootApField client,
                           bool siteSurvey) {
    TLabel* label = f.Label11gAPModeMacAddress;
    // Shows one kind of root AP field and hides the other. The address case returns early and
    // leaves the SSID edit's enabled flag alone; the SSID case likewise hides the address edit
    // without disabling it.
    const auto showRoot = [&](RootApField field) {
        label->SetVisible(true);
        if (field == RootApField::Mac) {
            f.Ed11gRootSSID->SetVisible(false);
            label->SetCaption("Root AP MAC Address");
            label->SetWidth(MacLabelWidth);
            f.Ed11gRootMac->SetVisible(true);
            f.Ed11gRootMac->SetEnabled(true);
            return;
        }
        label->SetCaption("Root AP SSID");
        label->SetWidth(SsidLabelWidth);
        f.Ed11gRootSSID->SetLeft(RootSsidLeft);
        f.Ed11gRootMac->SetVisible(false);
        f.Ed11gRootSSID->SetVisible(true);
        // Plain Ssid keeps the edit's present enabled state; ShutSsid disables it and OpenSsid
        // enables it.
        if (field != RootApField::Ssid) f.Ed11gRootSSID->SetEnabled(field == RootApField::OpenSsid);
    };
    const ApModeClass modeClass = ApModeClassOf(mode);
    if (modeClass == ApModeClass::Bridge) {
        label->SetVisible(true);
        label->SetCaption("Remote AP MAC Address");
        label->SetWidth(MacLabelWidth);
        f.RemoteAPMacPanel11g->SetVisible(true);
        f.LB11gRemoteAPMac->SetEnabled(true);
        f.Ed11gRootMac->SetVisible(false);
        f.Ed11gRootMac->SetEnabled(false);
        pages::ShowControls({f.Ed11gRootSSID, f.GBox11gSiteSurvey}, false);
        if (mode == "PtP Bridge") KeepFirstRemoteAp(f.LB11gRemoteAPMac);
    } else if (modeClass == ApModeClass::Repeater) {
        showRoot(repeater);
        f.RemoteAPMacPanel11g->SetVisible(false);
        f.LB11gRemoteAPMac->SetEnabled(false);
        f.GBox11gSiteSurvey->SetVisible(siteSurvey);
    } else {
        pages::ShowControls({label, f.RemoteAPMacPanel11g, f.Ed11gRootMac, f.Ed11gRootSSID, f.GBox11gSiteSurvey},
                            false);
        pages::EnableControls({f.LB11gRemoteAPMac, f.Ed11gRootMac}, false);
    }
    // A client has already gone through the last branch above, which hid every field and disabled
    // the list and the address edit. This block must follow it to show the root AP field again.
    if (modeClass == ApModeClass::Client) {
        showRoot(client);
        f.GBox11gSiteSurvey->SetVisible(siteSurvey);
    }
}

void SwitchGuestSsidsOff(TEditorFormBase& f) {
    // All three boxes are cleared before the second loop starts, so its handler calls find every
    // guest SSID already off. One handler serves all three, told apart by the box passed as
    // sender.
    for (TCheckBox* box : {f.Chk11gSSIDStatus1, f.Chk11gSSIDStatus2, f.Chk11gSSIDStatus3}) box->SetChecked(false);
    for (TCheckBox* box : {f.Chk11gSSIDStatus2, f.Chk11gSSIDStatus1, f.Chk11gSSIDStatus3})
        f.Chk11gSSIDStatus1Click(box);
}

void OfferSuperG(TEditorFormBase& f, const std::string& mode) {
    // Read before SetItems can replace the items and lose the selection; the text is then looked
    // up again in whatever list results.
    const std::string superG = f.CBox11gSuperG->Text();
    if (!f.State.DeviceCapabilities[Capability::AprTurboSupported]) {
        if (const auto items = SuperGItemsWithoutAprTurbo(mode)) pages::SetItems(f.CBox11gSuperG, *items);
    }
    pages::SelectText(f.CBox11gSuperG, superG);
    if (f.CBox11gSuperG->ItemIndex() < 0) pages::SelectText(f.CBox11gSuperG, "Disable");
}

void ApplySuperGChoice(TEditorFormBase& f, TComboBox* rate, const std::string& mode, const std::string& superG) {
    const bool superOn = superG != "Disable";
    if (superOn) {
        // "Super G without Turbo" and "Enable" leave the channel alone. Any other choice except
        // "Disable", such as "Super G with Dynamic Turbo", selects channel 6.
        if (superG != "Super G without Turbo" && superG != "Enable") pages::SelectText(f.CBox11bChannel, "6");
        SwitchGuestSsidsOff(f);
    }
    ApplyDataRateRule(rate, mode, superG);
    // One ticked box is enough to show the message, and both are then cleared. Until a
    // configuration is loaded, this step leaves the boxes as they are and shows nothing.
    if (f.State.ConfigLoaded && superOn && (f.ChkVLANState->Checked() || f.ChkMultiSSIDver->Checked())) {
        ShowMessage("If you enable Super Mode,IEEE802.11g MSSID will be disabled!");
        f.ChkVLANState->SetChecked(false);
        f.ChkMultiSSIDver->SetChecked(false);
    }
    ApplyRateControlRule(f.CBox11gRateControl, mode, superG);
    // Called after the rule has settled the combo's item and enabled state, so the handler works
    // from the final value.
    f.CBox11gRateControlChange(f.CBox11gRateControl);

    const ApModeClass modeClass = ApModeClassOf(mode);
    // In these two modes the scan combo is left untouched, whatever the Super G choice. For
    // "Access Point", dynamic turbo selects "Enable" and locks the combo; going back to "Disable"
    // unlocks it without changing the selected text here.
    const bool roaming = modeClass == ApModeClass::Repeater || modeClass == ApModeClass::Client;
    if (superG == "Super G with Dynamic Turbo") {
        if (!roaming) {
            pages::SelectText(f.CBoxAutoChannelScan, "Enable");
            f.CBoxAutoChannelScan->SetEnabled(false);
        }
    } else if (mode == "Access Point") {
        f.CBoxAutoChannelScan->SetEnabled(true);
    } else if (!roaming) {
        pages::SelectText(f.CBoxAutoChannelScan, "Disable");
    }
}
