// The AP Mode page: the operating mode of each radio with its remote AP list or root AP field, and
// what the 802.11g mode decides on the other pages (XR, authentication types, channel scan, the
// guest SSIDs, SSID broadcast and the SSID field, the multi-SSID switches, load balance, Super G,
// the data rate and its control). The rules shared with the newer editor come from its units
// (mode classes and their lists, remote AP limits, the list operations, the 802.11a mode, the
// remote AP list or root AP field, the Super G choices, the data rate rules: ApModePage.h); what
// this firmware does otherwise (its repeater's root AP by MAC address) is written here.
#include "ApModePage.h"
#include "ApModeRules.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "FirmwareVersion.h"
#include "Mask.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "V240State.h"
#include "VNX_7350V240.h"
#include "WirelessPage.h"

using namespace pages;

// ---- 802.11g mode (the 802.11a mode and the remote AP lists: TEditorFormBase) ----

void TVNX_7350V240::CBox11gAPModeChange(TObject*) {
    const std::string mode = CBox11gAPMode->Text();
    const ApModeClass modeClass = ApModeClassOf(mode);
    const bool accessPoint = mode == "Access Point";
    const bool roaming = modeClass == ApModeClass::Repeater || modeClass == ApModeClass::Client;
    const bool newFirmware =
        FirmwareAtLeast(State.RowFirmware.FirmwareVersion, "2.20") || State.DeviceCapabilities[Capability::WdsForUs];

    if (!accessPoint && !XrGuard) CBox11gXR->SetItemIndex(1);
    const std::string authType = CBox11gAuthType->Text();

    // The remote AP list or the root AP field: this firmware's repeater finds its root AP by MAC
    // address, a client by SSID from firmware 2 on.
    const RootApField client = State.RowFirmware.FirmwareMajor >= 2 || State.DeviceCapabilities[Capability::WdsForUs]
                                   ? RootApField::Ssid
                                   : RootApField::Mac;
    ShowRemoteOrRootAp11g(*this, mode, RootApField::Mac, client,
                          State.DeviceCapabilities[Capability::SiteSurveySupported]);
    SetItems(CBox11gAuthType, AuthTypeItems11g(modeClass, newFirmware,
                                               State.DeviceCapabilities[Capability::RepeaterWpaAuthSupported], true));
    SelectText(CBox11gAuthType, authType);
    if (CBox11gAuthType->Text().empty()) CBox11gAuthType->SetItemIndex(0);

    // Channel scan and the guest SSIDs of the first Multi-SSID page: access points only.
    if (!accessPoint) {
        CBoxAutoChannelScan->SetEnabled(false);
        SwitchGuestSsidsOff(*this);
    } else if (CBox11gAPMode->Enabled()) {
        CBoxAutoChannelScan->SetEnabled(true);
    }
    CBox11gAuthTypeChange(CBox11gAuthType);
    ApplySsidBroadcastRule(CBox11gAPMode, CBox11gSSIDSuppress,
                           State.DeviceCapabilities[Capability::SsidBroadcastDisableSupported]);

    if (State.ConfigLoaded) {
        const bool conflicting =
            State.DeviceCapabilities[Capability::MssidWdsSupported] ? roaming || mode == "WDS" : !accessPoint;
        if (conflicting && (ChkVLANState->Checked() || ChkMultiSSIDver->Checked())) {
            ShowMessage("If you enable AP Mode,IEEE802.11g MSSID will be disabled!");
            ChkMultiSSIDver->SetChecked(false);
            ChkVLANState->SetChecked(false);
        }
    }
    // A repeater or client takes its root AP's SSID.
    ShowControls({Ed11bSSid, Label11bssid}, !roaming);
    ApplyChannelRule(CBox11gAPMode, CBoxAutoChannelScan, CBox11bChannel);

    // Load balance, link integrity and the user limit serve access points only.
    if (!accessPoint) {
        for (TCheckBox* box : {ChkLoadBalance, ChkLinkIntegrity, ChkUserLimit}) {
            box->SetChecked(false);
            box->SetEnabled(false);
        }
        SelectText(CBoxLoadBalance, "Disable");
        SelectText(CBoxLinkIntegrity, "Disable");
        CBoxLoadBalanceChange(CBoxLoadBalance);
    } else {
        EnableControls({ChkLoadBalance, ChkLinkIntegrity, ChkUserLimit}, true);
    }

    OfferSuperG(*this, mode);
    // This firmware's single data rate is CBox11bRate.
    ApplyDataRateRule(CBox11bRate, mode, CBox11gSuperG->Text());
    ApplyRateControlRule(CBox11gRateControl, mode, CBox11gSuperG->Text());
    CBox11gRateControlChange(CBox11gRateControl);
}
