// The authentication settings of the Security page: the 802.11g and 802.11a authentication types
// with their WPA pages, cipher types, pass phrases and RADIUS servers, what they do to the WEP
// keys, the AP modes and the multi-SSID profiles, and the checks of the WPA and RADIUS fields.
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigText.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "GuestSsidPage.h"
#include "KsChkGroups.h"
#include "MainFormBase.h"
#include "MssidProfile.h"
#include "MssidRows.h"
#include "PageControls.h"
#include "SecurityPage.h"
#include "SecurityRules.h"
#include "SysUtils.h"
#include "V240State.h"
#include "VNX_7350V240.h"

using namespace pages;

namespace {

using Page = SecurityPage;

// The cipher types a PSK type offers in an 802.11g AP mode on firmware that chooses them by mode;
// none for a mode that keeps the list. This firmware's "WDS with AP" has no "Auto".
std::optional<std::vector<std::string>> PskCiphers(const std::string& apMode) {
    if (apMode == "WDS with AP") return {{"AES"}};
    return PskCipherItems(apMode);
}

bool NewCipherRulesHold(const TV240State& state) {
    return NewCipherRules(state.RowFirmware.FirmwareVersion, state.RowFirmware.FirmwareVersionText,
                          state.DeviceCapabilities[Capability::WdsForUs]);
}

TListItem* SelectedDevice() {
    if (!MainForm || !MainForm->DeviceListView) return nullptr;
    return MainForm->DeviceListView->Selected();
}

// The 802.11g AP modes that the model of the device row offers (the VNX-7350AP: the list the last
// read gave).
void OfferModelApModes(TComboBox* apModes, TListItem* device, const std::string& apModeList) {
    const std::string model = GetDeviceField(device, "Model Name");
    if (model == "VNX-7350AP") {
        apModes->Items()->SetCommaText(apModeList);
        apModes->SetItemIndex(-1);
    } else if (model == "VNX-7450AP") {
        SetItems(apModes, {"Access Point", "PtP Bridge", "PtMP Bridge", "AP Repeater"});
    } else {
        SetItems(apModes, {"Access Point", "PtP Bridge", "PtMP Bridge"});
    }
}

}  // namespace

void TVNX_7350V240::CBox11gAuthTypeChange(TObject*) {
    if (!Chk11gAuthType->Checked()) return;
    const std::string auth = CBox11gAuthType->Text();
    const std::string apMode = CBox11gAPMode->Text();
    TListItem* device = SelectedDevice();
    const Page page(*this);

    CBoxMIndexChange(CBoxMIndex);

    // The WPA page.
    const bool wpa = IsWpaAuthType(auth);
    TabShtWPA11g->SetTabVisible(wpa);
    Chk11gWPA->SetChecked(wpa);
    if (wpa && CBox11gCipherType->Text().empty()) CBox11gCipherType->SetItemIndex(0);
    CheckGroups->GroupBoxClick(Chk11gWPA);

    page.EnableWepKeys11g(!wpa);

    if (!page.ShowWpaServer11g(auth, apMode, NewCipherRulesHold(State), PskCiphers(apMode)) && device) {
        OfferModelApModes(CBox11gAPMode, device, State.ApModeList);
        SelectText(CBox11gAPMode, apMode);
    }

    page.ShowWepStatus11g(auth);
    page.ShowPassPhrase11g(auth, State.PassPhrase11g, {Label11gPassPhrase});

    // A person's change on the guest SSIDs' page: WPA takes their security away, and that is all.
    // A read derives every page from the values read, whatever page was shown (ConfigLoaded is
    // false while it runs).
    if (wpa && State.ConfigLoaded && PageConfig->ActivePage() == TabShtMultiSSID) {
        GuestSsidPage(*this).DropGuestSecurity();
        return;
    }

    // Only the WEP page's key index offers all slots again here.
    SetMssidKeyIndexChoices(CBox11gKeyIdx, false);
    CBox11gKeyIdxChange(CBox11gKeyIdx);
    CBox11gWepStatusChange(CBox11gWepStatus);

    if (!ChkMultiSSIDver->Checked() && !ChkVLANState->Checked()) return;

    // Profiles that need a RADIUS server lose their security when the primary SSID has none; this
    // editor tells so.
    if (OneOf(auth, {"Open", "Shared", "Open System/Shared Key"}) || IsPskAuthType(auth)) {
        if (DropEapRows(LVMultiSSID->Items())) {
            ShowMessage(
                "To change authentication type of Primary SSID will change WPA-Enterprise of Secondary SSID "
                "to non security.");
        }
    }
    CBoxMIndexChange(CBoxMIndex);
    const bool wpaTakesSlots = WpaTakesKeySlots(LVMultiSSID->Items(), auth);
    SetMssidKeyIndexChoices(CBoxKeyIndex, wpaTakesSlots);
    SetMssidKeyIndexChoices(CBox11gKeyIdx, wpaTakesSlots);
    CBox11gKeyIdxChange(CBox11gKeyIdx);
    page.ShowPrimaryRow(auth);
}

void TVNX_7350V240::Chk11gAuthTypeToUserClick(TObject*) {
    // The group's own box follows; its click refreshes the group when its state changes.
    Chk11gAuthType->SetChecked(Chk11gAuthTypeToUser->Checked());
    if (Chk11gAuthTypeToUser->Checked()) CBox11gAuthTypeChange(CBox11gAuthType);
}

// ---- Field checks ----

// A refused pass phrase is neither remembered nor recorded, whatever its fault.
void TVNX_7350V240::EdPassPhraseExit(TObject* Sender) { Page(*this).PassPhraseExit(Sender, State.PassPhrase11g); }
