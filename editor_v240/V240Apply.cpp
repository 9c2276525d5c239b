// Apply: the only road from the editor to the devices. The pages are checked in one fixed order
// and the first check that fails stops Apply with its message (the editor stays open with what
// the steps before it changed); the WEP keys are brought into the form the writer sends, a few key
// lines are brought up to date, the multi-SSID settings are reconciled with the primary SSID, and
// the editor hides itself and hands the write to the main window's apply operation.
#include <string>

#include "ApplySteps.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigText.h"
#include "DeviceConfigText.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "IntCheck.h"
#include "KsEditConstraintExt.h"
#include "MainFormBase.h"
#include "Mask.h"
#include "MssidProfile.h"
#include "MssidRows.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "V240Mssid.h"
#include "V240State.h"
#include "VNX_7350V240.h"
#include "WepKeyCheck.h"

using pages::OneOf;
using pages::SetSubItemText;
using pages::SubItemText;

namespace {

using config_apply::Stop;

const char* const NoMac = "00:00:00:00:00:00";

// The controls of the 802.11g key n (1 to 4).
struct KeyControls {
    TComboBox* Type;  // "HEX" or "ASCII"
    TComboBox* Size;  // "64", "128", "152"
    TMaskEdit* Key;   // the key edit bound to "80211g_wep_key<n>"
};

KeyControls Key11g(TVNX_7350V240& f, int n) {
    const KeyControls keys[] = {{f.CBox11gWepKeyAH1, f.CBox11gWepKeyLen1, f.Ed11gWepKey1},
                                {f.CBox11gWepKeyAH2, f.CBox11gWepKeyLen2, f.Ed11gWepKey2},
                                {f.CBox11gWepKeyAH3, f.CBox11gWepKeyLen3, f.Ed11gWepKey3},
                                {f.CBox11gWepKeyAH4, f.CBox11gWepKeyLen4, f.Ed11gWepKey4}};
    return keys[n - 1];
}

// The active 802.11g key's number, 0 when the index list shows none of 1 to 4.
int ActiveKey(const TVNX_7350V240& f) {
    const int n = StrToIntDef(f.CBox11gKeyIdx->Text(), 0);
    return n >= 1 && n <= 4 ? n : 0;
}

std::string Column(const TListItem* row, MssidColumn column) { return SubItemText(row, column); }
void SetColumn(TListItem* row, MssidColumn column, const std::string& text) { SetSubItemText(row, column, text); }

class ApplySteps : config_apply::ApplyStepsBase {
public:
    explicit ApplySteps(TVNX_7350V240& form) : ApplyStepsBase(form), F(form) {}
    // The form with this editor's own controls (the shared steps reach it as the base form).
    TVNX_7350V240& F;

    // True when every step passed: the form is ready to be written.
    bool Run();

private:
    void RootSsidOfClientModes();
    void RadiusServer();
    void RefusedFieldValues();
    void LanAddresses();
    void ApMode();
    void MultiSsidVlan();

    // The Multi-SSID with VLAN page's own step, while its tab is shown.
    void ProfilesOfWdsWithAp();

    // Refuse, with the page shown and, when there is one, the control focused.
    [[noreturn]] void RefuseOn(const std::string& message, TTabSheet* page, TWinControl* focus = nullptr) const {
        ShowMessage(message);
        F.PageConfig->SetActivePage(page);
        if (focus) focus->SetFocus();
        throw Stop{};
    }
};

bool ApplySteps::Run() {
    try {
        RootSsidOfClientModes();
        DhcpClientAddresses();
        AsciiTexts();
        RadiusServer();
        PassPhrase();
        RefusedFieldValues();
        UserLimit();
        TrapServer();
        ServerAddresses({F.PanelAdminIP1, F.PanelAdminIP2});
        KeySteps();
        LanAddresses();
        ApMode();
        DhcpServer();
        GuestSsids();
        MultiSsidVlan();
        RogueSecurity();
        SharedValues();
        return true;
    } catch (const Stop&) {
        return false;
    }
}

bool IsClientMode(const std::string& mode) { return OneOf(mode, {"AP Client", "Wireless Client"}); }

void ApplySteps::RootSsidOfClientModes() {
    if (!IsClientMode(F.CBox11gAPMode->Text())) return;
    const std::string ssid = F.Ed11gRootSSID->Text();
    if (ssid.empty()) Refuse("Please input SSID.");
    if (ssid[0] == ' ') Refuse("The first character can't be blank");
}

void ApplySteps::RadiusServer() {
    if (IsEapAuthType(F.CBox11gAuthType->Text()) && !IsValidIPAddress(F.Ed11gRadiusServer->Caption())) {
        Refuse("The Radius Server's IP is illegal.");
    }
}

// What the Security page's own checks refused is refused again: a refused value can stay in its
// field (a "0" put there by a failed range check, a pass phrase or a secret left as typed), and
// the writer sends these fields' texts. Each check is the page's own.
void ApplySteps::RefusedFieldValues() {
    const std::string type = F.CBox11gAuthType->Text();
    auto refuse = [](const std::string& message, TEdit* edit) {
        if (!message.empty()) ShowMessage(message);
        edit->SetFocus();
        throw Stop{};
    };
    TEdit* phrase = F.Ed11gPassPhrase;
    if (IsPskAuthType(type) && phrase->Enabled()) {
        const std::string problem = PassPhraseProblem(phrase->Text());
        if (!problem.empty()) refuse(problem, phrase);
    }
    if (!IsWpaAuthType(type)) return;
    // IntCheck shows its own message.
    TEdit* interval = F.Ed11gGrpKeyUpdInteval;
    if (interval->Enabled() && !Trim(interval->Text()).empty() && !IntCheck(300, 9999999, interval->Text())) {
        refuse("", interval);
    }
    if (!IsEapAuthType(type)) return;
    TEdit* port = F.Ed11gRadiusPort;
    if (port->Enabled() && !Trim(port->Text()).empty() && !IntCheck(1, 65535, port->Text())) refuse("", port);
    TEdit* secret = F.Ed11gRadiusSecret;
    if (secret->Enabled() && !IsAscii(secret->Text())) refuse("Invalid value in Radius Secret.", secret);
}

void ApplySteps::LanAddresses() {
    const struct {
        TPanel* Panel;
        bool (*Valid)(const std::string&);
        const char* Message;
        bool Focus;
    } addresses[] = {{F.PanelMask, IsValidNetmask, "SubMask is invalid in General", true},
                     {F.PanelGateway, IsValidIPAddress, "Gateway is invalid in General!", false},
                     {F.PanelIP, IsValidIPAddress, "IP Address is invalid in General!", false}};
    for (const auto& a : addresses) {
        if (a.Panel->Enabled() && !a.Valid(a.Panel->Caption())) {
            RefuseOn(a.Message, F.TabShtComm, a.Focus ? a.Panel : nullptr);
        }
    }
}

void ApplySteps::ApMode() {
    const std::string mode = F.CBox11gAPMode->Text();
    if (OneOf(mode, {"PtMP Bridge", "PtP Bridge", "WDS with AP", "WDS"}) && F.LB11gRemoteAPMac->Items()->Count() == 0) {
        RefuseOn("802.11g remote AP MAC Address can't be empty", F.TabShtAPMode, F.Ed11gRemoteAPMac);
    }
    const bool client = IsClientMode(mode);
    // Firmware 2 and the devices for the US join their root AP by its SSID, the others by its MAC.
    const bool joinsBySsid = F.State.RowFirmware.FirmwareMajor >= 2 || F.State.DeviceCapabilities[Capability::WdsForUs];
    const std::string rootMac = F.Ed11gRootMac->Text();
    if (client && !joinsBySsid && rootMac == NoMac) {
        Refuse("802.11g Root AP MAC Address can't be 00:00:00:00:00:00 in AP Client Mode");
    }
    if (OneOf(mode, {"AP Repeater", "Universal Repeater"}) && rootMac == NoMac) {
        Refuse("802.11g Root AP MAC Address can't be 00:00:00:00:00:00 in AP Repeater ");
    }
    if (client && joinsBySsid && Trim(F.Ed11gRootSSID->Text()).empty()) {
        Refuse("802.11g Root SSID can't be empty in  AP Client Mode");
    }
}

// ---- The Multi-SSID with VLAN page ----

void ApplySteps::MultiSsidVlan() {
    if (!F.TabShtMultiSSIDver->TabVisible()) return;
    if (!v240mssid::Page(F).ApplyRules(MssidApplyRulesOf(F), SharedHeld(F.State))) throw Stop{};
    ProfilesOfWdsWithAp();
}

// A device that runs profiles beside WDS: in the "WDS with AP" mode every profile takes the
// primary SSID's security (the rule the Multi-SSID page's save applies too). The profile's new
// security is the primary's own, whatever the page's entry editor happens to show.
void ApplySteps::ProfilesOfWdsWithAp() {
    if (!F.State.DeviceCapabilities[Capability::MssidWdsSupported]) return;
    MssidPrimarySecurity p;
    p.AuthType = F.CBox11gAuthType->Text();
    p.WepStatus = F.CBox11gWepStatus->Text();
    p.Shown = p.AuthType;
    p.KeyIndex = F.CBox11gKeyIdx->Text();
    if (const int n = ActiveKey(F)) {
        const KeyControls k = Key11g(F, n);
        p.KeySize = k.Size->Text();
        p.DeviceKey = MssidKeyToDevice(k.Key->RawText(), k.Type->Text() == "ASCII");
    }
    p.Cipher = F.CBox11gCipherType->Text();
    p.PassPhrase = F.Ed11gPassPhrase->Text();
    TListItems* rows = F.LVMultiSSID->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        TListItem* row = rows->Item(i);
        if (row->Caption() == MssidPrimaryCaption || F.CBox11gAPMode->Text() != "WDS with AP") continue;
        const auto taken = MssidRowWithPrimarySecurity(Column(row, MssidColValue), p, F.State.UseAsciiCodes);
        if (!taken) continue;
        SetColumn(row, MssidColEncryption, taken->Encryption);
        SetColumn(row, MssidColKeyIndex, taken->KeyIndex);
        SetColumn(row, MssidColValue, taken->Value);
    }
}

}  // namespace

bool TVNX_7350V240::RunApplySteps() { return ApplySteps(*this).Run(); }
