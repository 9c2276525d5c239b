// Apply: the only road from the editor to the devices. The pages are checked in one fixed order
// and the first check that fails stops Apply with its message (the editor stays open with what
// the steps before it changed); the WEP keys are brought into the form the writer sends, a few
// key lines are brought up to date, and the editor hides itself and hands the write to the main
// window's apply operation.
#include <string>

#include "ApplySteps.h"
#include "ComCtrls.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "MainFormBase.h"
#include "Mask.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WepKeyCheck.h"
#include "WepKeyEntry.h"

using pages::OneOf;

namespace {

using config_apply::Stop;

class ApplySteps : config_apply::ApplyStepsBase {
public:
    explicit ApplySteps(TConfig_VNX_7350& form) : ApplyStepsBase(form), F(form) {}
    // The form with this editor's own controls (the shared steps reach it as the base form).
    TConfig_VNX_7350& F;

    // True when every step passed: the form is ready to be written.
    bool Run();

private:
    void RootSsidOfClientModes();
    void RadiusServers();
    void RefusedFieldValues();
    void LanAddresses();
    void ApMode();
    void AdminLines();

    void ShowPage(TTabSheet* page) const { F.PageConfig->SetActivePage(page); }
};

bool ApplySteps::Run() {
    try {
        RootSsidOfClientModes();
        DhcpClientAddresses();
        AsciiTexts();
        RadiusServers();
        PassPhrase();
        RefusedFieldValues();
        UserLimit();
        TrapServer();
        ServerAddresses();
        // The General page's edit of the first administrator range is a range.
        if (!F.TakeGeneralAdminRange(true)) return false;
        KeySteps();
        LanAddresses();
        ApMode();
        DhcpServer();
        GuestSsids();
        if (!F.ApplyMultiSsidRules()) return false;
        RogueSecurity();
        SharedValues();
        AdminLines();
        return true;
    } catch (const Stop&) {
        return false;
    }
}

void ApplySteps::RootSsidOfClientModes() {
    if (!OneOf(F.CBox11gAPMode->Text(), {"AP Client", "Wireless Client", "Universal Repeater"})) return;
    const std::string ssid = F.Ed11gRootSSID->Text();
    std::string problem;
    if (ssid.empty()) {
        problem = "Please input SSID.";
    } else if (ssid[0] == ' ') {
        problem = "The first character can't be blank";
    } else {
        return;
    }
    ShowMessage(problem);
    ShowPage(F.TabShtAPMode);
    F.Ed11gRootSSID->SetEnabled(true);
    F.Ed11gRootSSID->SetFocus();
    throw Stop{};
}

void ApplySteps::RadiusServers() {
    if (!IsEapAuthType(F.CBox11gAuthType->Text())) return;
    if (!IsValidIPAddress(F.Ed11gRadiusServer->Caption())) Refuse("The Radius Server's IP is illegal.");
    // A server that is not written (the device keeps its own) is not checked either.
    const auto written = [this](const char* key, const TPanel* panel) { return F.State.Writes(key, panel->Caption()); };
    if (F.chk11gSndRadiusMode->Checked() && written("80211g_radius_2ndserver", F.Panel11gSndRadiusServer) &&
        !IsValidIPAddress(F.Panel11gSndRadiusServer->Caption())) {
        Refuse("The Secondary Radius Server's IP is illegal.");
    }
    if (!F.Chk11gAccountingMode->Checked()) return;
    if (written("80211g_account_server", F.Panel11gAccountServer) &&
        !IsValidIPAddress(F.Panel11gAccountServer->Caption())) {
        Refuse("The Accounting Server's IP is illegal.");
    }
    if (F.Chk11gSndAccountingMode->Checked() && written("80211g_account_2ndserver", F.Panel11gSndAccountingServer) &&
        !IsValidIPAddress(F.Panel11gSndAccountingServer->Caption())) {
        Refuse("The Secondary Accounting Server's IP is illegal.");
    }
}

// What the pages' own checks refused is refused again: a refused value can stay in its field
// (a "0" put there by a failed check, a pass phrase or a port left as typed), and the writer
// sends these fields' texts.
void ApplySteps::RefusedFieldValues() {
    const std::string type = F.CBox11gAuthType->Text();
    auto focus = [](TEdit* edit) {
        edit->SetFocus();
        throw Stop{};
    };
    TEdit* phrase = F.Ed11gPassPhrase;
    if (IsPskAuthType(type) && phrase->Enabled()) {
        const std::string problem = PassPhraseProblem(phrase->Text());
        if (!problem.empty()) {
            ShowMessage(problem);
            focus(phrase);
        }
    }
    if (!IsWpaAuthType(type)) return;
    TEdit* interval = F.Ed11gGrpKeyUpdInteval;
    if (interval->Enabled() && !Trim(interval->Text()).empty() && !F.IntCheck(300, 9999999, interval->Text())) {
        focus(interval);
    }
    if (!IsEapAuthType(type)) return;
    const struct {
        TEdit* Edit;
        const char* Name;
        const char* Key;
        bool Checked;
    } ports[] = {
        {F.Ed11gRadiusPort, "RADIUS Port", "80211g_radius_port", true},
        {F.Ed11gSndRadiusPort, "Secondary RADIUS Port", "80211g_radius_2ndport", F.chk11gSndRadiusMode->Checked()},
        {F.Ed11gAccountingPort, "Accounting Port", "80211g_account_port", F.Chk11gAccountingMode->Checked()},
        {F.Ed11gSndAccountingPort, "Secondary Accounting Port", "80211g_account_2ndport",
         F.Chk11gAccountingMode->Checked() && F.Chk11gSndAccountingMode->Checked()},
    };
    for (const auto& p : ports) {
        // A port that is not written is not checked.
        if (!p.Checked || !p.Edit->Enabled() || !F.State.Writes(p.Key, p.Edit->Text())) continue;
        const std::string problem = PortProblem(p.Name, StrToIntDef(Trim(p.Edit->Text()), 0));
        if (!problem.empty()) {
            ShowMessage(problem);
            focus(p.Edit);
        }
    }
    const struct {
        TEdit* Edit;
        const char* Name;
    } secrets[] = {{F.Ed11gRadiusSecret, "Radius Secret"}, {F.Ed11gSndRadiusSecret, "Secondary Radius Secret"}};
    for (const auto& s : secrets) {
        if (s.Edit->Enabled() && !IsAscii(s.Edit->Text())) {
            ShowMessage("Invalid value in " + std::string(s.Name) + ".");
            focus(s.Edit);
        }
    }
}

void ApplySteps::LanAddresses() {
    const struct {
        TPanel* Panel;
        bool (*Valid)(const std::string&);
        const char* Message;
    } addresses[] = {{F.PanelMask, IsValidNetmask, "SubMask is invalid in General"},
                     {F.PanelGateway, IsValidIPAddress, "Gateway is invalid in General!"},
                     {F.PanelIP, IsValidIPAddress, "IP Address is invalid in General!"}};
    for (const auto& a : addresses) {
        if (a.Panel->Enabled() && !a.Valid(a.Panel->Caption())) {
            ShowMessage(a.Message);
            ShowPage(F.TabShtComm);
            throw Stop{};
        }
    }
}

void ApplySteps::ApMode() {
    const std::string mode = F.CBox11gAPMode->Text();
    const bool bridge = OneOf(mode, {"PtMP Bridge", "PtP Bridge", "WDS with AP", "WDS"});
    if (bridge && F.LB11gRemoteAPMac->Items()->Count() == 0) {
        ShowMessage("802.11g remote AP MAC Address can't be empty");
        ShowPage(F.TabShtAPMode);
        F.Ed11gRemoteAPMac->SetFocus();
        throw Stop{};
    }
    const bool client = OneOf(mode, {"AP Client", "Wireless Client"});
    const bool rootSsidClient =
        F.State.RowFirmware.FirmwareMajor >= 2 || F.State.DeviceCapabilities[Capability::WdsForUs];
    const std::string noMac = "00:00:00:00:00:00";
    const std::string rootMac = F.Ed11gRootMac->Text();
    if (client && !rootSsidClient && rootMac == noMac) {
        Refuse("802.11g Root AP MAC Address can't be 00:00:00:00:00:00 in AP Client Mode");
    }
    if (OneOf(mode, {"AP Repeater", "Universal Repeater"}) && rootMac == noMac) {
        Refuse("802.11g Root AP MAC Address can't be 00:00:00:00:00:00 in AP Repeater ");
    }
    if (!client || !rootSsidClient) return;
    const std::string ssid = F.Ed11gRootSSID->Text();
    if (Trim(ssid).empty()) Refuse("802.11g Root SSID can't be empty in  AP Client Mode");
    if (ssid[0] == ' ') {
        ShowMessage("The first character can't be blank");
        F.Ed11gRootSSID->SetFocus();
        throw Stop{};
    }
}

// The key names are spelled as the devices spell them.
void ApplySteps::AdminLines() {
    Rewrite("IGMPSNP", F.CB_IGMP);
    Rewrite("manage_wlan_status", F.CBAdminWlan);
    Rewrite("managent_vlan_id", F.EdVID->Text());
}

}  // namespace

bool TConfig_VNX_7350::RunApplySteps() { return ApplySteps(*this).Run(); }
