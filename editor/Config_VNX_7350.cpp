#include "Config_VNX_7350.h"

#include <vector>

#include "Application.h"
#include "Dialogs.h"
#include "IntCheck.h"
#include "ExtCtrls.h"
#include "KsChkGroups.h"
#include "KsEditConstraintExt.h"
#include "KsInterfaceText.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"

TConfig_VNX_7350* Config_VNX_7350 = nullptr;

namespace {

// The binders of the key map, one per kind of bound control.
enum class Bind { Combo, Edit, KeyEdit, IP, Mask };

struct Binding {
    const char* Key;  // with its "="
    TControl* Control;
    Bind Binder;
    int Argument;  // an edit's maximum length; a panel's validation (1) or none (0)
};

}  // namespace

TConfig_VNX_7350::TConfig_VNX_7350(TComponent* AOwner) : TConfig_Form(AOwner) { LoadResource(this); }

TConfig_VNX_7350::~TConfig_VNX_7350() {
    if (Config_VNX_7350 == this) Config_VNX_7350 = nullptr;
}

void TConfig_VNX_7350::FormCreate(TObject*) {
    PageConfig->SetActivePage(TabShtComm);
    ConfigListBox = LBoxCfgFile;
    const std::string appDir = MainForm ? MainForm->AppDir : ExtractFilePath(Application->ExeName());
    LoadComponentProperties(this, appDir + "system.ini", "Config_VNX_7350", appDir + "bmp");

    // The configuration keys, in the order of the key table's lines (which the writer follows).
    const std::vector<Binding> bindings = {
        {"80211a_channel_option=", EdChannelOption11a, Bind::Edit, 0},
        {"80211a_static_turbo_option=", EdStaticTurboOption11a, Bind::Edit, 0},
        {"80211a_dynamic_turbo_option=", EdDynamicTurboOption11a, Bind::Edit, 0},
        {"80211g_channel_option=", EdChannelOption11g, Bind::Edit, 0},
        {"ip=", PanelIP, Bind::IP, 1},
        {"mask=", PanelMask, Bind::Mask, 0},
        {"gateway=", PanelGateway, Bind::IP, 1},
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
        {"80211a_domain_name_server_ip_address=", Panel11aDNSIP, Bind::IP, 1},
        {"80211a_domain_name_server=", Ed11aDNS, Bind::Edit, 32},
        {"80211a_radius_server=", Ed11aRadiusServer, Bind::Edit, 32},
        {"80211a_radius_port=", Ed11aRadiusPort, Bind::Edit, 5},
        {"80211a_radius_secret=", Ed11aRadiusSecret, Bind::Edit, 32},
        {"80211g_channel=", CBox11bChannel, Bind::Combo, 0},
        {"80211g_rate=", CBox11gRate, Bind::Combo, 0},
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
        {"80211g_bg_mode=", CBox11gOnly, Bind::Combo, 0},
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
        {"80211g_domain_name_server_ip_address=", Panel11gDNSIP, Bind::IP, 1},
        {"80211g_domain_name_server=", Ed11gDNS, Bind::Edit, 32},
        {"80211g_radius_server=", Ed11gRadiusServer, Bind::IP, 0},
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
        {"log_server_ip=", PSyslogIP, Bind::IP, 1},
        {"80211g_wmm=", CBox11gWMM, Bind::Combo, 0},
        {"80211g_preamble=", CBox11gshortpreamble, Bind::Combo, 0},
        {"snmp_status=", CBoxSNMPStatus, Bind::Combo, 0},
        {"snmp_public_community=", EdPublicstream, Bind::Edit, 32},
        {"snmp_private_community=", EdPivatestream, Bind::Edit, 32},
        {"lkcp_ethernet_link_state=", EdEthernetLinkState, Bind::Edit, 30},
        {"IGMPSNP=", CB_IGMP, Bind::Combo, 0},
        {"manage_wlan_status=", CBAdminWlan, Bind::Combo, 0},
        {"managent_vlan_id=", EdVID, Bind::Edit, 32},
        {"ping_control_status=", CBPingControl, Bind::Combo, 0},
        {"80211g_radius_2ndserver=", Panel11gSndRadiusServer, Bind::IP, 0},
        {"80211g_radius_2ndport=", Ed11gSndRadiusPort, Bind::Edit, 5},
        {"80211g_radius_2ndsecret=", Ed11gSndRadiusSecret, Bind::Edit, 64},
        {"80211g_account_server=", Panel11gAccountServer, Bind::IP, 0},
        {"80211g_account_port=", Ed11gAccountingPort, Bind::Edit, 5},
        {"80211g_account_2ndserver=", Panel11gSndAccountingServer, Bind::IP, 0},
        {"80211g_account_2ndport=", Ed11gSndAccountingPort, Bind::Edit, 5},
    };
    for (const Binding& b : bindings) {
        switch (b.Binder) {
            case Bind::Combo: RegisterCombo(b.Key, static_cast<TComboBox*>(b.Control)); break;
            case Bind::Edit: RegisterEdit(b.Key, static_cast<TEdit*>(b.Control), b.Argument); break;
            case Bind::KeyEdit: RegisterKeyEdit(b.Key, static_cast<TMaskEdit*>(b.Control), ' ', 0); break;
            case Bind::IP: RegisterIPPanel(b.Key, static_cast<TPanel*>(b.Control), b.Argument != 0); break;
            case Bind::Mask: RegisterMaskPanel(b.Key, static_cast<TPanel*>(b.Control)); break;
        }
    }

    // Further key edits, edit formats and address panels. The panels exist before the groups that
    // govern them, so their fields belong to those groups.
    for (TMaskEdit* mac : {Ed11aAclMac, Ed11bAclMac, Ed11aRemoteAPMac, Ed11gRemoteAPMac}) MacConstraints->SetKeyMask(mac, ':', 6);
    Constraints->SetKeyMask(Ed11gRootMac, ':', 6);
    for (TEdit* vlan : {EdVlanID, Ed11aGroupID1, Ed11aGroupID2, Ed11aGroupID3}) Constraints->Add("%i{n1x4095}", vlan);
    Constraints->MakeIPPanel(DynaIP, nullptr, true);
    for (TPanel* panel : {DynaSubMask, DynaGateway, DynaWins, DynaDNS}) Constraints->MakeMaskPanel(panel, nullptr);
    for (TPanel* panel : {Ed11gMRadiusServer, Panel11gMAccountServer, PanelAdminIP1, PanelAdminIP2, PanelTrapIP, PanelFromIp, PanelToIp})
        Constraints->MakeIPPanel(panel, nullptr, true);

    // The check-box groups: each box enables or disables what it governs.
    KsChkGroupsList* g = CheckGroups;
    g->AddGroup(Chk11aWireless, {Ed11aSSid, CBox11aChannel, CBox11aRate, CBox11aTxPower, Ed11aBconInterval, Ed11aDtim,
                                 Ed11aFragThreshold, Ed11aRtsThreshold, CBox11aSSIDSuppress, CBox11aSuperA, CBox11aRadioWave,
                                 CBox11gWMM, CBox11gshortpreamble, CBoxAutoChannelScan});
    g->AddGroup(ChkDHCPSvrControl, {CBoxDHCPSvrControl});
    g->AddGroup(ChkDynaPool, {DynaIP, EdDynaRange, DynaSubMask, DynaGateway, DynaWins, DynaDNS, EdDynaDomainName, EdLeaseTime,
                              CBoxDynaStatus, EdDynaPool});
    g->AddGroup(ChkStaticPool, {StaticPoolPanel, LVStaticPool});
    g->AddGroup(ChkDeviceName, {EdDeviceName});
    g->AddGroup(ChkIP, {PanelIP, PanelGateway, PanelMask});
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
                            Ed11gRadiusPort, Ed11gRadiusSecret, chk11gSndRadiusMode, Panel11gSndRadiusServer, Ed11gSndRadiusPort,
                            Ed11gSndRadiusSecret, Chk11gAccountingMode, Panel11gAccountServer, Ed11gAccountingPort,
                            Chk11gSndAccountingMode, Panel11gSndAccountingServer, Ed11gSndAccountingPort});
    g->AddGroup(Chk11gVLanStatus, {EdVlanID, Ed11aGroupID1, Ed11aGroupID2, Ed11aGroupID3});
    g->AddGroup(ChkRemoteSyslogStatus, {PSyslogIP});
    g->AddGroup(ChkAdminIP, {PanelAdminIP1, PanelAdminIP2});
    g->AddGroup(ChkLBS, {PanelTrapIP_Old});
    g->AddGroup(ChkAdminWlan, {CBAdminWlan});
    g->AddGroup(ChkAdminVID, {CbxAdminVID, EdVID});
    g->AddGroup(ChkLimitIp, {PanelFromIp, PanelToIp, BtnLimitIpAdd});
    g->AddGroup(chk11gSndRadiusMode, {Panel11gSndRadiusServer, Ed11gSndRadiusSecret, Ed11gSndRadiusPort});
    g->AddGroup(Chk11gAccountingMode, {Panel11gAccountServer, Ed11gAccountingPort, Chk11gSndAccountingMode, Panel11gSndAccountingServer,
                                       Ed11gSndAccountingPort});
    g->AddGroup(Chk11gSndAccountingMode, {Panel11gSndAccountingServer, Ed11gSndAccountingPort});
    g->AddGroup(ChkMRadiusControl, {Lab11gMRadiusServer, Ed11gMRadiusServer, Lab11gMRadiusPort, Ed11gMRadiusPort, Label111,
                                    Lab11gMRadiusSecret, Ed11gMRadiusSecret, Lab11gMAccountMode, CB11gMAccountMode,
                                    Lab11gMAccountServer, Panel11gMAccountServer, Lab11gMAccountPort, Ed11gMAccountPort});
    // Built after its group: the group governs the panel, not its fields.
    Constraints->MakeIPPanel(PanelTrapIP_Old, nullptr, true);

    // The accounting, WMM and broadcast settings of the seven multi-SSID profiles: one row each,
    // accounting off, WMM and broadcast on.
    for (int n = 1; n <= 7; ++n) {
        TListItem* row = LVAddMultiSSID11g->Items()->Add();
        row->SetCaption("MSSID" + std::to_string(n));
        row->SubItems()->Add("disable 0.0.0.0 0");
        row->SubItems()->Add("enable");
        row->SubItems()->Add("enable");
    }

    // The start state.
    ChkVLANState->SetChecked(false);
    ChkMultiSSIDver->SetChecked(false);
    CheckAllGroups();
    AdjustConfigFormView();
    if (ChkIP->Enabled()) {
        // The address, gateway and netmask stay out of a configuration until the user ticks them.
        if (ChkIP->Checked()) ChkIP->SetChecked(false);
        else CheckGroups->GroupBoxClick(ChkIP);
    }
    TabShtConst->SetTabVisible(false);
}

bool TConfig_VNX_7350::IntCheck(int min, int max, const std::string& text) {
    return ::IntCheck(min, max, text);
}
