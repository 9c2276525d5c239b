// The AP Mode page: the operating mode of each radio with its remote AP list or root AP fields,
// and what the 802.11g mode and the Super G choice decide on the other pages (authentication
// types, SSID broadcast, channel and scan, load balance, guest SSIDs, data rate, XR, the
// multi-SSID switches).
#include "ApModePage.h"
#include "ApModeRules.h"
#include "ConfigState.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "FirmwareVersion.h"
#include "KsEditConstraintExt.h"
#include "MainFormBase.h"
#include "PageControls.h"
#include "PageWireless.h"
#include "SecurityRules.h"

using namespace pages;

namespace {

bool MultiSsidOn(const TConfig_VNX_7350& f) { return f.ChkVLANState->Checked() || f.ChkMultiSSIDver->Checked(); }

bool RepeaterOrClient(const std::string& mode) {
    const ApModeClass c = ApModeClassOf(mode);
    return c == ApModeClass::Repeater || c == ApModeClass::Client;
}

}  // namespace

// ---- 802.11g mode (the 802.11a mode and the remote AP lists: TEditorFormBase) ----

void TConfig_VNX_7350::CBox11gAPModeChange(TObject*) {
    const std::string mode = CBox11gAPMode->Text();
    const ApModeClass modeClass = ApModeClassOf(mode);
    const bool accessPoint = modeClass == ApModeClass::AccessPoint;
    const bool wdsForUs = State.DeviceCapabilities[Capability::WdsForUs];
    const bool newFirmware = FirmwareAtLeast(State.RowFirmware.FirmwareVersion, "2.20") || wdsForUs;
    const bool siteSurvey = State.DeviceCapabilities[Capability::SiteSurveySupported];

    if (!accessPoint && !XrGuard) CBox11gXR->SetItemIndex(1);
    const std::string authType = CBox11gAuthType->Text();

    // The remote list or the root AP fields (a repeater's root AP by SSID, filled from the
    // configuration or the site survey; a client's by MAC address on firmware before 2), and the
    // authentication types of the mode.
    const RootApField client =
        State.RowFirmware.FirmwareMajor < 2 && !wdsForUs ? RootApField::Mac : RootApField::OpenSsid;
    ShowRemoteOrRootAp11g(*this, mode, RootApField::ShutSsid, client, siteSurvey);
    SetItems(CBox11gAuthType,
             AuthTypeItems11g(modeClass, newFirmware, State.DeviceCapabilities[Capability::RepeaterWpaAuthSupported]));
    SelectText(CBox11gAuthType, authType);
    if (CBox11gAuthType->Text().empty()) CBox11gAuthType->SetItemIndex(0);

    if (!accessPoint) {
        CBoxAutoChannelScan->SetEnabled(false);
        SwitchGuestSsidsOff(*this);
    }
    CBox11gAuthTypeChange(CBox11gAuthType);
    ApplySsidBroadcastRule(*this);

    if (State.ConfigLoaded) {
        const bool conflicting = State.DeviceCapabilities[Capability::MssidWdsSupported]
                                     ? RepeaterOrClient(mode) || mode == "WDS"
                                     : !accessPoint;
        if (conflicting && MultiSsidOn(*this)) {
            ShowMessage("If you enable AP Mode,IEEE802.11g MSSID will be disabled!");
            ChkMultiSSIDver->SetChecked(false);
            ChkVLANState->SetChecked(false);
        }
    }
    Ed11bSSid->SetEnabled(!RepeaterOrClient(mode));
    ApplyChannelRule(*this);

    // Load balance and link integrity serve access points only.
    EnableControls({ChkLoadBalance, ChkLinkIntegrity, ChkUserLimit, CBoxLoadBalance, CBoxLinkIntegrity}, accessPoint);
    if (!accessPoint) {
        SelectText(CBoxLoadBalance, "Disable");
        SelectText(CBoxLinkIntegrity, "Disable");
        CBoxLoadBalanceChange(CBoxLoadBalance);
    }

    OfferSuperG(*this, mode);
    ApplyDataRateRule(CBox11gRate, mode, CBox11gSuperG->Text());
    ApplyRateControlRule(CBox11gRateControl, mode, CBox11gSuperG->Text());
    CBox11gOnlyChange(CBox11gOnly);
}

// ---- Super G ----

void TConfig_VNX_7350::CBox11gSuperGChange(TObject*) {
    DebugTrace("CBox11gSuperGChange\n");
    if (State.ChannelOption11g.empty()) GetChannelsFromCountryId();
    RefillChannels11g(*this);

    const std::string superG = CBox11gSuperG->Text();
    const std::string mode = CBox11gAPMode->Text();
    if (superG.empty()) {
        EnableControls({CBox11bChannel, CBox11gRate}, true);
        return;
    }
    ApplySuperGChoice(*this, CBox11gRate, mode, superG);
    // This firmware's dynamic turbo also fixes the channel.
    CBox11bChannel->SetEnabled(superG != "Super G with Dynamic Turbo");
}
