// The form of the editor for firmware below 2.50: its creation (interface texts, the key table
// with its check-box groups, constraints and panels, the start state), the view that follows a
// load, the page control, the four display modes, the range check the pages share, the bottom
// buttons Check All, Clear Checks, Refresh and Exit, and the RogueAP page's two list files.
#include "VNX_7350V240.h"

#include <vector>

#include "Application.h"
#include "CmdQueue.h"
#include "ExtCtrls.h"
#include "GuestSsidPage.h"
#include "IntCheck.h"
#include "KsChkGroups.h"
#include "KsEditConstraintExt.h"
#include "KsInterfaceText.h"
#include "MainFormBase.h"
#include "MonitorFetch.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "V240State.h"

TVNX_7350V240* VNX_7350V240 = nullptr;

namespace {

// The binders of the key table, one per kind of bound control.
enum class Bind { Combo, Edit, KeyEdit, IP, UncheckedIP, Mask };

struct Binding {
    const char* Key;  // with its "="
    TControl* Control;
    Bind Binder;
    int MaxLength;  // an edit's; 0: no limit
};

// A check box set unchecked with its group refreshed, whatever its state was.
void Uncheck(KsChkGroupsList& groups, TCheckBox* box) {
    box->SetChecked(false);
    groups.GroupBoxClick(box);
}

// The bottom buttons each mode shows; Exit, Check All and Clear Checks are always shown.
void ShowButtons(TVNX_7350V240& f, bool apply, bool refresh, bool open, bool save) {
    f.BtnWriteConfig->SetVisible(apply);
    f.BtnReadConfig->SetVisible(refresh);
    f.BtnOpenConfig->SetVisible(open);
    f.BtnSaveConfig->SetVisible(save);
}

// The modes for one device: its name and address may be checked again.
void OneDeviceView(TVNX_7350V240& f) {
    f.MultipleDeviceMode = false;
    f.ChkDeviceName->SetEnabled(true);
    f.ChkIP->SetEnabled(true);
    f.LabelIPMask->SetEnabled(true);
}

}  // namespace

TVNX_7350V240::TVNX_7350V240(TComponent* AOwner) : TConfig_Form(AOwner) { LoadResource(this); }

TVNX_7350V240::~TVNX_7350V240() {
    if (VNX_7350V240 == this) VNX_7350V240 = nullptr;
}

void TVNX_7350V240::FormCreate(TObject*) {
    PageConfig->SetActivePage(TabShtComm);
    ConfigListBox = LBoxCfgFile;
    const std::string appDir = MainForm ? MainForm->AppDir : ExtractFilePath(Application->ExeName());
    LoadComponentProperties(this, appDir + "system.ini", "Config_VNX_7350", appDir + "bmp");

    // The configuration keys, in the order of the key table's lines (which the writer follows).
    const std::vector<Binding> keys = {
        {"80211a_channel_option=", EdChannelOption11a, Bind::Edit, 0},
        {"80211a_static_turbo_option=", EdStaticTurboOption11a, Bind::Edit, 0},
        {"80211a_dynamic_turbo_option=", EdDynamicTurboOption11a, Bind::Edit, 0},
        {"80211g_channel_option=", EdChannelOption11g, Bind::Edit, 0},
        {"ip=", PanelIP, Bind::IP, 0},
        {"mask=", PanelMask, Bind::Mask, 0},
        {"gateway=", PanelGateway, Bind::IP, 0},
        {"dhcp_client_status=", CBoxDhcpCliStatus, Bind::Combo, 0},
        {"device_name=", EdDeviceName, Bind::Edit, 32},
        {"11a_11b_connection=", CBox11a11bConnection, Bind::Combo, 0},
        {"telnet_timeout=", CBoxTelnetTimeout, Bind::Combo, 0},
        {"80211g_iapp_status=", CBoxLoadBalance, Bind::Combo, 0},
        {"80211g_iapp_stano=", EdUserLimit, Bind::Edit, 2},
        {"ikcp_status=", CBoxLinkIntegrity, Bind::Combo, 0},
        {"80211a_auth_type=", CBox11aAuthType, Bind::Combo, 0},
        {"80211a_wep_status=", CBox11aWepStatus, Bind::Combo, 0},
        {"80211a_channel=", CBox11aChannel, Bind::Combo, 0},
        {"80211a_rate=", CBox11aRate, Bind::Combo, 0},
        {"80211a_tx_power=", CBox11aTxPower, Bind::Combo, 0},
        {"80211a_ssid=", Ed11aSSid, Bind::Edit, 32},
        {"80211a_beacon_interval=", Ed11aBconInterval, Bind::Edit, 4},
        {"80211a_dtim=", Ed11aDtim, Bind::Edit, 3},
        {"80211a_frag_threshold=", Ed11aFragThreshold, Bind::Edit, 4},
        {"80211a_rts_threshold=", Ed11aRtsThreshold, Bind::Edit, 4},
        {"80211a_unipkt_sta2sta=", CBox11aUnipkt_sta2sta, Bind::Combo, 0},
        {"80211a_broadpkt_ap2sta=", CBox11aBroadpkt_ap2sta, Bind::Combo, 0},
        {"80211a_active_key_index=", CBox11aKeyIdx, Bind::Combo, 0},
        {"80211a_ssid_suppress=", CBox11aSSIDSuppress, Bind::Combo, 0},
        {"80211a_radio_wave=", CBox11aRadioWave, Bind::Combo, 0},
        {"80211a_xr=", CBox11aXR, Bind::Combo, 0},
        {"80211a_wep_key1=", Ed11aWepKey1, Bind::KeyEdit, 0},
        {"80211a_wep_key2=", Ed11aWepKey2, Bind::KeyEdit, 0},
        {"80211a_wep_key3=", Ed11aWepKey3, Bind::KeyEdit, 0},
        {"80211a_wep_key4=", Ed11aWepKey4, Bind::KeyEdit, 0},
        {"80211a_acl_mode=", CBox11aAclMode, Bind::Combo, 0},
        {"80211a_ap_mode=", CBox11aAPMode, Bind::Combo, 0},
        {"80211a_supera=", CBox11aSuperA, Bind::Combo, 0},
        {"80211a_passphrase=", Ed11aPassPhrase, Bind::Edit, 63},
        {"80211a_cipher_type=", CBox11aCipherType, Bind::Combo, 0},
        {"80211a_group_key_update_interval=", Ed11aGrpKeyUpdInteval, Bind::Edit, 7},
        {"80211a_domain_name_server_ip_address=", Panel11aDNSIP, Bind::IP, 0},
        {"80211a_domain_name_server=", Ed11aDNS, Bind::Edit, 32},
        {"80211a_radius_server=", Ed11aRadiusServer, Bind::Edit, 32},
        {"80211a_radius_port=", Ed11aRadiusPort, Bind::Edit, 5},
        {"80211a_radius_secret=", Ed11aRadiusSecret, Bind::Edit, 32},
        {"80211g_channel=", CBox11bChannel, Bind::Combo, 0},
        {"80211g_rate=", CBox11bRate, Bind::Combo, 0},
        {"80211g_tx_power=", CBox11bTxPower, Bind::Combo, 0},
        {"80211g_ssid=", Ed11bSSid, Bind::Edit, 32},
        {"id=", Ed11gRootSSID, Bind::Edit, 32},
        {"80211g_beacon_interval=", Ed11bBconInterval, Bind::Edit, 4},
        {"80211g_dtim=", Ed11bDtim, Bind::Edit, 3},
        {"80211g_frag_threshold=", Ed11bFragThreshold, Bind::Edit, 4},
        {"80211g_rts_threshold=", Ed11bRtsThreshold, Bind::Edit, 4},
        {"80211g_unipkt_sta2sta=", CBox11bUnipkt_sta2sta, Bind::Combo, 0},
        {"80211g_broadpkt_ap2sta=", CBox11bBroadpkt_ap2sta, Bind::Combo, 0},
        {"80211g_active_key_index=", CBox11gKeyIdx, Bind::Combo, 0},
        {"80211g_ssid_suppress=", CBox11gSSIDSuppress, Bind::Combo, 0},
        {"80211g_11gonly=", CBox11gOnly, Bind::Combo, 0},
        {"80211g_ap_mode=", CBox11gAPMode, Bind::Combo, 0},
        {"80211g_superg=", CBox11gSuperG, Bind::Combo, 0},
        {"80211g_radio_wave=", CBox11gRadioWave, Bind::Combo, 0},
        {"80211g_xr=", CBox11gXR, Bind::Combo, 0},
        {"80211g_channel_scan=", CBoxAutoChannelScan, Bind::Combo, 0},
        {"80211g_auth_type=", CBox11gAuthType, Bind::Combo, 0},
        {"80211g_wep_status=", CBox11gWepStatus, Bind::Combo, 0},
        {"80211g_wep_key1=", Ed11gWepKey1, Bind::KeyEdit, 0},
        {"80211g_wep_key2=", Ed11gWepKey2, Bind::KeyEdit, 0},
        {"80211g_wep_key3=", Ed11gWepKey3, Bind::KeyEdit, 0},
        {"80211g_wep_key4=", Ed11gWepKey4, Bind::KeyEdit, 0},
        {"80211g_acl_mode=", CBox11bAclMode, Bind::Combo, 0},
        {"80211g_root_mac_set=", Ed11gRootMac, Bind::KeyEdit, 0},
        {"80211g_passphrase=", Ed11gPassPhrase, Bind::Edit, 63},
        {"80211g_cipher_type=", CBox11gCipherType, Bind::Combo, 0},
        {"80211g_group_key_update_interval=", Ed11gGrpKeyUpdInteval, Bind::Edit, 7},
        {"80211g_domain_name_server_ip_address=", Panel11gDNSIP, Bind::IP, 0},
        {"80211g_domain_name_server=", Ed11gDNS, Bind::Edit, 32},
        {"80211g_radius_server=", Ed11gRadiusServer, Bind::UncheckedIP, 0},
        {"80211g_radius_port=", Ed11gRadiusPort, Bind::Edit, 5},
        {"80211g_radius_secret=", Ed11gRadiusSecret, Bind::Edit, 64},
        {"80211g_data_control_status=", CBox11gRateControl, Bind::Combo, 0},
        {"dhcps_status=", CBoxDHCPSvrControl, Bind::Combo, 0},
        {"dhcps_dynamic_entry=", EdDynaPool, Bind::Edit, 256},
        {"80211g_master_vlan_id=", EdVlanID, Bind::Edit, 32},
        {"80211g_vlan_state=", CBoxVLanStatus, Bind::Combo, 0},
        {"80211g_secondary1_vlan_id=", Ed11aGroupID1, Bind::Edit, 32},
        {"80211g_secondary2_vlan_id=", Ed11aGroupID2, Bind::Edit, 32},
        {"80211g_secondary3_vlan_id=", Ed11aGroupID3, Bind::Edit, 32},
        {"80211g_secondary3_key_index=", CBox11gKeyIndex3, Bind::Combo, 0},
        {"80211g_secondary2_key_index=", CBox11gKeyIndex2, Bind::Combo, 0},
        {"80211g_secondary1_key_index=", CBox11gKeyIndex1, Bind::Combo, 0},
        {"80211g_secondary1_auth=", CBox11gSecurity1, Bind::Combo, 0},
        {"80211g_secondary2_auth=", CBox11gSecurity2, Bind::Combo, 0},
        {"80211g_secondary3_auth=", CBox11gSecurity3, Bind::Combo, 0},
        {"80211g_secondary1_key=", MEd11gKeyValue1, Bind::KeyEdit, 0},
        {"80211g_secondary2_key=", MEd11gKeyValue2, Bind::KeyEdit, 0},
        {"80211g_secondary3_key=", MEd11gKeyValue3, Bind::KeyEdit, 0},
        {"80211g_secondary1_ssid=", Ed11gSSID1, Bind::Edit, 32},
        {"80211g_secondary2_ssid=", Ed11gSSID2, Bind::Edit, 32},
        {"80211g_secondary3_ssid=", Ed11gSSID3, Bind::Edit, 32},
        {"80211g_secondary1_individual_state=", CBoxSSID1Status, Bind::Combo, 0},
        {"80211g_secondary2_individual_state=", CBoxSSID2Status, Bind::Combo, 0},
        {"80211g_secondary3_individual_state=", CBoxSSID3Status, Bind::Combo, 0},
        {"sys_log_sys_level=", CBoxSystem, Bind::Combo, 0},
        {"sys_log_wireless_level=", CBoxWireless, Bind::Combo, 0},
        {"sys_log_notice_level=", CBoxNotice, Bind::Combo, 0},
        // The log server's address: a checked address entry (it is typed like one).
        {"log_server_ip=", PSyslogIP, Bind::IP, 0},
        {"80211g_wmm=", CBox11gWMM, Bind::Combo, 0},
        {"80211g_preamble=", CBox11gshortpreamble, Bind::Combo, 0},
        {"snmp_status=", CBoxSNMPStatus, Bind::Combo, 0},
        {"snmp_public_community=", EdPublicstream, Bind::Edit, 10},
        {"snmp_private_community=", EdPivatestream, Bind::Edit, 10},
        {"lkcp_ethernet_link_state=", EdEthernetLinkState, Bind::Edit, 30},
    };
    // Lines first to last of the table (numbered from 1).
    const auto bind = [&](int first, int last) {
        for (int n = first; n <= last; ++n) {
            const Binding& b = keys[static_cast<size_t>(n - 1)];
            switch (b.Binder) {
                case Bind::Combo: RegisterCombo(b.Key, static_cast<TComboBox*>(b.Control)); break;
                case Bind::Edit: RegisterEdit(b.Key, static_cast<TEdit*>(b.Control), b.MaxLength); break;
                case Bind::KeyEdit: RegisterKeyEdit(b.Key, static_cast<TMaskEdit*>(b.Control), ' ', 0); break;
                case Bind::IP: RegisterIPPanel(b.Key, static_cast<TPanel*>(b.Control), true); break;
                case Bind::UncheckedIP: RegisterIPPanel(b.Key, static_cast<TPanel*>(b.Control), false); break;
                case Bind::Mask: RegisterMaskPanel(b.Key, static_cast<TPanel*>(b.Control)); break;
            }
        }
    };
    KsChkGroupsList* g = CheckGroups;

    // The binding sequence. A panel exists before the group that governs it, so its fields
    // belong to that group.
    bind(1, 30);
    g->AddGroup(Chk11aWireless, {Ed11aSSid, CBox11aChannel, CBox11aRate, CBox11aTxPower, Ed11aBconInterval, Ed11aDtim,
                                 Ed11aFragThreshold, Ed11aRtsThreshold, CBox11aSSIDSuppress, CBox11aSuperA, CBox11aRadioWave,
                                 CBox11gWMM, CBox11gshortpreamble, CBoxAutoChannelScan});
    bind(31, 83);
    // The dynamic pool's fields have no key: the DHCP page builds the pool line from them.
    Constraints->MakeIPPanel(DynaIP, nullptr, true);
    for (TPanel* panel : {DynaSubMask, DynaGateway, DynaWins, DynaDNS}) Constraints->MakeMaskPanel(panel, nullptr);
    g->AddGroup(ChkDHCPSvrControl, {CBoxDHCPSvrControl});
    g->AddGroup(ChkDynaPool, {DynaIP, EdDynaRange, DynaSubMask, DynaGateway, DynaWins, DynaDNS, EdDynaDomainName, EdLeaseTime,
                              CBoxDynaStatus, EdDynaPool});
    g->AddGroup(ChkStaticPool, {StaticPoolPanel, LVStaticPool});
    for (TMaskEdit* mac : {Ed11aAclMac, Ed11bAclMac, Ed11aRemoteAPMac, Ed11gRemoteAPMac}) MacConstraints->SetKeyMask(mac, ':', 6);
    Constraints->SetKeyMask(Ed11gRootMac, ':', 6);
    g->AddGroup(ChkDeviceName, {EdDeviceName});
    g->AddGroup(ChkIP, {PanelIP, PanelMask, PanelGateway});
    g->AddGroup(ChkDhcpCliStatus, {CBoxDhcpCliStatus});
    g->AddGroup(Chk11a11bConnection, {CBox11a11bConnection});
    g->AddGroup(ChkLoadBalance, {CBoxLoadBalance});
    g->AddGroup(ChkUserLimit, {EdUserLimit});
    g->AddGroup(ChkLinkIntegrity, {CBoxLinkIntegrity});
    g->AddGroup(Chk11aUnipkt_sta2sta, {CBox11aUnipkt_sta2sta});
    g->AddGroup(Chk11aBroadpkt_ap2sta, {CBox11aBroadpkt_ap2sta});
    g->AddGroup(Chk11aAclMode, {CBox11aAclMode, Ed11aAclMac, LB11aAclMac, Btn11aAclMacAdd, Btn11aAclMacDel});
    g->AddGroup(Chk11aAPMode, {CBox11aAPMode, Ed11aRemoteAPMac, LB11aRemoteAPMac, Btn11aRemoteAPMacAdd, Btn11aRemoteAPMacDel, Ed11aRootMac});
    g->AddGroup(Chk11aAuthType, {CBox11aAuthType, CBox11aWepStatus, CBox11aKeyIdx, CBox11aWepKeyLen1, Ed11aWepKey1, CBox11aWepKeyLen2,
                                 Ed11aWepKey2, CBox11aWepKeyLen3, Ed11aWepKey3, CBox11aWepKeyLen4, Ed11aWepKey4});
    g->AddGroup(Chk11aWPA, {Ed11aPassPhrase, CBox11aCipherType, Ed11aGrpKeyUpdInteval, Panel11aDNSIP, Ed11aDNS, Ed11aRadiusServer,
                            Ed11aRadiusPort, Ed11aRadiusSecret});
    g->AddGroup(Chk11bUnipkt_sta2sta, {CBox11bUnipkt_sta2sta});
    g->AddGroup(Chk11bBroadpkt_ap2sta, {CBox11bBroadpkt_ap2sta});
    g->AddGroup(Chk11bAclMode, {CBox11bAclMode, Ed11bAclMac, LB11bAclMac, Btn11bAclMacAdd, Btn11bAclMacDel});
    g->AddGroup(Chk11gAPMode, {CBox11gAPMode, Ed11gRemoteAPMac, LB11gRemoteAPMac, Btn11gRemoteAPMacAdd, Btn11gRemoteAPMacDel, Ed11gRootMac});
    g->AddGroup(Chk11gAuthType, {CBox11gAuthType, CBox11gWepStatus, CBox11gKeyIdx,
                                 CBox11gWepKeyLen1, CBox11gWepKeyAH1, Ed11gWepKey1, Ed11gWepKey1toUser,
                                 CBox11gWepKeyLen2, CBox11gWepKeyAH2, Ed11gWepKey2, Ed11gWepKey2toUser,
                                 CBox11gWepKeyLen3, CBox11gWepKeyAH3, Ed11gWepKey3, Ed11gWepKey3toUser,
                                 CBox11gWepKeyLen4, CBox11gWepKeyAH4, Ed11gWepKey4, Ed11gWepKey4toUser});
    g->AddGroup(Chk11gWPA, {Ed11gPassPhrase, CBox11gCipherType, Ed11gGrpKeyUpdInteval, Panel11gDNSIP, Ed11gDNS, Ed11gRadiusServer,
                            Ed11gRadiusPort, Ed11gRadiusSecret});
    bind(84, 85);
    Constraints->Add("%i{n1x4095}", EdVlanID);
    bind(86, 88);
    for (TEdit* vlan : {Ed11aGroupID1, Ed11aGroupID2, Ed11aGroupID3}) Constraints->Add("%i{n1x4095}", vlan);
    bind(89, 103);
    g->AddGroup(Chk11gVLanStatus, {EdVlanID, Ed11aGroupID1, Ed11aGroupID2, Ed11aGroupID3});
    bind(104, 107);
    g->AddGroup(ChkRemoteSyslogStatus, {PSyslogIP});
    bind(108, 109);
    // The multi-SSID page's RADIUS server has no key: that page reads it.
    Constraints->MakeIPPanel(Ed11gMRadiusServer, nullptr, true);
    ChkVLANState->SetChecked(false);
    ChkMultiSSIDver->SetChecked(false);
    for (TPanel* panel : {PanelAdminIP1, PanelAdminIP2}) Constraints->MakeIPPanel(panel, nullptr, true);
    g->AddGroup(ChkAdminIP, {PanelAdminIP1, PanelAdminIP2});
    bind(110, 112);
    g->AddGroup(ChkLBS, {PanelTrapIP_Old});
    bind(113, 113);
    // Built after their group: the notification box governs the panel, not its fields.
    for (TPanel* panel : {PanelTrapIP_Old, PanelTrapIP}) Constraints->MakeIPPanel(panel, nullptr, true);

    // The start state: every group checked but the address, which stays out of a configuration
    // until the user ticks it.
    CheckAllGroups();
    AdjustConfigFormView();
    if (ChkIP->Enabled()) Uncheck(*CheckGroups, ChkIP);
    TabShtConst->SetTabVisible(false);
}

bool TVNX_7350V240::IntCheck(int min, int max, const std::string& text) { return ::IntCheck(min, max, text); }

void TVNX_7350V240::AdjustConfigFormView() {
    GBoxTelnet->SetTop(GBoxLan->Top() + GBoxLan->Height() + 5);
    CBox11aAPModeChange(CBox11aAPMode);
    CBox11gAPModeChange(CBox11gAPMode);
    CBox11gAuthType->SetItemIndex(CBox11gAuthType->Items()->IndexOf(State.AuthType11gText));
    CBox11aAuthTypeChange(CBox11aAuthType);
    CBox11gAuthTypeChange(CBox11gAuthType);
    CBox11aAclModeChange(CBox11aAclMode);
    CBox11bAclModeChange(CBox11bAclMode);
    if (Chk11aWireless->Checked()) CBox11aSuperAChange(CBox11aSuperA);
    Chk11gWireless->SetChecked(true);
    if (Chk11gWireless->Checked()) {
        Chk11gWirelessClick(Chk11gWireless);
        CBox11gSuperGChange(CBox11gSuperG);
    }
    if (State.MssidSupported == "enable" && State.MssidVersion == "1")
        GuestSsidPage<TVNX_7350V240>(*this).ShowReadStates();
    CBoxLoadBalanceChange(CBoxLoadBalance);
}

void TVNX_7350V240::PageConfigChange(TObject*) {
    TTabSheet* page = PageConfig->ActivePage();
    if (page == TabFileView) {
        TStrings* lines = LBoxCfgFile->Items();
        lines->BeginUpdate();
        lines->Clear();
        for (int i = 0; i < KeyTable->Count(); ++i) lines->Add(KeyTable->Strings(i));
        lines->EndUpdate();
    }
    State.LastPageIndex = PageConfig->ActivePageIndex();
}

// ---- Modes ----

void TVNX_7350V240::SetDeviceConfigMode() {
    SetCaption("Device Configuration");
    ShowButtons(*this, true, true, true, true);
    OneDeviceView(*this);
}

void TVNX_7350V240::SetMultipleDeviceConfigMode() {
    MultipleDeviceMode = true;
    SetCaption("Mutilple Device Configuration");
    ShowButtons(*this, true, false, true, true);
    for (TCheckBox* box : {ChkDeviceName, ChkIP}) {
        box->SetEnabled(true);
        Uncheck(*CheckGroups, box);
    }
    ChkDeviceName->SetEnabled(false);
    ChkIP->SetEnabled(false);
    LabelIPMask->SetEnabled(false);
    // A copy is one device's configuration for one other device.
    CopyMode = false;
}

void TVNX_7350V240::SetReadConfigMode() {
    SetCaption("Read Configurations");
    ShowButtons(*this, false, true, false, true);
    OneDeviceView(*this);
}

void TVNX_7350V240::SetEditConfigMode() {
    SetCaption("Edit Configurations");
    ShowButtons(*this, false, false, true, true);
    OneDeviceView(*this);
}

// ---- The RogueAP page's lists ----

int TVNX_7350V240::LoadRogueApListFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseApListFile, LBSiteSurey, LVRogueAPList);
}

int TVNX_7350V240::LoadApListFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseApListFile, LBSiteSurey, LVAPList);
}

void TVNX_7350V240::SetChannelList(const std::string&) {}

// ---- Bottom buttons ----

void TVNX_7350V240::Button1Click(TObject*) {
    for (TControl* c : {static_cast<TControl*>(CBox11gWMM), static_cast<TControl*>(CBox11gshortpreamble),
                        static_cast<TControl*>(CBoxAutoChannelScan)}) {
        c->SetEnabled(true);
    }
    CheckAllGroups();
    AdjustConfigFormView();
    Chk11gAuthTypeToUser->SetChecked(Chk11gAuthType->Checked());
}

void TVNX_7350V240::Button2Click(TObject*) {
    for (TControl* c : {static_cast<TControl*>(CBox11gWMM), static_cast<TControl*>(CBox11gshortpreamble),
                        static_cast<TControl*>(CBoxAutoChannelScan)}) {
        c->SetEnabled(false);
    }
    Chk11gWireless->SetChecked(false);
    UncheckAllGroups();
    Chk11gAuthTypeToUser->SetChecked(Chk11gAuthType->Checked());
}

void TVNX_7350V240::BtnReadConfigClick(TObject*) { ReadConfiguration(); }

void TVNX_7350V240::ConfigButtonsBtnExitClick(TObject*) {
    if (CommandQueue1) CommandQueue1->Clear();
    CopyMode = false;
}
