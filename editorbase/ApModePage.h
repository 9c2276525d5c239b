// The remote AP lists and the 802.11a mode of the AP Mode page, and what the 802.11g mode and
// Super G decide on the other pages, on the controls both editors have. Internal to the editors.
#pragma once

#include <string>

#include "ApModeRules.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "PageControls.h"

class TEditorFormBase;

// Add: the edit's address is appended and selected, unless it is the zero address, already listed
// (in any letter case) or refused (refusal, when not empty, is shown and nothing is added).
void AddRemoteAp(TMaskEdit* edit, TListBox* list, const std::string& refusal);
// Del: the entry equal to the edit's address goes and the edit is emptied; none equal, nothing.
void DeleteRemoteAp(TMaskEdit* edit, TListBox* list);
// The entry equal to the edit's address becomes selected, or none.
void SelectRemoteAp(TMaskEdit* edit, TListBox* list);
// The selected entry, if any, into the edit.
void TakeRemoteAp(TMaskEdit* edit, TListBox* list);
// A point-to-point bridge keeps only its first remote AP.
void KeepFirstRemoteAp(TListBox* list);

// The 802.11a mode: the bridge modes show the remote AP list, the repeater and client modes the
// root AP field, other modes neither.
void ApplyApMode11a(const std::string& mode, TLabel* label, TPanel* remotePanel, TListBox* remoteList,
                    TMaskEdit* rootMac);

// ---- What the 802.11g mode and Super G decide, on either editor's form ----

// Wide enough for "Remote AP MAC Address" and "Root AP MAC Address" in the interface font; the MAC
// edit sits below the label. The root SSID field sits beside its narrower label.
constexpr int MacLabelWidth = 140;
constexpr int SsidLabelWidth = 86;
constexpr int RootSsidLeft = 100;

// How a repeater or client mode shows its root AP: by MAC address (the field shown and open), or by
// SSID (the field shown beside the narrower label; left as it is, shut or opened).
enum class RootApField { Mac, Ssid, ShutSsid, OpenSsid };

// The 802.11g mode's remote AP list or root AP field: a bridge shows the list (a point-to-point
// bridge keeps its first entry); a repeater or client shows its root AP field as the editor says
// (the firmware generations differ here), with the site survey where the device has one; other
// modes hide the list and every root AP field.
void ShowRemoteOrRootAp11g(TEditorFormBase& f, const std::string& mode, RootApField repeater, RootApField client,
                           bool siteSurvey);

// The guest SSIDs exist only in "Access Point" and without Super G: all three are switched off.
void SwitchGuestSsidsOff(TEditorFormBase& f);

// The Super G choices of the mode (a device without "APR turbo" offers fewer), keeping the choice
// where the mode still offers it, else "Disable".
void OfferSuperG(TEditorFormBase& f, const std::string& mode);

// The 802.11g data rate (`rate`: the editors name its combo differently) is fixed at "Auto" for a
// client or under Super G (superG: the Super G choice).
inline void ApplyDataRateRule(TComboBox* rate, const std::string& mode, const std::string& superG) {
    if (ApModeClassOf(mode) == ApModeClass::Client || superG != "Disable") {
        pages::SelectText(rate, "Auto");
        rate->SetEnabled(false);
    } else {
        rate->SetEnabled(true);
    }
}

// Per-rate control is open only to an access point without Super G; otherwise it is reset to its
// first item and shut.
inline void ApplyRateControlRule(TComboBox* rateControl, const std::string& mode, const std::string& superG) {
    if (mode == "Access Point" && superG == "Disable") {
        rateControl->SetEnabled(true);
    } else {
        rateControl->SetItemIndex(0);
        rateControl->SetEnabled(false);
    }
}

// What a Super G choice (superG, not empty) decides in the 802.11g mode: the turbo modes take
// channel 6; any Super G switches the guest SSIDs off, and after a load the multi-SSID profiles
// (with a message); the data rate (`rate`) and the per-rate control follow; dynamic turbo scans
// for its channel (unless the device roams to a root AP), other choices leave the scan to an
// access point and shut it elsewhere.
void ApplySuperGChoice(TEditorFormBase& f, TComboBox* rate, const std::string& mode, const std::string& superG);
