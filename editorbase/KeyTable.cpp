/*
 * Ties the controls both editors share to configuration keys, input constraints and check-box
 * groups. CommonKeys builds the list of bindings from the form's controls, and BindKeys hands each
 * to the form's register method for its kind. AddCommonGroups and AddCommonLanGroups then set
 * masks and address panels and say which box governs which controls. The steps depend on each
 * other: a panel has to be built before its group is added if its fields are to belong to that
 * group, and some panels are built by one function and grouped by another.
 */
#include "KeyTable.h"

#include <vector>

#include "ConfigForm.h"
#include "EditorFormBase.h"
#include "ExtCtrls.h"
#include "KsChkGroups.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "StdCtrls.h"

// Registers in list order, so the order of the vector is the order the form sees. The control
// pointer is a plain TControl, and the static casts below trust Binder to name its real class; a
// line with the wrong binder compiles and then misuses the object. The switch has no default, so a
// new KeyBinder value needs its own case here.
void BindKeys(TConfig_Form& form, const std::vector<KeyBinding>& keys) {
    for (const KeyBinding& b : keys) {
        switch (b.Binder) {
            case KeyBinder::Combo:
                form.RegisterCombo(b.Key, static_cast<TComboBox*>(b.Control));
                break;
            case KeyBinder::Edit:
                // This is the one kind that uses MaxLength; the other cases ignore the number in
                // the table.
                form.RegisterEdit(b.Key, static_cast<TEdit*>(b.Control), b.MaxLength);
                break;
            case KeyBinder::KeyEdit:
                // A key edit starts with a space as separator and 0 groups; its real size is set
                // later. For a guest key that happens when its size or type is chosen, for the
                // 802.11g root MAC in AddCommonGroups.
                form.RegisterKeyEdit(b.Key, static_cast<TMaskEdit*>(b.Control), ' ', 0);
                break;
            case KeyBinder::IP:
                form.RegisterIPPanel(b.Key, static_cast<TPanel*>(b.Control), true);
                break;
            case KeyBinder::UncheckedIP:
                // Differs from the IP case only in the last argument. Among the common keys only
                // the 802.11g RADIUS server is bound this way.
                form.RegisterIPPanel(b.Key, static_cast<TPanel*>(b.Control), false);
                break;
            case KeyBinder::Mask:
                form.RegisterMaskPanel(b.Key, static_cast<TPanel*>(b.Control));
                break;
        }
    }
}

// The form's controls must already exist, since their pointers are copied into the list. Three
// things come from the generation: the rate list, the key of the 802.11g-only switch and the
// length of both SNMP communities.
std::vector<KeyBinding> CommonKeys(TEditorFormBase& f, const KeyGeneration& generation) {
    using B = KeyBinder;
    // Go by the key, not the control's name, when changing a line: Ed11bSSid holds 80211g_ssid,
    // and Ed11aGroupID1 to Ed11aGroupID3 hold the VLAN ids of the 802.11g guests. The last number
    // limits an Edit line, as 32 does for a device name or SSID and 63 for a passphrase; lines of
    // other kinds carry 0. The order matters to the writer, so a new key belongs at its place in
    // the sequence and not simply at the end.
    return {
        {"80211a_channel_option=", f.EdChannelOption11a, B::Edit, 0},
        {"80211a_static_turbo_option=", f.EdStaticTurboOption11a, B::Edit, 0},
        {"80211a_dynamic_turbo_option=", f.EdDynamicTurboOption11a, B::Edit, 0},
        {"80211g_channel_option=", f.EdChannelOption11g, B::Edit, 0},
        {"ip=", f.PanelIP, B::IP, 0},
        {"mask=", f.PanelMask, B::Mask, 0},
        {"gateway=", f.PanelGateway, B::IP, 0},
        {"dhcp_client_status=", f.CBoxDhcpCliStatus, B::Combo, 0},
        {"device_name=", f.EdDeviceName, B::Edit, 32},
        {"11a_11b_connection=", f.CBox11a11bConnection, B::Combo, 0},
        {"telnet_timeout=", f.CBoxTelnetTimeout, B::Combo, 0},
        {"80211g_iapp_status=", f.CBoxLoadBalance, B::Combo, 0},
        {"80211g_iapp_stano=", f.EdUserLimit, B::Edit, 2},
        {"ikcp_status=", f.CBoxLinkIntegrity, B::Combo, 0},
        {"80211a_auth_type=", f.CBox11aAuthType, B::Combo, 0},
        {"80211a_wep_status=", f.CBox11aWepStatus, B::Combo, 0},
        {"80211a_channel=", f.CBox11aChannel, B::Combo, 0},
        {"80211a_rate=", f.CBox11aRate, B::Combo, 0},
        {"80211a_tx_power=", f.CBox11aTxPower, B::Combo, 0},
        {"80211a_ssid=", f.Ed11aSSid, B::Edit, 32},
        {"80211a_beacon_interval=", f.Ed11aBconInterval, B::Edit, 4},
        {"80211a_dtim=", f.Ed11aDtim, B::Edit, 3},
        {"80211a_frag_threshold=", f.Ed11aFragThreshold, B::Edit, 4},
        {"80211a_rts_threshold=", f.Ed11aRtsThreshold, B::Edit, 4},
        {"80211a_unipkt_sta2sta=", f.CBox11aUnipkt_sta2sta, B::Combo, 0},
        {"80211a_broadpkt_ap2sta=", f.CBox11aBroadpkt_ap2sta, B::Combo, 0},
        {"80211a_active_key_index=", f.CBox11aKeyIdx, B::Combo, 0},
        {"80211a_ssid_suppress=", f.CBox11aSSIDSuppress, B::Combo, 0},
        {"80211a_radio_wave=", f.CBox11aRadioWave, B::Combo, 0},
        {"80211a_xr=", f.CBox11aXR, B::Combo, 0},
        {"80211a_wep_key1=", f.Ed11aWepKey1, B::KeyEdit, 0},
        {"80211a_wep_key2=", f.Ed11aWepKey2, B::KeyEdit, 0},
        {"80211a_wep_key3=", f.Ed11aWepKey3, B::KeyEdit, 0},
        {"80211a_wep_key4=", f.Ed11aWepKey4, B::KeyEdit, 0},
        {"80211a_acl_mode=", f.CBox11aAclMode, B::Combo, 0},
        {"80211a_ap_mode=", f.CBox11aAPMode, B::Combo, 0},
        {"80211a_supera=", f.CBox11aSuperA, B::Combo, 0},
        {"80211a_passphrase=", f.Ed11aPassPhrase, B::Edit, 63},
        {"80211a_cipher_type=", f.CBox11aCipherType, B::Combo, 0},
        {"80211a_group_key_update_interval=", f.Ed11aGrpKeyUpdInteval, B::Edit, 7},
        {"80211a_domain_name_server_ip_address=", f.Panel11aDNSIP, B::IP, 0},
        {"80211a_domain_name_server=", f.Ed11aDNS, B::Edit, 32},
        {"80211a_radius_server=", f.Ed11aRadiusServer, B::Edit, 32},
        {"80211a_radius_port=", f.Ed11aRadiusPort, B::Edit, 5},
        {"80211a_radius_secret=", f.Ed11aRadiusSecret, B::Edit, 32},
        {"80211g_channel=", f.CBox11bChannel, B::Combo, 0},
        {"80211g_rate=", generation.Rate11g, B::Combo, 0},
        {"80211g_tx_power=", f.CBox11bTxPower, B::Combo, 0},
        {"80211g_ssid=", f.Ed11bSSid, B::Edit, 32},
        {"id=", f.Ed11gRootSSID, B::Edit, 32},
        {"80211g_beacon_interval=", f.Ed11bBconInterval, B::Edit, 4},
        {"80211g_dtim=", f.Ed11bDtim, B::Edit, 3},
        {"80211g_frag_threshold=", f.Ed11bFragThreshold, B::Edit, 4},
        {"80211g_rts_threshold=", f.Ed11bRtsThreshold, B::Edit, 4},
        {"80211g_unipkt_sta2sta=", f.CBox11bUnipkt_sta2sta, B::Combo, 0},
        {"80211g_broadpkt_ap2sta=", f.CBox11bBroadpkt_ap2sta, B::Combo, 0},
        {"80211g_active_key_index=", f.CBox11gKeyIdx, B::Combo, 0},
        {"80211g_ssid_suppress=", f.CBox11gSSIDSuppress, B::Combo, 0},
        {generation.GOnlyKey, f.CBox11gOnly, B::Combo, 0},
        {"80211g_ap_mode=", f.CBox11gAPMode, B::Combo, 0},
        {"80211g_superg=", f.CBox11gSuperG, B::Combo, 0},
        {"80211g_radio_wave=", f.CBox11gRadioWave, B::Combo, 0},
        {"80211g_xr=", f.CBox11gXR, B::Combo, 0},
        {"80211g_channel_scan=", f.CBoxAutoChannelScan, B::Combo, 0},
        {"80211g_auth_type=", f.CBox11gAuthType, B::Combo, 0},
        {"80211g_wep_status=", f.CBox11gWepStatus, B::Combo, 0},
        {"80211g_wep_key1=", f.Ed11gWepKey1, B::KeyEdit, 0},
        {"80211g_wep_key2=", f.Ed11gWepKey2, B::KeyEdit, 0},
        {"80211g_wep_key3=", f.Ed11gWepKey3, B::KeyEdit, 0},
        {"80211g_wep_key4=", f.Ed11gWepKey4, B::KeyEdit, 0},
        {"80211g_acl_mode=", f.CBox11bAclMode, B::Combo, 0},
        {"80211g_root_mac_set=", f.Ed11gRootMac, B::KeyEdit, 0},
        {"80211g_passphrase=", f.Ed11gPassPhrase, B::Edit, 63},
        {"80211g_cipher_type=", f.CBox11gCipherType, B::Combo, 0},
        {"80211g_group_key_update_interval=", f.Ed11gGrpKeyUpdInteval, B::Edit, 7},
        {"80211g_domain_name_server_ip_address=", f.Panel11gDNSIP, B::IP, 0},
        {"80211g_domain_name_server=", f.Ed11gDNS, B::Edit, 32},
        {"80211g_radius_server=", f.Ed11gRadiusServer, B::UncheckedIP, 0},
        {"80211g_radius_port=", f.Ed11gRadiusPort, B::Edit, 5},
        {"80211g_radius_secret=", f.Ed11gRadiusSecret, B::Edit, 64},
        {"80211g_data_control_status=", f.CBox11gRateControl, B::Combo, 0},
        {"dhcps_status=", f.CBoxDHCPSvrControl, B::Combo, 0},
        {"dhcps_dynamic_entry=", f.EdDynaPool, B::Edit, 256},
        {"80211g_master_vlan_id=", f.EdVlanID, B::Edit, 32},
        {"80211g_vlan_state=", f.CBoxVLanStatus, B::Combo, 0},
        {"80211g_secondary1_vlan_id=", f.Ed11aGroupID1, B::Edit, 32},
        {"80211g_secondary2_vlan_id=", f.Ed11aGroupID2, B::Edit, 32},
        {"80211g_secondary3_vlan_id=", f.Ed11aGroupID3, B::Edit, 32},
        {"80211g_secondary3_key_index=", f.CBox11gKeyIndex3, B::Combo, 0},
        {"80211g_secondary2_key_index=", f.CBox11gKeyIndex2, B::Combo, 0},
        {"80211g_secondary1_key_index=", f.CBox11gKeyIndex1, B::Combo, 0},
        {"80211g_secondary1_auth=", f.CBox11gSecurity1, B::Combo, 0},
        {"80211g_secondary2_auth=", f.CBox11gSecurity2, B::Combo, 0},
        {"80211g_secondary3_auth=", f.CBox11gSecurity3, B::Combo, 0},
        {"80211g_secondary1_key=", f.MEd11gKeyValue1, B::KeyEdit, 0},
        {"80211g_secondary2_key=", f.MEd11gKeyValue2, B::KeyEdit, 0},
        {"80211g_secondary3_key=", f.MEd11gKeyValue3, B::KeyEdit, 0},
        {"80211g_secondary1_ssid=", f.Ed11gSSID1, B::Edit, 32},
        {"80211g_secondary2_ssid=", f.Ed11gSSID2, B::Edit, 32},
        {"80211g_secondary3_ssid=", f.Ed11gSSID3, B::Edit, 32},
        {"80211g_secondary1_individual_state=", f.CBoxSSID1Status, B::Combo, 0},
        {"80211g_secondary2_individual_state=", f.CBoxSSID2Status, B::Combo, 0},
        {"80211g_secondary3_individual_state=", f.CBoxSSID3Status, B::Combo, 0},
        {"sys_log_sys_level=", f.CBoxSystem, B::Combo, 0},
        {"sys_log_wireless_level=", f.CBoxWireless, B::Combo, 0},
        {"sys_log_notice_level=", f.CBoxNotice, B::Combo, 0},
        {"log_server_ip=", f.PSyslogIP, B::IP, 0},
        {"80211g_wmm=", f.CBox11gWMM, B::Combo, 0},
        {"80211g_preamble=", f.CBox11gshortpreamble, B::Combo, 0},
        {"snmp_status=", f.CBoxSNMPStatus, B::Combo, 0},
        {"snmp_public_community=", f.EdPublicstream, B::Edit, generation.CommunityLength},
        {"snmp_private_community=", f.EdPivatestream, B::Edit, generation.CommunityLength},
        {"lkcp_ethernet_link_state=", f.EdEthernetLinkState, B::Edit, 30},
    };
}

void AddCommonGroups(TEditorFormBase& f) {
    // A MAC address is six bytes, hence six groups with colons, as in 00:11:22:AA:BB:CC. These
    // four edits feed the access and remote AP lists and use MacConstraints, a separate object
    // from the Constraints whose entry mode the guest key handlers switch.
    for (TMaskEdit* mac : {f.Ed11aAclMac, f.Ed11bAclMac, f.Ed11aRemoteAPMac, f.Ed11gRemoteAPMac})
        f.MacConstraints->SetKeyMask(mac, ':', 6);
    // The root MAC was bound as a key edit with a space and 0 groups; this gives it the form of a
    // MAC address.
    f.Constraints->SetKeyMask(f.Ed11gRootMac, ':', 6);
    // The master's and the three guests' VLAN ids share one constraint text, so the same input is
    // accepted in all four.
    for (TEdit* vlan : {f.EdVlanID, f.Ed11aGroupID1, f.Ed11aGroupID2, f.Ed11aGroupID3})
        f.Constraints->Add("%i{n1x4095}", vlan);
    // The dynamic pool's fields and the multi-SSID page's RADIUS server have no key: their pages
    // read them.
    f.Constraints->MakeIPPanel(f.DynaIP, nullptr, true);
    for (TPanel* panel : {f.DynaSubMask, f.DynaGateway, f.DynaWins, f.DynaDNS})
        f.Constraints->MakeMaskPanel(panel, nullptr);
    // The two administrator panels are built here although their group is added in
    // AddCommonLanGroups, which therefore has to run after this function.
    for (TPanel* panel : {f.Ed11gMRadiusServer, f.PanelAdminIP1, f.PanelAdminIP2, f.PanelTrapIP})
        f.Constraints->MakeIPPanel(panel, nullptr, true);
    // Where a device reads 0.0.0.0 for an address left unset, the whole 0.0.0.0 is no address.
    for (TPanel* panel : {f.PanelAdminIP1, f.PanelAdminIP2, f.PanelTrapIP, f.PSyslogIP})
        f.Constraints->AllowNoAddress(panel);

    KsChkGroupsList* g = f.CheckGroups;
    // Despite the box's name, the last three controls, WMM, preamble and automatic channel scan,
    // are bound to 80211g keys in CommonKeys. They open and shut with the 802.11a radio settings
    // here.
    g->AddGroup(f.Chk11aWireless,
                {f.Ed11aSSid, f.CBox11aChannel, f.CBox11aRate, f.CBox11aTxPower, f.Ed11aBconInterval, f.Ed11aDtim,
                 f.Ed11aFragThreshold, f.Ed11aRtsThreshold, f.CBox11aSSIDSuppress, f.CBox11aSuperA, f.CBox11aRadioWave,
                 f.CBox11gWMM, f.CBox11gshortpreamble, f.CBoxAutoChannelScan});
    // The DHCP server's switch has a box of its own, apart from the two pools below, so it can be
    // opened without either of them.
    g->AddGroup(f.ChkDHCPSvrControl, {f.CBoxDHCPSvrControl});
    // Of these fields only EdDynaPool is bound to a key, dhcps_dynamic_entry. The address panels
    // among them were built above, before this call, so that their fields belong to the group.
    g->AddGroup(f.ChkDynaPool, {f.DynaIP, f.EdDynaRange, f.DynaSubMask, f.DynaGateway, f.DynaWins, f.DynaDNS,
                                f.EdDynaDomainName, f.EdLeaseTime, f.CBoxDynaStatus, f.EdDynaPool});
    g->AddGroup(f.ChkStaticPool, {f.StaticPoolPanel, f.LVStaticPool});
    g->AddGroup(f.ChkDeviceName, {f.EdDeviceName});
    // Address, mask and gateway open and shut together. These three panels are bound through their
    // keys, not built in this function, so BindKeys has to come before this group. The General
    // page's DHCP rule works through this box as well.
    g->AddGroup(f.ChkIP, {f.PanelIP, f.PanelMask, f.PanelGateway});
    g->AddGroup(f.ChkDhcpCliStatus, {f.CBoxDhcpCliStatus});
    g->AddGroup(f.Chk11a11bConnection, {f.CBox11a11bConnection});
    // Load balancing and the user limit have separate boxes. The limit's enabled state therefore
    // comes from its own group, while the load balancing choice only makes it read-only.
    g->AddGroup(f.ChkLoadBalance, {f.CBoxLoadBalance});
    g->AddGroup(f.ChkUserLimit, {f.EdUserLimit});
    g->AddGroup(f.ChkLinkIntegrity, {f.CBoxLinkIntegrity});
    g->AddGroup(f.Chk11aUnipkt_sta2sta, {f.CBox11aUnipkt_sta2sta});
    g->AddGroup(f.Chk11aBroadpkt_ap2sta, {f.CBox11aBroadpkt_ap2sta});
    // The entry field, the list and its two buttons are governed along with the mode, so the
    // address list cannot be edited while the mode itself is shut. The 802.11g list below is
    // grouped the same way.
    g->AddGroup(f.Chk11aAclMode,
                {f.CBox11aAclMode, f.Ed11aAclMac, f.LB11aAclMac, f.Btn11aAclMacAdd, f.Btn11aAclMacDel});
    // The remote AP list and the root MAC both belong to the AP mode, and so they share its box.
    g->AddGroup(f.Chk11aAPMode, {f.CBox11aAPMode, f.Ed11aRemoteAPMac, f.LB11aRemoteAPMac, f.Btn11aRemoteAPMacAdd,
                                 f.Btn11aRemoteAPMacDel, f.Ed11aRootMac});
    // The four key lengths and four keys go with the authentication type, since together they
    // describe one WEP setup. Which of them is usable for a given choice is not decided by the
    // group.
    g->AddGroup(f.Chk11aAuthType, {f.CBox11aAuthType, f.CBox11aWepStatus, f.CBox11aKeyIdx, f.CBox11aWepKeyLen1,
                                   f.Ed11aWepKey1, f.CBox11aWepKeyLen2, f.Ed11aWepKey2, f.CBox11aWepKeyLen3,
                                   f.Ed11aWepKey3, f.CBox11aWepKeyLen4, f.Ed11aWepKey4});
    // Only the 802.11a WPA fields are grouped here; the 802.11g ones are left to each editor,
    // between this function and AddCommonLanGroups.
    g->AddGroup(f.Chk11aWPA, {f.Ed11aPassPhrase, f.CBox11aCipherType, f.Ed11aGrpKeyUpdInteval, f.Panel11aDNSIP,
                              f.Ed11aDNS, f.Ed11aRadiusServer, f.Ed11aRadiusPort, f.Ed11aRadiusSecret});
    // The controls named 11b from here on are bound to 80211g keys.
    g->AddGroup(f.Chk11bUnipkt_sta2sta, {f.CBox11bUnipkt_sta2sta});
    g->AddGroup(f.Chk11bBroadpkt_ap2sta, {f.CBox11bBroadpkt_ap2sta});
    g->AddGroup(f.Chk11bAclMode,
                {f.CBox11bAclMode, f.Ed11bAclMac, f.LB11bAclMac, f.Btn11bAclMacAdd, f.Btn11bAclMacDel});
    g->AddGroup(f.Chk11gAPMode, {f.CBox11gAPMode, f.Ed11gRemoteAPMac, f.LB11gRemoteAPMac, f.Btn11gRemoteAPMacAdd,
                                 f.Btn11gRemoteAPMacDel, f.Ed11gRootMac});
    // Each of the four keys has a length, an entry type and two edits. Only Ed11gWepKey1 to
    // Ed11gWepKey4 are bound to keys; the edits ending in toUser are not, but they must open and
    // shut with their partners.
    g->AddGroup(f.Chk11gAuthType,
                {f.CBox11gAuthType, f.CBox11gWepStatus, f.CBox11gKeyIdx, f.CBox11gWepKeyLen1, f.CBox11gWepKeyAH1,
                 f.Ed11gWepKey1, f.Ed11gWepKey1toUser, f.CBox11gWepKeyLen2, f.CBox11gWepKeyAH2, f.Ed11gWepKey2,
                 f.Ed11gWepKey2toUser, f.CBox11gWepKeyLen3, f.CBox11gWepKeyAH3, f.Ed11gWepKey3, f.Ed11gWepKey3toUser,
                 f.CBox11gWepKeyLen4, f.CBox11gWepKeyAH4, f.Ed11gWepKey4, f.Ed11gWepKey4toUser});
}

void AddCommonLanGroups(TEditorFormBase& f) {
    KsChkGroupsList* g = f.CheckGroups;
    // The box that governs the ids is itself switched by the guest SSID page, which sets both its
    // check mark and whether it can be used.
    g->AddGroup(f.Chk11gVLanStatus, {f.EdVlanID, f.Ed11aGroupID1, f.Ed11aGroupID2, f.Ed11aGroupID3});
    // The log server's panel is bound through its key, and AddCommonGroups has already allowed it
    // 0.0.0.0.
    g->AddGroup(f.ChkRemoteSyslogStatus, {f.PSyslogIP});
    g->AddGroup(f.ChkAdminIP, {f.PanelAdminIP1, f.PanelAdminIP2});
    g->AddGroup(f.ChkLBS, {f.PanelTrapIP_Old});
    f.Constraints->MakeIPPanel(f.PanelTrapIP_Old, nullptr, true);
    f.Constraints->AllowNoAddress(f.PanelTrapIP_Old);
}
