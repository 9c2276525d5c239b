// TEditorFormBase: the form both configuration editors derive from (TConfig_VNX_7350,
// TVNX_7350V240). Its components are those of the base form resource both editors' resources
// inherit (EditorFormBase.form), with the controls each editor places where its own layout has
// them. What the editors do alike is written here once: the flags the pages, the reader, the
// writer and Apply share, the four display modes, the bottom buttons Apply (its frame and
// hand-over), Check All, Clear Checks, Refresh, Open, Save and Exit, the handlers that call a
// page's rules written once (General, Wireless, Security and WEP keys, AP Mode's remote AP lists,
// DHCP Server, Filters, the guest SSIDs, Multi-SSID with VLAN), the Apply checks of the DHCP
// Server and guest SSID pages, the monitor pages' list loads, site survey, client list, rogue-AP
// filters and system log, and the steps of creation, of a read and of a copy that both take. The
// form resource binds these handlers by name like the editor's own.
//
// Each editor gives what is its own through the virtual functions below (the handlers a load
// re-runs, the commands of a read, Apply's checks in its order, ...) and the values in which the
// firmware generations differ (TEditorDifferences).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "AclList.h"
#include "ConfigForm.h"
#include "EditorFormBase.form.h"
#include "EditorState.h"
#include "MssidProfile.h"
#include "StaticPool.h"

// How a multi-SSID key edit is read: its shown text, or its raw text.
enum class MssidKeyRead { Shown, Raw };

// What the firmware generations do differently in the code both editors share.
struct TEditorDifferences {
    // The editor of firmware 2.50 and later (its factory settings: FactorySettingLines).
    bool Newer = false;
    // Apply's writer sees a copy's mode (it then writes each copy target as one device);
    // otherwise the mode is cleared before the write.
    bool WriterSeesCopyMode = false;
    // A static DHCP entry needs a gateway.
    bool StaticEntryNeedsGateway = false;
    // Editing a static DHCP entry asks an echo of a changed address.
    bool StaticEditPingsNewAddress = false;
    // How the multi-SSID page's key edits are read.
    MssidKeyRead MssidKeys = MssidKeyRead::Shown;
    // The pause, in ticks, between rogue-AP detection and the load of its list (none when 0).
    int RogueDetectPause = 0;
    // The writer: an authentication line of "Open System/Shared Key" changes places with the line
    // after it.
    bool AuthLineBeforeNext = false;
    // The writer: the 802.11a band of the rogue-AP page counts only together with another band
    // (the form hides the 802.11a box).
    bool Band11aOnlyWithOthers = false;
    // The reader: a dynamic-pool entry that ended early keeps only the part not consumed.
    bool DynamicPoolKeepsRestOfShort = false;
    // Apply's multi-SSID rules: with profiles beside WDS, Super G stays on in the bridge modes.
    bool BridgeModesKeepSuperG = false;
    // Apply's multi-SSID rules: how a profile's para value ends when WPA takes its key slot.
    MssidVlanTail MssidTail = MssidVlanTail::OneBlank;
};

class DhcpPage;

class TEditorFormBase : public TConfig_Form, public TEditorFormBaseComponents {
public:
    // sharedState: the shared part of the editor's own state, which may not be constructed yet.
    TEditorFormBase(TComponent* AOwner, TEditorState& sharedState, const TEditorDifferences& generation);
    ~TEditorFormBase() override;

    // The state both editors keep under one name each. Each editor's own State (its TConfigState
    // or TV240State) is this object with what that editor adds; the name is the same in the code
    // both share and in each editor's own.
    TEditorState& State;
    // What this editor's firmware generation does differently.
    const TEditorDifferences Generation;

    // The reader's static-pool dialog, kept from load to load.
    TStaticPoolEntryReader StaticPoolEntries;

    // True only while an XR handler runs an AP-mode handler: the AP-mode handler then leaves the
    // XR combos alone.
    bool XrGuard = false;
    // Set by a copy between devices that loaded; Apply writes in copy mode and clears it. A read,
    // the multiple-device mode and Exit clear it too.
    bool CopyMode = false;
    // Set by the multiple-device mode, which keeps the device's name and address out: one name
    // and one address for several devices would be the same on every device.
    bool MultipleDeviceMode = false;
    // True while the form holds a whole configuration: the last load that reached the form (a
    // device's file, an opened .dcf or a copy) succeeded and no reset came after it; an Open whose
    // file was refused reaches nothing and changes nothing. Apply writes nothing else: a form
    // reset by a failed read would erase the device's lists.
    bool LoadedContent = false;
    // While a copy runs: the upload of the target's own configuration, read in the same operation
    // before the source's is loaded; the settings the source lacks show the target's.
    std::string PasteOriginFile;

    // ---- What each editor gives ----
    // Re-runs the change handlers that derive enabled and visible states from the values.
    virtual void AdjustConfigFormView() = 0;
    // The captioned companion boxes follow their group boxes (Check All, Clear Checks).
    virtual void FollowCompanionBoxes() = 0;
    // A read's commands for the row, its configuration uploaded into file.
    virtual void QueueRead(TListItem* row, const std::string& file) = 0;
    // Apply's checks of the pages in the editor's order: true when every check passed.
    virtual bool RunApplySteps() = 0;
    // The writer's text for the form into LBoxCfgFile (the device row's model line first when
    // there is a row); throws when a line cannot be written.
    virtual void BuildConfigLines(TListItem* device) = 0;
    // The lines read into the form (none: the form only reset) and the view after them: 0, or
    // -1. deviceFile: a device's upload, else a file the user opened.
    virtual int LoadLines(const TStringList* read, bool deviceFile) = 0;
    // The RogueAP page's filter controls from the rogue-AP settings read.
    virtual void ApplyRogueApSettings() = 0;
    // The VLAN column of the multi-SSID list as the VLAN state has it.
    virtual void RefreshMssidVlanColumn() = 0;
    // The handlers of each editor's own that the shared rules run.
    virtual void CBox11aSuperAChange(TObject* Sender) = 0;
    virtual void CBox11gAPModeChange(TObject* Sender) = 0;
    virtual void CBox11gAuthTypeChange(TObject* Sender) = 0;
    virtual void CBox11gRateControlChange(TObject* Sender) = 0;
    virtual void CBoxAutoChannelScanChange(TObject* Sender) = 0;
    virtual void CBoxKeySizeChange(TObject* Sender) = 0;
    virtual void CBoxMIndexChange(TObject* Sender) = 0;
    virtual void CBoxMSecruChange(TObject* Sender) = 0;
    virtual void CBoxSNMPStatusChange(TObject* Sender) = 0;
    virtual void ChkMultiSSIDverClick(TObject* Sender) = 0;
    virtual void ChkVLANStateClick(TObject* Sender) = 0;

    // True when the text is a decimal integer from min to max; otherwise the conversion error
    // ("Error" box) or the range message ("Warning" box) is shown and the result is false.
    bool IntCheck(int min, int max, const std::string& text);

    // ---- Modes: one device, or one configuration for several ----
    void SetDeviceConfigMode() override;
    void SetMultipleDeviceConfigMode() override;
    void SetReadConfigMode() override;
    void SetEditConfigMode() override;

    // ---- The view a load leaves ----
    // The first steps of AdjustConfigFormView in both editors: the AP modes, the 802.11g
    // authentication shown as the reader took it (authType) and both radios' authentication, the
    // access lists' modes, and Super A while the 802.11a radio is on.
    void AdjustRadioViews(const std::string& authType);
    // The View File page's list: the key table's lines.
    void ShowKeyTableLines();

    // ---- Loading ----
    // A device's configuration file into the form (0, or -1 when there is no file or it cannot be
    // read); "" only resets the form.
    int LoadConfigFile(const std::string& fileName) override;
    // A .dcf file the user opened; same results.
    int OpenConfigFile(const std::string& fileName);

    // ---- Device operations ----
    // The first selected device's configuration into the form through the command queue: the
    // form reset, then the commands of the form's generation (QueueRead). What follows is no copy.
    void ReadConfiguration() override;

    // ---- Bottom buttons: Apply, Check All, Clear Checks, Refresh, Exit ----
    // Apply: only a configuration that a read, an opened file or a copy brought whole is written
    // (the form that a failed read has reset would erase the device's lists and settings). The
    // form's own steps check the pages in its order (RunApplySteps); when they pass, the editor
    // hides, hands the write to the main window's apply operation (the copy targets in copy mode,
    // else the selected rows) and closes. A copy is applied once: its mode is cleared however the
    // write ends, and already before it where the form's writer is to see no copy mode
    // (Generation.WriterSeesCopyMode).
    void BtnWriteConfigClick(TObject*);
    void Button1Click(TObject*);
    void Button2Click(TObject*);
    void BtnReadConfigClick(TObject*);
    void ConfigButtonsBtnExitClick(TObject*);

    // ---- Filters page: the access-control MAC lists of both radios (the rules: AclList) ----
    void Btn11aAclMacAddClick(TObject*);
    void Btn11bAclMacAddClick(TObject*);
    void Btn11aAclMacDelClick(TObject*);
    void Btn11bAclMacDelClick(TObject*);
    void LB11aAclMacClick(TObject*);
    void LB11bAclMacClick(TObject*);
    void Ed11aAclMacChange(TObject*);
    void Ed11bAclMacChange(TObject*);
    void CBox11aAclModeChange(TObject*);
    void CBox11bAclModeChange(TObject*);

    // ---- Open and Save: a .dcf file through the dialogs (DcfFiles) ----
    void ConfigButtonsBtnOpenConfigClick(TObject*);
    void ConfigButtonsBtnSaveConfigClick(TObject*);

    // ---- WEP keys: the device's form ("0x1a 0x2b ...", "EMPTY", "KEEP") and the editor's ----
    std::string WepKeyFromDevice(const std::string& keyText);
    std::string WepKeyToDevice(const std::string& keyText);

    // ---- General page (the rules: GeneralPage) ----
    void CBoxDhcpCliStatusChange(TObject*);
    void CBoxLoadBalanceChange(TObject*);
    void EdUserLimitExit(TObject*);
    void ChkTrapstatusClick(TObject*);
    void CBoxConsoleProtocolChange(TObject*);
    // The telnet time-out and switch decide nothing on the page.
    void CBoxTelnetTimeoutChange(TObject*);
    void ChkTelnetClick(TObject*);

    // ---- Wireless page (the rules: WirelessPage) ----
    void CBox11aChannelChange(TObject* Sender);
    void Chk11aWirelessMouseUp(TObject*, TMouseButton, TShiftState, int, int);
    void CBox11aXRChange(TObject*);
    // The 802.11g numeric fields: beacon interval (a blank one emptied), DTIM period, the
    // fragmentation and RTS thresholds.
    void EdBconIntervalExit(TObject* Sender);
    void EdDtimExit(TObject* Sender);
    void EdThresholdExit(TObject* Sender);
    void CBox11bChannelChange(TObject*);
    void Ed11bSSidExit(TObject*);

    // ---- Security page (the rules: SecurityPage) ----
    void CBox11aAuthTypeChange(TObject*);
    void CBox11gAuthTypeExit(TObject*);
    void EdGrpKeyUpdIntevalExit(TObject* Sender);
    void EdRadiusPortExit(TObject* Sender);
    void Ed11gRadiusSecretExit(TObject*);

    // ---- Security: WEP keys (the rules: WepKeyPage; an 802.11a key left as characters is each
    // form's own, Ed11aWepKey1Exit) ----
    void CBox11gWepKeyLenChange(TObject* Sender);
    void CBox11aWepKeyLenChange(TObject* Sender);
    void CBox11gWepKeyAH1Change(TObject* Sender);
    void CBox11aWepKeyAH1Change(TObject* Sender);
    void Ed11gWepKey1Change(TObject*);
    void Ed11gWepKey1toUserKeyPress(TObject*, char& Key);
    void Ed11gWepKey1toUserExit(TObject*);
    void CBox11gKeyIdxChange(TObject*);
    void CBox11gWepStatusChange(TObject*);
    // The active 802.11g key's entry edit taken into its key edit (leaving an entry edit, Apply):
    // false when the entry was refused, with its message shown and the focus on the entry edit.
    bool TakeActiveWepKeyEntry();

    // ---- AP Mode page: the 802.11a mode and both radios' remote AP lists (the rules: ApModePage) ----
    void CBox11aAPModeChange(TObject*);
    void Btn11aRemoteAPMacAddClick(TObject*);
    void Btn11gRemoteAPMacAddClick(TObject*);
    void Btn11aRemoteAPMacDelClick(TObject*);
    void Btn11gRemoteAPMacDelClick(TObject*);
    void Ed11aRemoteAPMacChange(TObject*);
    void Ed11gRemoteAPMacChange(TObject*);
    void LB11aRemoteAPMacClick(TObject*);
    void LB11gRemoteAPMacClick(TObject*);

    // ---- DHCP Server page (the rules: DhcpPage; the generations differ in the static pool's
    // Add and Edit: Generation.StaticEntryNeedsGateway, StaticEditPingsNewAddress) ----
    void BtnStaticPoolAddClick(TObject*);
    void BtnStaticPoolEditClick(TObject*);
    void BtnStaticPoolDelClick(TObject*);
    // EdDynaPool from the pool's fields; empty address panels become "0.0.0.0".
    void RebuildDynamicPoolLine();
    void DynaPollExit(TObject* Sender);
    void EdDynaRangeEnter(TObject*);
    void EdLeaseTimeEnter(TObject*);
    void CBoxDHCPSvrControlChange(TObject*);
    // Apply's checks of the page: false, with the message shown, when one refuses.
    bool ApplyDhcpServerChecks();

    // ---- Multi-SSID page: the guest SSIDs (the rules: GuestSsidPage; Apply's checks, only while
    // the page is shown: GuestSsidRules) ----
    void ChkMultiSSIDClick(TObject*);
    void Chk11gSSIDStatus1Click(TObject* Sender);
    void CBox11gSecurity1Change(TObject* Sender);
    void CBox11gKeyType1Change(TObject* Sender);
    void CBox11gKeySize1Change(TObject* Sender);
    void CBox11gKeyIndex1Change(TObject* Sender);
    void Ed11gSSID1Exit(TObject* Sender);
    bool ApplyGuestSsidChecks();

    // ---- Multi-SSID with VLAN page (the rules: MssidPage; each editor reads its key edits its
    // own way: Generation.MssidKeys) ----
    // The store's rows appended to the visible list, in order.
    void CopyMssidRows();
    // The primary's key of its active slot into the page's key fields.
    void LoadMssidKeyFields();
    // The para value of the entry the page shows.
    std::string BuildMssidParaValue();
    void EdSSIDExit(TObject*);
    void EdGroupIDExit(TObject*);
    void CBoxKeyTypeChange(TObject*);
    void EdWepKeyChange(TObject*);
    void EdWepKeytoUserExit(TObject*);
    void EdWepKeytoUserKeyPress(TObject*, char& Key);

    // ---- Monitor pages: the list files the engine's load steps hand back (MonitorFetch) ----
    int LoadSiteSurveyFile(const std::string& fileName) override;
    int LoadRogueApListFile(const std::string& fileName) override;
    int LoadApListFile(const std::string& fileName) override;
    int LoadClientInfoFile(const std::string& fileName) override;
    int LoadLogFile(const std::string& fileName) override;
    // Every monitor list empty (the site survey, the clients, the rogue APs, the AP list, the
    // system log, with the lines each was read from): a read of a device starts with them so, and
    // no device's editor shows another device's lists.
    void ForgetMonitorLists();

    // ---- Monitor pages: site survey, client information, rogue-AP filters, system log ----
    void BT_SitSurveyClick(TObject*);
    void BT_ClientClick(TObject*);
    // A network picked from the site survey becomes the root AP (its BSSID) and the SSID.
    void LVSiteSurveySelectItem(TObject*, TListItem* Item, bool);
    // An ad-hoc network has no WPA: its filter leaves the WPA kinds out.
    void RBtnAPHocClick(TObject*);
    void RBtnAPBssClick(TObject*);
    void RBtnBothClick(TObject*);
    // Rogue-AP detection with the page's filters; the older generation pauses before the load
    // (Generation.RogueDetectPause ticks; none when 0).
    void BtnRogueAPDetectClick(TObject*);
    // The rogue-AP scan's filters as the device takes them: the BSS type 1, 2 or 3 (none chosen:
    // 3), the security kinds' bits, the bands' sum.
    std::string RogueBssTypeCode();
    std::string RogueSecurityCode();
    std::string RogueBandCode();
    // The system log at the levels the page enables; the raw lines of the last fetch go before
    // the device is asked, the table keeps its rows until the new log is loaded.
    void BT_LogClick(TObject*);
    void BT_LogClearClick(TObject*);

protected:
    // The security kinds of the rogue-AP filters in the order of their bits (OFF 1, WEP 2, ...
    // WPA-Auto-Personal 128).
    std::array<TCheckBox*, 8> SecurityKinds();
    // Add and Delete on the RogueAP page once the editor has found that they apply: the selected
    // rogue AP into the AP list, the selected entry out of `list` (the rogue-AP list or the AP
    // list). The list the device changes is emptied before it is asked, so that a run it does not
    // answer leaves no row that could name another entry; an entry a request cannot name is not
    // sent, and the page says so.
    void AddSelectedRogueAp();
    void DeleteSelectedEntry(TListView* list);

    // The page control, Refresh and Apply while a read or a copy runs; enabled again however it
    // ends.
    class DeviceWork {
    public:
        explicit DeviceWork(TEditorFormBase& form) : F(form) { Enable(false); }
        ~DeviceWork() { Enable(true); }
        DeviceWork(const DeviceWork&) = delete;
        DeviceWork& operator=(const DeviceWork&) = delete;

    private:
        void Enable(bool enabled) {
            F.PageConfig->SetEnabled(enabled);
            F.BtnReadConfig->SetEnabled(enabled);
            F.BtnWriteConfig->SetEnabled(enabled);
        }
        TEditorFormBase& F;
    };

    // The read and upload time-out: the upload time and the tolerance, in ticks.
    static int UploadTicks();

    // The first steps of creation: the first page, the list of configuration lines, the interface
    // texts from system.ini (both editors read the same section).
    void StartCreation();
    // The start state that ends creation: the multi-SSID page's switches off, every group checked
    // but the address, which stays out of a configuration until the user ticks it, and the view
    // the values give. Creation counts as a load: the handlers hold back what is meant for the
    // user until it is done.
    void FinishCreation();

    // A copy's rows: false, with the message shown, when either is missing.
    static bool CopyRowsGiven(const TListItem* source, const TListItem* target);
    // The copy itself: the form reset, the target's own configuration uploaded, then the source's,
    // which is loaded on behalf of the target (the target row takes the load's status) over the
    // target's for what it lacks. Only a copy that loaded is applied as a copy.
    void QueueCopy(TListItem* source, TListItem* target);

private:
    static size_t ItemCount(const TListBox* list);
    DhcpPage Dhcp();

    // The six WPA kinds of the rogue-AP filters: unchecked when they go out of use.
    void EnableWpaFilters(bool enabled);

    // The bottom buttons each mode shows; Exit, Check All and Clear Checks are always shown.
    void ShowButtons(bool apply, bool refresh, bool open, bool save);
    // The modes for one device: the name and address boxes open, as a freshly started program
    // has them (the name ticked, the address not), whatever the last window left.
    void OneDeviceView();
    // A group's box ticked or unticked with its group following, whatever its state was.
    void SetGroupBox(TCheckBox* box, bool checked);
    void Uncheck(TCheckBox* box) { SetGroupBox(box, false); }
    // Check All and Clear Checks also reach the radio settings outside any group.
    void EnableRadioExtras(bool enabled);
    // The 802.11a mode list holds lower-case items, the 802.11g one capitalised items; each list
    // compares with its own texts.
    AclListControls Acl11a();
    AclListControls Acl11g();
};
