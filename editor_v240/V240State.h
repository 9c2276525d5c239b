// The editor for firmware below 2.50: the state its units share beyond the state both editors
// share (TEditorState), held by the form, written mainly by the reader and read by the writer,
// Apply and the pages. The form lives for the program's run, and so does its state. A pending
// paste is the main window's (PasteTarget in EditorLinks.h), shared with the newer editor.
#pragma once

#include <string>

#include "EditorLinks.h"
#include "EditorState.h"

struct TV240State : TEditorState {
    // This generation's start values of shared fields: multi-SSID off in its first version, the
    // standard RADIUS port.
    TV240State() {
        MssidSupported = "disable";
        MssidVersion = "1";
        RadiusPort11g = "1812";
    }

    // ---- The form ----
    bool LbsSupported = false;
    bool TrapSupported = false;
    // -- end of the form's section --

    // ---- Reader ----
    // What the device says it supports: set by its capability lines ("enable" sets a flag unless
    // noted). Every load resets them to their start values except where noted.
    bool SiteSurveySupported = false;            // "80211g_site_survey_supported"
    bool ClientInfoSupported = false;            // "80211g_client_info"
    bool RogueApSupported = false;               // "rogue_ap_supported"
    bool SysLogSupported = false;                // "sys_log_supported"
    bool WmmSupported = false;                   // "80211g_wmm_supported"
    bool SnmpSupported = false;                  // "snmp_supported"
    bool SnmpStatusSupported = false;            // "snmp_status_supported"
    bool ConsoleSupported = false;               // "console_supported"
    bool PreambleSupported = false;              // "80211g_preamble_supported"
    bool IpFilterSupported = false;              // "ip_filter_supported"; not reset
    bool ApModeStringChangeSupported = false;    // "apmode_string_change_supported"
    bool RepeaterWpaAuthSupported = false;       // "80211g_Repeater_wpa_auth_supported"
    bool MssidWdsSupported = false;              // "Mssid_Wds_supported"
    bool DataControlSupported = true;            // "80211g_data_control_supported"; true from the start, never cleared
    bool GroupingSupported = false;              // "grouping_supported"; not reset, any other value clears it
    bool WdsForUs = false;                       // "WDS_for_US"
    bool SsidBroadcastDisableSupported = false;  // "80211g_ssid_broadcast_disable_supported"
    bool AprTurboSupported = true;               // "80211g_APR_Turbo_supported"; starts true, "disable" clears it
    // (LbsSupported, "snmp_LBS_supported": starts true, "disable" clears it; TrapSupported,
    // "Trap_Status_Support": a file the user opens keeps it. Both in the form's section.)

    // The 802.11g AP-mode names CBox11gAPMode offers, as a comma list.
    std::string ApModeList;
    // -- end of the reader's section --

    // ---- Filters, DHCP Server and monitor pages ----
    // The RogueAP list last left with a row selected, which Del acts on: 1 the rogue-AP list, 2
    // the AP list, 0 neither. Kept for the program's run.
    int LastRogueList = 0;
    // -- end of the filters, DHCP and monitor section --
};

// The names under which the main window hands a paste target to this editor: they are the shared
// holder's fields.
namespace Vnx_7350v240 {
inline std::string& PasteTargetIP = PasteTarget.PasteTargetIP;
inline bool& PastePending = PasteTarget.PastePending;
}  // namespace Vnx_7350v240
