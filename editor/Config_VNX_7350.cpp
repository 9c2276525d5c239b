// The form of the editor for firmware 2.50 and later: its creation (interface texts, the key
// table with its check-box groups, constraints and panels, the multi-SSID profiles' rows, the
// start state).
#include "Config_VNX_7350.h"

#include <vector>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "KeyTable.h"
#include "KsChkGroups.h"
#include "KsEditConstraintExt.h"
#include "StdCtrls.h"

TConfig_VNX_7350* Config_VNX_7350 = nullptr;

namespace {
// This generation's differences in the code both editors share: a copy's mode is cleared before
// its write (the writer treats several copy targets as several devices, their name left out); a
// static DHCP entry needs a gateway and its Edit asks no echo of a changed address; a multi-SSID
// key edit is read as shown; rogue-AP detection loads the device's list without a pause; the
// writer moves an "Open System/Shared Key" line after the next and counts the 802.11a rogue-AP
// band alone; a short dynamic-pool entry is kept whole; profiles beside WDS keep Super G in the
// bridge modes, and a profile whose key slot WPA takes ends in one blank.
// A plain file holds the lines this generation always writes.
constexpr TEditorDifferences Generation250{
    .Newer = true,
    .WriterSeesCopyMode = false,
    .StaticEntryNeedsGateway = true,
    .StaticEditPingsNewAddress = false,
    .MssidKeys = MssidKeyRead::Shown,
    .RogueDetectPause = 0,
    .AuthLineBeforeNext = true,
    .Band11aOnlyWithOthers = false,
    .DynamicPoolKeepsRestOfShort = false,
    .BridgeModesKeepSuperG = true,
    .MssidTail = MssidVlanTail::OneBlank,
};
}  // namespace

TConfig_VNX_7350::TConfig_VNX_7350(TComponent* AOwner) : TEditorFormBase(AOwner, State, Generation250) {
    LoadResource(this);
}

TConfig_VNX_7350::~TConfig_VNX_7350() {
    if (Config_VNX_7350 == this) Config_VNX_7350 = nullptr;
}

void TConfig_VNX_7350::FormCreate(TObject*) {
    StartCreation();

    // The configuration keys, in the order of the key table's lines (which the writer follows):
    // the keys both generations have, then this generation's own.
    std::vector<KeyBinding> keys = CommonKeys(*this, {"80211g_bg_mode=", CBox11gRate, 32});
    using B = KeyBinder;
    keys.insert(keys.end(), {
                                {"IGMPSNP=", CB_IGMP, B::Combo, 0},
                                {"manage_wlan_status=", CBAdminWlan, B::Combo, 0},
                                {"managent_vlan_id=", EdVID, B::Edit, 32},
                                {"ping_control_status=", CBPingControl, B::Combo, 0},
                                {"80211g_radius_2ndserver=", Panel11gSndRadiusServer, B::UncheckedIP, 0},
                                {"80211g_radius_2ndport=", Ed11gSndRadiusPort, B::Edit, 5},
                                {"80211g_radius_2ndsecret=", Ed11gSndRadiusSecret, B::Edit, 64},
                                {"80211g_account_server=", Panel11gAccountServer, B::UncheckedIP, 0},
                                {"80211g_account_port=", Ed11gAccountingPort, B::Edit, 5},
                                {"80211g_account_2ndserver=", Panel11gSndAccountingServer, B::UncheckedIP, 0},
                                {"80211g_account_2ndport=", Ed11gSndAccountingPort, B::Edit, 5},
                            });
    BindKeys(*this, keys);

    // The constraints, panels and check-box groups; the secondary RADIUS server, the accounting
    // servers, the limited address range and the administrators' VLAN are this generation's own.
    // The accounting server and the range's ends read 0.0.0.0 while they hold no address.
    for (TPanel* panel : {Panel11gMAccountServer, PanelFromIp, PanelToIp}) {
        Constraints->MakeIPPanel(panel, nullptr, true);
        Constraints->AllowNoAddress(panel);
    }
    AddCommonGroups(*this);
    CheckGroups->AddGroup(
        Chk11gWPA, {Ed11gPassPhrase, CBox11gCipherType, Ed11gGrpKeyUpdInteval, Panel11gDNSIP, Ed11gDNS,
                    Ed11gRadiusServer, Ed11gRadiusPort, Ed11gRadiusSecret, chk11gSndRadiusMode, Panel11gSndRadiusServer,
                    Ed11gSndRadiusPort, Ed11gSndRadiusSecret, Chk11gAccountingMode, Panel11gAccountServer,
                    Ed11gAccountingPort, Chk11gSndAccountingMode, Panel11gSndAccountingServer, Ed11gSndAccountingPort});
    AddCommonLanGroups(*this);
    KsChkGroupsList* g = CheckGroups;
    g->AddGroup(ChkAdminWlan, {CBAdminWlan});
    g->AddGroup(ChkAdminVID, {CbxAdminVID, EdVID});
    g->AddGroup(ChkLimitIp, {PanelFromIp, PanelToIp, BtnLimitIpAdd});
    g->AddGroup(chk11gSndRadiusMode, {Panel11gSndRadiusServer, Ed11gSndRadiusSecret, Ed11gSndRadiusPort});
    g->AddGroup(Chk11gAccountingMode, {Panel11gAccountServer, Ed11gAccountingPort, Chk11gSndAccountingMode,
                                       Panel11gSndAccountingServer, Ed11gSndAccountingPort});
    g->AddGroup(Chk11gSndAccountingMode, {Panel11gSndAccountingServer, Ed11gSndAccountingPort});
    g->AddGroup(ChkMRadiusControl,
                {Lab11gMRadiusServer, Ed11gMRadiusServer, Lab11gMRadiusPort, Ed11gMRadiusPort, Label111,
                 Lab11gMRadiusSecret, Ed11gMRadiusSecret, Lab11gMAccountMode, CB11gMAccountMode, Lab11gMAccountServer,
                 Panel11gMAccountServer, Lab11gMAccountPort, Ed11gMAccountPort});

    // The accounting, WMM and broadcast settings of the seven multi-SSID profiles: one row each,
    // accounting off, WMM and broadcast on.
    for (int n = 1; n <= 7; ++n) {
        TListItem* row = LVAddMultiSSID11g->Items()->Add();
        row->SetCaption("MSSID" + std::to_string(n));
        row->SubItems()->Add("disable 0.0.0.0 0");
        row->SubItems()->Add("enable");
        row->SubItems()->Add("enable");
    }

    FinishCreation();
}
