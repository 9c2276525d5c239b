// The authentication settings of the Security page: the 802.11g and 802.11a authentication types
// with their WPA pages, cipher types, pass phrases and RADIUS servers, the captioned companion
// boxes of the 802.11g groups, the checks of the WPA and RADIUS fields, and the key slots that
// WPA takes from the multi-SSID profiles.
#include "ApModeRules.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "GuestSsidPage.h"
#include "KsChkGroups.h"
#include "KsEditConstraintExt.h"
#include "MainFormBase.h"
#include "MssidProfile.h"
#include "MssidRows.h"
#include "PageControls.h"
#include "SecurityPage.h"
#include "SecurityRules.h"
#include "SysUtils.h"

using namespace pages;

namespace {

using Page = SecurityPage;

// Both key index combos offer the slots that remain and keep their choice where they can.
void OfferKeySlots(TConfig_VNX_7350& f, bool wpaTakesSlots) {
    for (TComboBox* combo : {f.CBoxKeyIndex, f.CBox11gKeyIdx}) SetMssidKeyIndexChoices(combo, wpaTakesSlots);
}

TListItem* FirstSelectedDevice() {
    if (!MainForm || !MainForm->DeviceListView) return nullptr;
    return MainForm->DeviceListView->Selected();
}

}  // namespace

void TConfig_VNX_7350::CBox11gAuthTypeChange(TObject*) {
    TListItem* device = FirstSelectedDevice();
    if (!Chk11gAuthType->Checked()) return;
    CBoxMIndexChange(CBoxMIndex);
    const std::string apMode = CBox11gAPMode->Text();
    auto auth = [this] { return CBox11gAuthType->Text(); };
    const Page page(*this);

    // The WPA page, with its captioned companion box.
    const bool wpa = IsWpaAuthType(auth());
    TabShtWPA11g->SetTabVisible(wpa);
    Chk11gWPA->SetChecked(wpa);
    Chk11gWPAtoUser->SetChecked(wpa);
    if (wpa && CBox11gCipherType->Text().empty()) CBox11gCipherType->SetItemIndex(0);
    Chk11gWPAtoUserClick(Chk11gWPAtoUser);

    page.EnableWepKeys11g(!IsWpaAuthType(auth()));

    const bool newRules = NewCipherRules(State.RowFirmware.FirmwareVersion, State.RowFirmware.FirmwareVersionText,
                                         State.DeviceCapabilities[Capability::WdsForUs]);
    const std::string mode = CBox11gAPMode->Text();
    if (!page.ShowWpaServer11g(auth(), mode, newRules, PskCipherItems(mode)) && device) {
        // The AP modes that the device's model offers come back.
        const std::string model = GetDeviceField(device, "Model Name");
        if (model == "VNX-7350AP") {
            SetItems(CBox11gAPMode,
                     ApModeItems11g(State.DeviceCapabilities[Capability::ApModeStringChangeSupported],
                                    State.RowFirmware.FirmwareVersion, State.RowFirmware.FirmwareVersionText));
        } else if (model == "VNX-7450AP") {
            SetItems(CBox11gAPMode, {"Access Point", "PtP Bridge", "PtMP Bridge", "AP Repeater"});
        } else {
            SetItems(CBox11gAPMode, {"Access Point", "PtP Bridge", "PtMP Bridge"});
        }
        SelectText(CBox11gAPMode, apMode);
    }

    page.ShowWepStatus11g(auth());
    // This form's pass phrase has a second label.
    page.ShowPassPhrase11g(auth(), State.PassPhrase11g, {Label11gPassPhrase, Label32});

    // A person's change on the guest SSIDs' page: WPA takes their security away, and that is all.
    // A read derives every page from the values read, whatever page was shown (ConfigLoaded is
    // false while it runs).
    if (IsWpaAuthType(auth()) && State.ConfigLoaded && PageConfig->ActivePage() == TabShtMultiSSID) {
        GuestSsidPage(*this).DropGuestSecurity();
        return;
    }

    // Both key index combos offer the slots WPA leaves.
    OfferKeySlots(*this, WpaTakesKeySlots(LVMultiSSID->Items(), auth()));
    CBox11gKeyIdxChange(CBox11gKeyIdx);
    CBox11gWepStatusChange(CBox11gWepStatus);

    if (!ChkMultiSSIDver->Checked() && !ChkVLANState->Checked()) return;
    // Profiles that need a RADIUS server lose their security when the primary SSID has none.
    if (OneOf(auth(), {"Open", "Shared", "Open System/Shared Key"}) || IsPskAuthType(auth()))
        DropEapRows(LVMultiSSID->Items());
    CBoxMIndexChange(CBoxMIndex);
    OfferKeySlots(*this, WpaTakesKeySlots(LVMultiSSID->Items(), auth()));
    CBox11gKeyIdxChange(CBox11gKeyIdx);
    page.ShowPrimaryRow(auth());
}

// ---- The captioned companion boxes ----

void TConfig_VNX_7350::Chk11gAuthTypeToUserClick(TObject*) {
    Chk11gAuthType->SetChecked(Chk11gAuthTypeToUser->Checked());
    CheckGroups->GroupBoxClick(Chk11gAuthType);
    if (Chk11gAuthTypeToUser->Checked()) CBox11gAuthTypeChange(CBox11gAuthType);
}

void TConfig_VNX_7350::Chk11gWPAtoUserClick(TObject*) {
    if (Chk11gWPAtoUser->Checked()) {
        Chk11gWPA->SetChecked(true);
        for (TCheckBox* box : {Chk11gWPA, chk11gSndRadiusMode, Chk11gAccountingMode}) CheckGroups->GroupBoxClick(box);
        if (Chk11gAccountingMode->Checked()) CheckGroups->GroupBoxClick(Chk11gSndAccountingMode);
    } else {
        Chk11gWPA->SetChecked(false);
        CheckGroups->GroupBoxClick(Chk11gWPA);
    }
    Chk11gAccountingModeToUser->SetChecked(Chk11gAccountingMode->Checked());
    Chk11gAccountingModeToUser->SetEnabled(Chk11gAccountingMode->Enabled());
}

void TConfig_VNX_7350::Chk11gAccountingModeToUserClick(TObject*) {
    if (Chk11gAccountingModeToUser->Checked()) {
        Chk11gAccountingMode->SetChecked(true);
        CheckGroups->GroupBoxClick(Chk11gAccountingMode);
        CheckGroups->GroupBoxClick(Chk11gSndAccountingMode);
    } else {
        Chk11gAccountingMode->SetChecked(false);
        CheckGroups->GroupBoxClick(Chk11gAccountingMode);
    }
}

// ---- Field checks ----

void TConfig_VNX_7350::EdPassPhraseExit(TObject* Sender) { Page(*this).PassPhraseExit(Sender, State.PassPhrase11g); }

namespace {

// An 802.11g port from 1 to 65535; while the RADIUS port can be edited, another value (an empty
// field among them) is reported and keeps the focus. A text that is no number raises the
// conversion error. True when in range.
bool CheckPort(TConfig_VNX_7350& f, TEdit* edit, const std::string& name) {
    const std::string text = Trim(edit->Text());
    const std::string problem = PortProblem(name, text.empty() ? 0 : StrToInt(text));
    if (problem.empty()) return true;
    if (f.Ed11gRadiusPort->Enabled()) {
        ShowMessage(problem);
        edit->SetFocus();
    }
    return false;
}

}  // namespace

void TConfig_VNX_7350::Ed11gRadiusPortExit(TObject*) { CheckPort(*this, Ed11gRadiusPort, "RADIUS Port"); }

void TConfig_VNX_7350::Ed11gSndRadiusPortExit(TObject*) {
    CheckPort(*this, Ed11gSndRadiusPort, "Secondary RADIUS Port");
}

void TConfig_VNX_7350::Ed11gSndAccountingPortExit(TObject*) {
    CheckPort(*this, Ed11gSndAccountingPort, "Secondary Accounting Port");
}

void TConfig_VNX_7350::Ed11gAccountingPortExit(TObject*) {
    // The port's key line takes what the field holds (Apply checks it again before a write).
    ExitControl(Ed11gAccountingPort);
    const bool inRange = CheckPort(*this, Ed11gAccountingPort, "Accounting Port");
    if (inRange || !Ed11gRadiusPort->Enabled()) Ed11gMAccountPort->SetText(Ed11gAccountingPort->Text());
}

void TConfig_VNX_7350::Ed11gSndRadiusSecretExit(TObject*) {
    Page::CheckSecret(Ed11gSndRadiusSecret, "Secondary Radius Secret");
}

void TConfig_VNX_7350::Panel11gAccountServerExit(TObject*) {
    ExitControl(Panel11gAccountServer);
    KsEditConstraintExt::SetPanelText(Panel11gMAccountServer, Panel11gAccountServer->Caption());
}
