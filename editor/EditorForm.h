// TEditorForm: the base of both configuration editors' forms (TConfig_VNX_7350, TVNX_7350V240).
// Both forms have the same controls under the same names wherever the firmware generations agree,
// so what they do alike is written here once over the form: the flags the pages, the reader, the
// writer and Apply share, the four display modes, the bottom buttons Apply (its frame and
// hand-over), Check All, Clear Checks, Refresh, Open, Save and Exit, the handlers that call a
// page's rules written once (General, Wireless, Security and WEP keys, AP Mode's remote AP lists,
// DHCP Server, Filters, the guest SSIDs, Multi-SSID with VLAN) and the Apply checks of the DHCP
// Server and guest SSID pages, the monitor pages' list loads, site survey, client list, rogue-AP
// filters and system log, and the steps of creation, of a read and of a copy that both take. The
// form's resource binds these handlers by name like the form's own.
//
// Each form gives what is its own: AdjustConfigFormView (the change handlers a load re-runs),
// FollowCompanionBoxes (the captioned boxes that follow their group boxes), QueueRead (the
// commands of a read), RunApplySteps (Apply's checks in the form's order), OpenConfigFile and the
// constants in which the firmware generations differ (WriterSeesCopyMode, StaticEntryNeedsGateway,
// StaticEditPingsNewAddress, MssidKeys, RogueDetectPause). The state both keep is SharedState.
#pragma once

#include <array>
#include <string>

#include "AclList.h"
#include "ApModeRules.h"
#include "Application.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigForm.h"
#include "DcfFiles.h"
#include "DeviceConfigText.h"
#include "DhcpPage.h"
#include "EditorFormBase.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "GeneralPage.h"
#include "GuestSsidPage.h"
#include "GuestSsidRules.h"
#include "IntCheck.h"
#include "KsChkGroups.h"
#include "KsInterfaceText.h"
#include "MainFormBase.h"
#include "Mask.h"
#include "MonitorFetch.h"
#include "MssidPage.h"
#include "MssidRows.h"
#include "ApModePage.h"
#include "WirelessPage.h"
#include "ScopeExit.h"
#include "SecurityPage.h"
#include "StaticPool.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WepKeyPage.h"

template <class Form>
class TEditorForm : public TEditorFormBase {
public:
    TEditorForm(TComponent* AOwner, TEditorState& sharedState) : TEditorFormBase(AOwner, sharedState) {}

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
    // True while the form holds a whole configuration: the last load (a device's file, an opened
    // .dcf or a copy) succeeded and no reset came after it. Apply writes nothing else: a form
    // reset by a failed read would erase the device's lists.
    bool LoadedContent = false;

    // True when the text is a decimal integer from min to max; otherwise the conversion error
    // ("Error" box) or the range message ("Warning" box) is shown and the result is false.
    bool IntCheck(int min, int max, const std::string& text) { return ::IntCheck(min, max, text); }

    // ---- Modes: one device, or one configuration for several ----
    void SetDeviceConfigMode() override {
        SetCaption("Device Configuration");
        ShowButtons(true, true, true, true);
        OneDeviceView();
    }
    void SetMultipleDeviceConfigMode() override {
        Form& f = Self();
        MultipleDeviceMode = true;
        SetCaption("Mutilple Device Configuration");
        ShowButtons(true, false, true, true);
        for (TCheckBox* box : {f.ChkDeviceName, f.ChkIP}) {
            box->SetEnabled(true);
            Uncheck(box);
        }
        f.ChkDeviceName->SetEnabled(false);
        f.ChkIP->SetEnabled(false);
        f.LabelIPMask->SetEnabled(false);
        // A copy is one device's configuration for one other device.
        CopyMode = false;
    }
    void SetReadConfigMode() override {
        SetCaption("Read Configurations");
        ShowButtons(false, true, false, true);
        OneDeviceView();
    }
    void SetEditConfigMode() override {
        SetCaption("Edit Configurations");
        ShowButtons(false, false, true, true);
        OneDeviceView();
    }

    // ---- The view a load leaves ----
    // The first steps of AdjustConfigFormView in both editors: the AP modes, the 802.11g
    // authentication shown as the reader took it (authType) and both radios' authentication, the
    // access lists' modes, and Super A while the 802.11a radio is on.
    void AdjustRadioViews(const std::string& authType) {
        Form& f = Self();
        f.CBox11aAPModeChange(f.CBox11aAPMode);
        f.CBox11gAPModeChange(f.CBox11gAPMode);
        f.CBox11gAuthType->SetItemIndex(f.CBox11gAuthType->Items()->IndexOf(authType));
        f.CBox11aAuthTypeChange(f.CBox11aAuthType);
        f.CBox11gAuthTypeChange(f.CBox11gAuthType);
        CBox11aAclModeChange(f.CBox11aAclMode);
        CBox11bAclModeChange(f.CBox11bAclMode);
        if (f.Chk11aWireless->Checked()) f.CBox11aSuperAChange(f.CBox11aSuperA);
    }
    // The View File page's list: the key table's lines.
    void ShowKeyTableLines() {
        TStrings* lines = Self().LBoxCfgFile->Items();
        lines->BeginUpdate();
        lines->Clear();
        for (int i = 0; i < KeyTable->Count(); ++i) lines->Add(KeyTable->Strings(i));
        lines->EndUpdate();
    }

    // ---- Device operations ----
    // The first selected device's configuration into the form through the command queue: the
    // form reset, then the commands of the form's generation (QueueRead). What follows is no copy.
    void ReadConfiguration() override {
        CopyMode = false;
        TListItem* row = MainForm && MainForm->DeviceListView ? MainForm->DeviceListView->Selected() : nullptr;
        if (!row || !CommandQueue1) return;
        const DeviceWork busy(Self());
        SetDeviceStatus(row, ".....");
        LoadConfigFile("");
        Self().QueueRead(row, DeviceFile(MainForm->AppDir, row, ".RD"));
        CommandQueue1->Run();
    }

    // ---- Bottom buttons: Apply, Check All, Clear Checks, Refresh, Exit ----
    // Apply: only a configuration that a read, an opened file or a copy brought whole is written
    // (the form that a failed read has reset would erase the device's lists and settings). The
    // form's own steps check the pages in its order (RunApplySteps); when they pass, the editor
    // hides, hands the write to the main window's apply operation (the copy targets in copy mode,
    // else the selected rows) and closes. A copy is applied once: its mode is cleared however the
    // write ends, and already before it where the form's writer is to see no copy mode
    // (Form::WriterSeesCopyMode).
    void BtnWriteConfigClick(TObject*) {
        if (!LoadedContent) {
            ShowMessage(
                "There is no configuration to apply: the last read or open did not succeed. "
                "Please press Refresh or open a configuration file first.");
            return;
        }
        if (!Self().RunApplySteps()) return;

        SetVisible(false);
        if (MainForm) {
            if (CopyMode) {
                const ScopeExit once([this] { CopyMode = false; });
                if (!Form::WriterSeesCopyMode) CopyMode = false;
                MainForm->ApplyConfiguration("");
            } else {
                MainForm->ApplyConfiguration("upconfig");
            }
        }
        Close();
    }
    void Button1Click(TObject*) {
        Form& f = Self();
        EnableRadioExtras(true);
        CheckAllGroups();
        f.AdjustConfigFormView();
        f.FollowCompanionBoxes();
    }
    void Button2Click(TObject*) {
        Form& f = Self();
        EnableRadioExtras(false);
        f.Chk11gWireless->SetChecked(false);
        UncheckAllGroups();
        f.FollowCompanionBoxes();
    }
    void BtnReadConfigClick(TObject*) { ReadConfiguration(); }
    void ConfigButtonsBtnExitClick(TObject*) {
        if (CommandQueue1) CommandQueue1->Clear();
        CopyMode = false;
    }

    // ---- Filters page: the access-control MAC lists of both radios (the rules: AclList) ----
    void Btn11aAclMacAddClick(TObject*) {
        DebugTrace("Btn11aAclMacAddClick\n");
        AclAddMac(Acl11a());
    }
    void Btn11bAclMacAddClick(TObject*) { AclAddMac(Acl11g()); }
    void Btn11aAclMacDelClick(TObject*) { AclDeleteMac(Acl11a()); }
    void Btn11bAclMacDelClick(TObject*) { AclDeleteMac(Acl11g()); }
    void LB11aAclMacClick(TObject*) { AclShowSelectedMac(Acl11a()); }
    void LB11bAclMacClick(TObject*) { AclShowSelectedMac(Acl11g()); }
    void Ed11aAclMacChange(TObject*) { AclSelectTypedMac(Acl11a()); }
    void Ed11bAclMacChange(TObject*) { AclSelectTypedMac(Acl11g()); }
    void CBox11aAclModeChange(TObject*) { AclFollowMode(Acl11a()); }
    void CBox11bAclModeChange(TObject*) { AclFollowMode(Acl11g()); }

    // ---- Open and Save: a .dcf file through the dialogs (DcfFiles) ----
    void ConfigButtonsBtnOpenConfigClick(TObject*) {
        Form& f = Self();
        OpenDcfFromDialog(*this, *f.OpenDialog, *f.SaveDialog,
                          [&f](const std::string& name) { return f.OpenConfigFile(name); });
    }
    void ConfigButtonsBtnSaveConfigClick(TObject*) { SaveDcfFromDialog(*this, *Self().OpenDialog, *Self().SaveDialog); }

    // ---- WEP keys: the device's form ("0x1a 0x2b ...", "EMPTY", "KEEP") and the editor's ----
    std::string WepKeyFromDevice(const std::string& keyText) { return ::WepKeyFromDevice(keyText); }
    std::string WepKeyToDevice(const std::string& keyText) { return ::WepKeyToDevice(keyText); }

    // ---- General page (the rules: GeneralPage) ----
    void CBoxDhcpCliStatusChange(TObject*) {
        SharedState.DhcpClientEnabled = general_page::DhcpClientChange(Self(), MultipleDeviceMode);
    }
    void CBoxLoadBalanceChange(TObject*) { general_page::LoadBalanceChange(Self()); }
    void EdUserLimitExit(TObject*) { general_page::UserLimitExit(Self()); }
    void ChkTrapstatusClick(TObject*) { general_page::TrapStatusClick(Self()); }
    void CBoxConsoleProtocolChange(TObject*) { general_page::ConsoleProtocolChange(Self()); }
    // The telnet time-out and switch decide nothing on the page.
    void CBoxTelnetTimeoutChange(TObject*) {}
    void ChkTelnetClick(TObject*) {}

    // ---- Wireless page (the rules: PageWireless) ----
    void CBox11aChannelChange(TObject* Sender) {
        if (auto* combo = dynamic_cast<TComboBox*>(Sender)) combo->SetStyle(csDropDownList);
    }
    void Chk11aWirelessMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
        Form& f = Self();
        if (f.Chk11aWireless->Checked()) f.CBox11aSuperAChange(f.CBox11aSuperA);
    }
    void CBox11aXRChange(TObject*) { XrChange11a(Self()); }
    // The 802.11g numeric fields: beacon interval (a blank one emptied), DTIM period, the
    // fragmentation and RTS thresholds.
    void EdBconIntervalExit(TObject* Sender) {
        ExitNumericEdit(*this, Sender, true, [this](const std::string& text) { return IntCheck(20, 1000, text); });
    }
    void EdDtimExit(TObject* Sender) {
        ExitNumericEdit(*this, Sender, false, [this](const std::string& text) { return IntCheck(1, 255, text); });
    }
    void EdThresholdExit(TObject* Sender) {
        ExitNumericEdit(*this, Sender, false, [this](const std::string& text) { return IntCheck(256, 2346, text); });
    }
    void CBox11bChannelChange(TObject*) { Channel11gChange(Self()); }
    void Ed11bSSidExit(TObject*) { MasterSsidExit(Self()); }

    // ---- Security page (the rules: SecurityPage) ----
    void CBox11aAuthTypeChange(TObject*) { SecurityPage<Form>(Self()).AuthType11aChange(); }
    void CBox11gAuthTypeExit(TObject*) {
        Form& f = Self();
        f.EdSecurity->SetText(f.CBox11gAuthType->Text());
        ExitControl(f.CBox11gAuthType);
    }
    void EdGrpKeyUpdIntevalExit(TObject* Sender) { SecurityPage<Form>(Self()).CheckRangeOrZero(Sender, 300, 9999999); }
    void EdRadiusPortExit(TObject* Sender) { SecurityPage<Form>(Self()).CheckRangeOrZero(Sender, 1, 65535); }
    void Ed11gRadiusSecretExit(TObject*) { SecurityPage<Form>::CheckSecret(Self().Ed11gRadiusSecret, "Radius Secret"); }

    // ---- Security: WEP keys (the rules: WepKeyPage; an 802.11a key left as characters is each
    // form's own, Ed11aWepKey1Exit) ----
    void CBox11gWepKeyLenChange(TObject* Sender) { WepKeyPage<Form>(Self()).SizeChosen(Sender, false); }
    void CBox11aWepKeyLenChange(TObject* Sender) { WepKeyPage<Form>(Self()).SizeChosen(Sender, true); }
    void CBox11gWepKeyAH1Change(TObject* Sender) { WepKeyPage<Form>(Self()).ModeChosen(Sender, false); }
    void CBox11aWepKeyAH1Change(TObject* Sender) { WepKeyPage<Form>(Self()).ModeChosen(Sender, true); }
    void Ed11gWepKey1Change(TObject*) { WepKeyPage<Form>(Self()).MirrorEntries(); }
    void Ed11gWepKey1toUserKeyPress(TObject*, char& Key) { WepKeyPage<Form>(Self()).EntryKeyPress(Key); }
    void Ed11gWepKey1toUserExit(TObject*) { TakeActiveWepKeyEntry(); }
    void CBox11gKeyIdxChange(TObject*) { WepKeyPage<Form>(Self()).KeyIndexChange(); }
    void CBox11gWepStatusChange(TObject*) { WepKeyPage<Form>(Self()).WepStatusChange(); }
    // The active 802.11g key's entry edit taken into its key edit (leaving an entry edit, Apply):
    // false when the entry was refused, with its message shown and the focus on the entry edit.
    bool TakeActiveWepKeyEntry() { return WepKeyPage<Form>(Self()).TakeActiveEntry(); }

    // ---- AP Mode page: the 802.11a mode and both radios' remote AP lists (PageApMode) ----
    void CBox11aAPModeChange(TObject*) {
        Form& f = Self();
        ApplyApMode11a(f.CBox11aAPMode->Text(), f.Label11aAPModeMacAddress, f.RemoteAPMacPanel11a, f.LB11aRemoteAPMac,
                       f.Ed11aRootMac);
    }
    void Btn11aRemoteAPMacAddClick(TObject*) {
        Form& f = Self();
        AddRemoteAp(f.Ed11aRemoteAPMac, f.LB11aRemoteAPMac,
                    RemoteApMacRefusal11a(f.CBox11aAPMode->Text(), ItemCount(f.LB11aRemoteAPMac)));
    }
    void Btn11gRemoteAPMacAddClick(TObject*) {
        Form& f = Self();
        AddRemoteAp(f.Ed11gRemoteAPMac, f.LB11gRemoteAPMac,
                    RemoteApMacRefusal11g(f.CBox11gAPMode->Text(), ItemCount(f.LB11gRemoteAPMac)));
    }
    void Btn11aRemoteAPMacDelClick(TObject*) { DeleteRemoteAp(Self().Ed11aRemoteAPMac, Self().LB11aRemoteAPMac); }
    void Btn11gRemoteAPMacDelClick(TObject*) { DeleteRemoteAp(Self().Ed11gRemoteAPMac, Self().LB11gRemoteAPMac); }
    void Ed11aRemoteAPMacChange(TObject*) { SelectRemoteAp(Self().Ed11aRemoteAPMac, Self().LB11aRemoteAPMac); }
    void Ed11gRemoteAPMacChange(TObject*) { SelectRemoteAp(Self().Ed11gRemoteAPMac, Self().LB11gRemoteAPMac); }
    void LB11aRemoteAPMacClick(TObject*) { TakeRemoteAp(Self().Ed11aRemoteAPMac, Self().LB11aRemoteAPMac); }
    void LB11gRemoteAPMacClick(TObject*) { TakeRemoteAp(Self().Ed11gRemoteAPMac, Self().LB11gRemoteAPMac); }

    // ---- DHCP Server page (the rules: DhcpPage; the generations differ in the static pool's
    // Add and Edit: Form::StaticEntryNeedsGateway, Form::StaticEditPingsNewAddress) ----
    void BtnStaticPoolAddClick(TObject*) { Dhcp().StaticPoolAdd(Form::StaticEntryNeedsGateway); }
    void BtnStaticPoolEditClick(TObject*) { Dhcp().StaticPoolEdit(Form::StaticEditPingsNewAddress); }
    void BtnStaticPoolDelClick(TObject*) { Dhcp().StaticPoolDelete(); }
    // EdDynaPool from the pool's fields; empty address panels become "0.0.0.0".
    void RebuildDynamicPoolLine() { Dhcp().RebuildDynamicPoolLine(); }
    void DynaPollExit(TObject* Sender) { Dhcp().DynamicPoolExit(Sender); }
    void EdDynaRangeEnter(TObject*) { Dhcp().RangeEnter(); }
    void EdLeaseTimeEnter(TObject*) { Dhcp().LeaseTimeEnter(); }
    void CBoxDHCPSvrControlChange(TObject*) { Dhcp().ServerControlChange(); }
    // Apply's checks of the page: false, with the message shown, when one refuses.
    bool ApplyDhcpServerChecks() { return Dhcp().ApplyChecks(); }

    // ---- Multi-SSID page: the guest SSIDs (the rules: GuestSsidPage; Apply's checks, only while
    // the page is shown: GuestSsidRules) ----
    void ChkMultiSSIDClick(TObject*) { GuestSsidPage<Form>(Self()).MultiSsidClick(); }
    void Chk11gSSIDStatus1Click(TObject* Sender) { GuestSsidPage<Form>(Self()).StatusClick(Sender); }
    void CBox11gSecurity1Change(TObject* Sender) { GuestSsidPage<Form>(Self()).SecurityChange(Sender); }
    void CBox11gKeyType1Change(TObject* Sender) { GuestSsidPage<Form>(Self()).KeyTypeChange(Sender); }
    void CBox11gKeySize1Change(TObject* Sender) { GuestSsidPage<Form>(Self()).KeySizeChange(Sender); }
    void CBox11gKeyIndex1Change(TObject* Sender) { GuestSsidPage<Form>(Self()).KeyIndexChange(Sender); }
    void Ed11gSSID1Exit(TObject* Sender) { GuestSsidPage<Form>(Self()).SsidExit(Sender); }
    bool ApplyGuestSsidChecks() { return ApplyGuestSsidRules(Self()); }

    // ---- Multi-SSID with VLAN page (the rules: MssidPage; each editor reads its key edits its
    // own way: Form::MssidKeys) ----
    // The store's rows appended to the visible list, in order.
    void CopyMssidRows() { AppendMssidRows(Self().LVMultiSSID11g, Self().LVMultiSSID); }
    // The primary's key of its active slot into the page's key fields.
    void LoadMssidKeyFields() { MssidPage<Form>(Self()).LoadKeyFields(Form::MssidKeys); }
    // The para value of the entry the page shows.
    std::string BuildMssidParaValue() {
        return MssidPage<Form>(Self()).BuildParaValue(Form::MssidKeys, SharedState.UseAsciiCodes);
    }
    void EdSSIDExit(TObject*) { MssidPage<Form>(Self()).SsidExit(); }
    void EdGroupIDExit(TObject*) { MssidPage<Form>(Self()).GroupIdExit(); }
    void CBoxKeyTypeChange(TObject*) { MssidPage<Form>(Self()).KeyTypeChange(); }
    void EdWepKeyChange(TObject*) { MssidPage<Form>(Self()).MirrorKey(Form::MssidKeys); }
    void EdWepKeytoUserExit(TObject*) { MssidPage<Form>(Self()).EntryExit(); }
    void EdWepKeytoUserKeyPress(TObject*, char& Key) { MssidPage<Form>(Self()).EntryKeyPress(Key); }

    // ---- Monitor pages: the list files the engine's load steps hand back (MonitorFetch) ----
    int LoadSiteSurveyFile(const std::string& fileName) override {
        Form& f = Self();
        return LoadMonitorList(fileName, &TConfig_Form::ParseSiteSurveyFile, f.LBSiteSurey, f.LVSiteSurvey);
    }
    int LoadRogueApListFile(const std::string& fileName) override {
        Form& f = Self();
        return LoadMonitorList(fileName, &TConfig_Form::ParseApListFile, f.LBSiteSurey, f.LVRogueAPList);
    }
    int LoadApListFile(const std::string& fileName) override {
        Form& f = Self();
        return LoadMonitorList(fileName, &TConfig_Form::ParseApListFile, f.LBSiteSurey, f.LVAPList);
    }
    int LoadClientInfoFile(const std::string& fileName) override {
        Form& f = Self();
        return LoadMonitorList(fileName, &TConfig_Form::ParseClientInfoFile, f.LBClientInfo, f.LVClientInfo);
    }
    int LoadLogFile(const std::string& fileName) override {
        Form& f = Self();
        return LoadMonitorLog(fileName, f.LBLog, f.LVLog);
    }

    // ---- Monitor pages: site survey, client information, rogue-AP filters, system log ----
    void BT_SitSurveyClick(TObject*) {
        FetchMonitorList(this, CmdPutSiteSurvey, CmdLoadSiteSurvey, "sitesurvey", MainForm->SiteSurveyTime,
                         "Get site survey", "Get sitesurvey...", "The site survey", Self().LVSiteSurvey);
    }
    void BT_ClientClick(TObject*) {
        FetchMonitorList(this, CmdPutClientInfo, CmdLoadClientInfo, "clientinfo", MainForm->ClientInfoTime,
                         "Get Client Info", "Get Client Info...", "The client list");
    }
    // A network picked from the site survey becomes the root AP (its BSSID) and the SSID.
    void LVSiteSurveySelectItem(TObject*, TListItem* Item, bool) {
        if (!Item) return;
        Form& f = Self();
        TStrings* sub = Item->SubItems();
        f.Ed11gRootMac->SetText(sub->Count() > 0 ? sub->Strings(0) : std::string());
        f.Ed11gRootSSID->SetText(Item->Caption());
        f.Ed11bSSid->SetText(Item->Caption());
        ExitControl(f.Ed11gRootMac);
    }
    // An ad-hoc network has no WPA: its filter leaves the WPA kinds out.
    void RBtnAPHocClick(TObject*) { EnableWpaFilters(!Self().RBtnAPHoc->Checked()); }
    void RBtnAPBssClick(TObject*) {
        if (Self().RBtnAPBss->Checked()) EnableWpaFilters(true);
    }
    void RBtnBothClick(TObject*) {
        if (Self().RBtnBoth->Checked()) EnableWpaFilters(true);
    }
    // Rogue-AP detection with the page's filters; the older generation pauses before the load
    // (Form::RogueDetectPause ticks; none when 0).
    void BtnRogueAPDetectClick(TObject*) {
        CommandQueue1->CheckIdle();
        TListItem* row = MonitoredDevice();
        if (!row) return;
        const std::string file = MonitorFile("rogueAP");
        SetDeviceStatus(row, ".....");
        CommandQueue1->AddCommand(CmdDetectRogue, row, MonitorUploadTicks(), MainForm->AccessPassword,
                                  RogueBssTypeCode(), RogueSecurityCode(), RogueBandCode(), file);
        if (Form::RogueDetectPause > 0) CommandQueue1->AddCommand(CmdWaitAll, nullptr, Form::RogueDetectPause, "..");
        CommandQueue1->AddCommand(CmdLoadDetect, row, 0, file);
        RunMonitorQueue(this, row, "Rogue AP", "Rogue AP...", {file}, "The rogue AP list");
    }
    // The rogue-AP scan's filters as the device takes them: the BSS type 1, 2 or 3 (none chosen:
    // 3), the security kinds' bits, the bands' sum.
    std::string RogueBssTypeCode() {
        Form& f = Self();
        if (f.RBtnAPBss->Checked()) return "1";
        if (f.RBtnAPHoc->Checked()) return "2";
        return "3";
    }
    std::string RogueSecurityCode() {
        int sum = 0;
        int bit = 1;
        for (const TCheckBox* box : SecurityKinds()) {
            if (box->Checked()) sum += bit;
            bit <<= 1;
        }
        return std::to_string(sum);
    }
    std::string RogueBandCode() {
        Form& f = Self();
        return std::to_string(RogueBandMask(f.ChkBand11a->Checked(), f.ChkBand11b->Checked(), f.ChkBand11g->Checked()));
    }
    // The system log at the levels the page enables; the lines read last stay until a new log
    // arrives: a log that does not come leaves the page as it was.
    void BT_LogClick(TObject*) {
        CommandQueue1->CheckIdle();
        TListItem* row = MonitoredDevice();
        if (!row) return;
        Form& f = Self();
        const auto level = [](const TComboBox* box) { return std::string(box->Text() == "Enable" ? "1" : "0"); };
        const std::string file = MonitorFile("Log");
        SetDeviceStatus(row, ".....");
        CommandQueue1->AddCommand(CmdPutSystemLog, row, 0, MainForm->AccessPassword, level(f.CBoxSystem),
                                  level(f.CBoxWireless), level(f.CBoxNotice), file);
        CommandQueue1->AddCommand(CmdDelay, nullptr, 1500);
        CommandQueue1->AddCommand(CmdLoadLog, row, 0, file);
        RunMonitorQueue(this, row, "Log", "Logging ...", {file}, "The system log");
    }
    void BT_LogClearClick(TObject*) { ClearDeviceLog(this, Self().LVLog); }

protected:
    // The security kinds of the rogue-AP filters in the order of their bits (OFF 1, WEP 2, ...
    // WPA-Auto-Personal 128).
    std::array<TCheckBox*, 8> SecurityKinds() {
        Form& f = Self();
        return {f.ChkSecurityOff,     f.ChkSecurityWep,     f.ChkSecurityWPAenter,   f.ChkSecurityWPAperson,
                f.ChkSecuritywpa2eap, f.ChkSecuritywpa2psk, f.ChkSecuritywpaautoeap, f.ChkSecuritywpaautopsk};
    }

    // The page control, Refresh and Apply while a read or a copy runs; enabled again however it
    // ends.
    class DeviceWork {
    public:
        explicit DeviceWork(Form& form) : F(form) { Enable(false); }
        ~DeviceWork() { Enable(true); }
        DeviceWork(const DeviceWork&) = delete;
        DeviceWork& operator=(const DeviceWork&) = delete;

    private:
        void Enable(bool enabled) {
            F.PageConfig->SetEnabled(enabled);
            F.BtnReadConfig->SetEnabled(enabled);
            F.BtnWriteConfig->SetEnabled(enabled);
        }
        Form& F;
    };

    // The read and upload time-out: the upload time and the tolerance, in ticks.
    static int UploadTicks() { return SettingTicks(MainForm->ConfigUploadTime, MainForm->TimingTolerance); }

    // The first steps of creation: the first page, the list of configuration lines, the interface
    // texts from system.ini (both editors read the same section).
    void StartCreation() {
        Form& f = Self();
        f.PageConfig->SetActivePage(f.TabShtComm);
        ConfigListBox = f.LBoxCfgFile;
        const std::string appDir = MainForm ? MainForm->AppDir : ExtractFilePath(Application->ExeName());
        LoadComponentProperties(this, appDir + "system.ini", "Config_VNX_7350", appDir + "bmp");
    }
    // The start state that ends creation: the multi-SSID page's switches off, every group checked
    // but the address, which stays out of a configuration until the user ticks it, and the view
    // the values give. Creation counts as a load: the handlers hold back what is meant for the
    // user until it is done.
    void FinishCreation() {
        Form& f = Self();
        SharedState.ConfigLoaded = false;
        f.ChkVLANState->SetChecked(false);
        f.ChkMultiSSIDver->SetChecked(false);
        CheckAllGroups();
        f.AdjustConfigFormView();
        if (f.ChkIP->Enabled()) Uncheck(f.ChkIP);
        f.TabShtConst->SetTabVisible(false);
        SharedState.ConfigLoaded = true;
    }

    // A copy's rows: false, with the message shown, when either is missing.
    static bool CopyRowsGiven(const TListItem* source, const TListItem* target) {
        if (!source) {
            ShowMessage("source is NULL,Please choose again");
            return false;
        }
        if (!target) {
            ShowMessage("target is NULL,Please choose again");
            return false;
        }
        return true;
    }
    // The copy itself: the form reset, the source's file uploaded and loaded on behalf of the
    // target (the target row takes the load's status). Only a copy that loaded is applied as a copy.
    void QueueCopy(TListItem* source, TListItem* target) {
        SetDeviceStatus(source, ".....");
        LoadConfigFile("");
        const std::string file = DeviceFile(MainForm->AppDir, source, ".RD");
        CommandQueue1->AddCommand(CmdReadConfig, source, UploadTicks(), MainForm->AccessPassword, file);
        SetDeviceStatus(target, ".....");
        CommandQueue1->AddCommand(CmdLoadConfig, target, 0, file);
        CommandQueue1->Run();
        CopyMode = LoadedContent;
    }

private:
    Form& Self() { return static_cast<Form&>(*this); }

    static size_t ItemCount(const TListBox* list) { return static_cast<size_t>(list->Items()->Count()); }
    DhcpPage<Form> Dhcp() { return DhcpPage<Form>(Self(), SharedState.UseAsciiCodes); }

    // The six WPA kinds of the rogue-AP filters: unchecked when they go out of use.
    void EnableWpaFilters(bool enabled) {
        const std::array<TCheckBox*, 8> kinds = SecurityKinds();
        for (size_t i = 2; i < kinds.size(); ++i) {
            if (!enabled) kinds[i]->SetChecked(false);
            kinds[i]->SetEnabled(enabled);
        }
    }

    // The bottom buttons each mode shows; Exit, Check All and Clear Checks are always shown.
    void ShowButtons(bool apply, bool refresh, bool open, bool save) {
        Form& f = Self();
        f.BtnWriteConfig->SetVisible(apply);
        f.BtnReadConfig->SetVisible(refresh);
        f.BtnOpenConfig->SetVisible(open);
        f.BtnSaveConfig->SetVisible(save);
    }
    // The modes for one device: its name and address may be checked again.
    void OneDeviceView() {
        Form& f = Self();
        MultipleDeviceMode = false;
        f.ChkDeviceName->SetEnabled(true);
        f.ChkIP->SetEnabled(true);
        f.LabelIPMask->SetEnabled(true);
    }
    // A group's box unchecked with its group following, whatever its state was.
    void Uncheck(TCheckBox* box) {
        if (box->Checked())
            box->SetChecked(false);
        else
            CheckGroups->GroupBoxClick(box);
    }
    // Check All and Clear Checks also reach the radio settings outside any group.
    void EnableRadioExtras(bool enabled) {
        Form& f = Self();
        for (TControl* c : {static_cast<TControl*>(f.CBox11gWMM), static_cast<TControl*>(f.CBox11gshortpreamble),
                            static_cast<TControl*>(f.CBoxAutoChannelScan)}) {
            c->SetEnabled(enabled);
        }
    }
    // The 802.11a mode list holds lower-case items, the 802.11g one capitalised items; each list
    // compares with its own texts.
    AclListControls Acl11a() {
        Form& f = Self();
        return {f.CBox11aAclMode, f.Panel11aAclMac, f.LB11aAclMac, f.Ed11aAclMac, "accept", "reject"};
    }
    AclListControls Acl11g() {
        Form& f = Self();
        return {f.CBox11bAclMode, f.Panel11gAclMac, f.LB11bAclMac, f.Ed11bAclMac, "Accept", "Reject"};
    }
};
