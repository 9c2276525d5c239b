/*
 * Answers the events of the access-point editor form and keeps its modes, mostly by handing each
 * event to a page object or helper that is built for that one call and works on the form's
 * controls. What lasts between events therefore lives in the form: the controls, State, Generation
 * and flags such as CopyMode and LoadedContent. Work with a device takes another path: a handler
 * marks the device's row, queues commands on CommandQueue1 that name a file the device fills and
 * then a load of that same file, and runs the queue. Stale lists are emptied before the queue
 * runs, and values read from a selection are taken before that.
 */
#include "EditorFormBase.h"

#include "ApModePage.h"
#include "Application.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "DcfFiles.h"
#include "DhcpPage.h"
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
#include "ReaderSteps.h"
#include "ScopeExit.h"
#include "SecurityPage.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WepKeyPage.h"
#include "WirelessPage.h"

TEditorFormBase::TEditorFormBase(TComponent* AOwner, TEditorState& sharedState, const TEditorDifferences& generation)
    : TConfig_Form(AOwner), State(sharedState), Generation(generation) {}

TEditorFormBase::~TEditorFormBase() = default;

// Differs from OpenConfigFile only in the flag given to the reader; both have the lines come back
// through LoadLines, so a change in how lines are taken in reaches both ways of loading.
int TEditorFormBase::LoadConfigFile(const std::string& fileName) {
    return config_reader::LoadConfigurationFile(
        *this, fileName, true,
        [this](const TStringList* read, bool deviceFile) { return LoadLines(read, deviceFile); });
}

int TEditorFormBase::OpenConfigFile(const std::string& fileName) {
    return config_reader::LoadConfigurationFile(
        *this, fileName, false,
        [this](const TStringList* read, bool deviceFile) { return LoadLines(read, deviceFile); });
}

// The leading :: picks the free function. Without it the member would find itself by name and call
// itself without end; WepKeyFromDevice and WepKeyToDevice below depend on the same qualifier.
bool TEditorFormBase::IntCheck(int min, int max, const std::string& text) { return ::IntCheck(min, max, text); }

void TEditorFormBase::SetDeviceConfigMode() {
    SetCaption("Device Configuration");
    ShowButtons(true, true, true, true);
    OneDeviceView();
}

// Refresh is the one button hidden here. The name and address boxes are enabled while they are
// unticked and disabled only afterwards, so they end both unticked and out of the user's reach;
// OneDeviceView enables them again for the other modes.
void TEditorFormBase::SetMultipleDeviceConfigMode() {
    MultipleDeviceMode = true;
    SetCaption("Mutilple Device Configuration");
    ShowButtons(true, false, true, true);
    for (TCheckBox* box : {ChkDeviceName, ChkIP}) {
        box->SetEnabled(true);
        Uncheck(box);
    }
    ChkDeviceName->SetEnabled(false);
    ChkIP->SetEnabled(false);
    LabelIPMask->SetEnabled(false);
    // A copy is one device's configuration for one other device.
    CopyMode = false;
}

void TEditorFormBase::SetReadConfigMode() {
    SetCaption("Read Configurations");
    ShowButtons(false, true, false, true);
    OneDeviceView();
}

void TEditorFormBase::SetEditConfigMode() {
    SetCaption("Edit Configurations");
    ShowButtons(false, false, true, true);
    OneDeviceView();
}

// Calls the change handlers directly so that the dependent controls follow values set in code. The
// 11g authentication type is selected after the AP mode handlers and before the authentication
// handlers, which then see the wanted entry. A text that is not in the list gives index -1, which
// leaves the box with no selection.
void TEditorFormBase::AdjustRadioViews(const std::string& authType) {
    CBox11aAPModeChange(CBox11aAPMode);
    CBox11gAPModeChange(CBox11gAPMode);
    CBox11gAuthType->SetItemIndex(CBox11gAuthType->Items()->IndexOf(authType));
    CBox11aAuthTypeChange(CBox11aAuthType);
    CBox11gAuthTypeChange(CBox11gAuthType);
    CBox11aAclModeChange(CBox11aAclMode);
    CBox11bAclModeChange(CBox11bAclMode);
    if (Chk11aWireless->Checked()) CBox11aSuperAChange(CBox11aSuperA);
}

void TEditorFormBase::ShowKeyTableLines() {
    TStrings* lines = LBoxCfgFile->Items();
    // BeginUpdate and EndUpdate hold back repainting while the box is refilled; they must stay
    // paired, or the list box stops redrawing.
    lines->BeginUpdate();
    lines->Clear();
    for (int i = 0; i < KeyTable->Count(); ++i) lines->Add(KeyTable->Strings(i));
    lines->EndUpdate();
}

void TEditorFormBase::ReadConfiguration() {
    // Cleared before the checks below, so asking for a read ends a pending copy even when no row
    // is selected and nothing is read.
    CopyMode = false;
    TListItem* row = MainForm && MainForm->DeviceListView ? MainForm->DeviceListView->Selected() : nullptr;
    if (!row || !CommandQueue1) return;
    // Lives until the function returns and so spans Run. It is made only after the checks, so a
    // call that does nothing never marks the form as busy.
    const DeviceWork busy(*this);
    SetDeviceStatus(row, ".....");
    ForgetMonitorLists();
    LoadConfigFile("");
    QueueRead(row, DeviceFile(MainForm->AppDir, row, ".RD"));
    CommandQueue1->Run();
}

// The order matters: nothing is applied without loaded content, RunApplySteps can still refuse
// while the form is on screen, and only then is the form hidden, the configuration applied and the
// form closed. A refusal leaves the form open with the user's entries.
void TEditorFormBase::BtnWriteConfigClick(TObject*) {
    if (!LoadedContent) {
        ShowMessage(
            "There is no configuration to apply: the last read or open did not succeed. "
            "Please press Refresh or open a configuration file first.");
        return;
    }
    if (!RunApplySteps()) return;

    SetVisible(false);
    if (MainForm) {
        if (CopyMode) {
            // A copy is good for one apply. The guard clears CopyMode when the block is left, also
            // by an exception, so the next apply cannot be taken for a copy.
            const ScopeExit once([this] { CopyMode = false; });
            // Where the generation's writer is not meant to see the copy, the flag must already be
            // down when ApplyConfiguration starts; clearing it through the guard alone would be
            // too late.
            if (!Generation.WriterSeesCopyMode) CopyMode = false;
            MainForm->ApplyConfiguration("");
        } else {
            MainForm->ApplyConfiguration("upconfig");
        }
    }
    Close();
}

// The opposite of Button2Click: the extra radio controls are enabled here and disabled there. In
// both, FollowCompanionBoxes comes last, because it has to see the final ticks of the groups.
void TEditorFormBase::Button1Click(TObject*) {
    EnableRadioExtras(true);
    CheckAllGroups();
    AdjustConfigFormView();
    FollowCompanionBoxes();
}

void TEditorFormBase::Button2Click(TObject*) {
    EnableRadioExtras(false);
    Chk11gWireless->SetChecked(false);
    UncheckAllGroups();
    FollowCompanionBoxes();
}

void TEditorFormBase::BtnReadConfigClick(TObject*) { ReadConfiguration(); }

// Drops the commands still waiting, so that they do not run on for a window the user has left, and
// ends a pending copy.
void TEditorFormBase::ConfigButtonsBtnExitClick(TObject*) {
    if (CommandQueue1) CommandQueue1->Clear();
    CopyMode = false;
}

void TEditorFormBase::Btn11aAclMacAddClick(TObject*) {
    DebugTrace("Btn11aAclMacAddClick\n");
    AclAddMac(Acl11a());
}

void TEditorFormBase::Btn11bAclMacAddClick(TObject*) { AclAddMac(Acl11g()); }

void TEditorFormBase::Btn11aAclMacDelClick(TObject*) { AclDeleteMac(Acl11a()); }

void TEditorFormBase::Btn11bAclMacDelClick(TObject*) { AclDeleteMac(Acl11g()); }

void TEditorFormBase::LB11aAclMacClick(TObject*) { AclShowSelectedMac(Acl11a()); }

void TEditorFormBase::LB11bAclMacClick(TObject*) { AclShowSelectedMac(Acl11g()); }

void TEditorFormBase::Ed11aAclMacChange(TObject*) { AclSelectTypedMac(Acl11a()); }

void TEditorFormBase::Ed11bAclMacChange(TObject*) { AclSelectTypedMac(Acl11g()); }

void TEditorFormBase::CBox11aAclModeChange(TObject*) { AclFollowMode(Acl11a()); }

void TEditorFormBase::CBox11bAclModeChange(TObject*) { AclFollowMode(Acl11g()); }

void TEditorFormBase::ConfigButtonsBtnOpenConfigClick(TObject*) {
    OpenDcfFromDialog(*this, *OpenDialog, *SaveDialog,
                      [this](const std::string& name) { return OpenConfigFile(name); });
}

void TEditorFormBase::ConfigButtonsBtnSaveConfigClick(TObject*) { SaveDcfFromDialog(*this, *OpenDialog, *SaveDialog); }

std::string TEditorFormBase::WepKeyFromDevice(const std::string& keyText) { return ::WepKeyFromDevice(keyText); }

std::string TEditorFormBase::WepKeyToDevice(const std::string& keyText) { return ::WepKeyToDevice(keyText); }

void TEditorFormBase::CBoxDhcpCliStatusChange(TObject*) {
    State.DhcpClientEnabled = general_page::DhcpClientChange(*this, MultipleDeviceMode);
}

void TEditorFormBase::CBoxLoadBalanceChange(TObject*) { general_page::LoadBalanceChange(*this); }

void TEditorFormBase::EdUserLimitExit(TObject*) { general_page::UserLimitExit(*this); }

void TEditorFormBase::ChkTrapstatusClick(TObject*) { general_page::TrapStatusClick(*this); }

void TEditorFormBase::CBoxConsoleProtocolChange(TObject*) { general_page::ConsoleProtocolChange(*this); }

void TEditorFormBase::CBoxTelnetTimeoutChange(TObject*) {}

void TEditorFormBase::ChkTelnetClick(TObject*) {}

// Once a channel has been chosen the box becomes a pure drop-down list, which takes no typed text.
// A sender that is not a combo box makes the cast give null and is ignored.
void TEditorFormBase::CBox11aChannelChange(TObject* Sender) {
    if (auto* combo = dynamic_cast<TComboBox*>(Sender)) combo->SetStyle(csDropDownList);
}

// A mouse event, so ticking the box in code does not come through here. AdjustRadioViews makes the
// same call under the same condition for that case.
void TEditorFormBase::Chk11aWirelessMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (Chk11aWireless->Checked()) CBox11aSuperAChange(CBox11aSuperA);
}

void TEditorFormBase::CBox11aXRChange(TObject*) { XrChange11a(*this); }

// The edit is reached through Sender, so this handler and the two after it can each serve more
// than one field. The lambda carries the range; a new limit is changed there.
void TEditorFormBase::EdBconIntervalExit(TObject* Sender) {
    ExitNumericEdit(*this, Sender, true, [this](const std::string& text) { return IntCheck(20, 1000, text); });
}

void TEditorFormBase::EdDtimExit(TObject* Sender) {
    ExitNumericEdit(*this, Sender, false, [this](const std::string& text) { return IntCheck(1, 255, text); });
}

void TEditorFormBase::EdThresholdExit(TObject* Sender) {
    ExitNumericEdit(*this, Sender, false, [this](const std::string& text) { return IntCheck(256, 2346, text); });
}

void TEditorFormBase::CBox11bChannelChange(TObject*) { Channel11gChange(*this); }

void TEditorFormBase::Ed11bSSidExit(TObject*) { MasterSsidExit(*this); }

void TEditorFormBase::CBox11aAuthTypeChange(TObject*) { SecurityPage(*this).AuthType11aChange(); }

// EdSecurity receives the chosen text before ExitControl runs, so whatever the exit sets off finds
// the two in agreement.
void TEditorFormBase::CBox11gAuthTypeExit(TObject*) {
    EdSecurity->SetText(CBox11gAuthType->Text());
    ExitControl(CBox11gAuthType);
}

void TEditorFormBase::EdGrpKeyUpdIntevalExit(TObject* Sender) {
    SecurityPage(*this).CheckRangeOrZero(Sender, 300, 9999999);
}

void TEditorFormBase::EdRadiusPortExit(TObject* Sender) { SecurityPage(*this).CheckRangeOrZero(Sender, 1, 65535); }

void TEditorFormBase::Ed11gRadiusSecretExit(TObject*) { SecurityPage::CheckSecret(Ed11gRadiusSecret, "Radius Secret"); }

// The flag names the radio whose box sent the event: false for 11g, true for 11a. The same
// convention holds for the ModeChosen handlers below, so a box must be wired to the handler of its
// own radio.
void TEditorFormBase::CBox11gWepKeyLenChange(TObject* Sender) { WepKeyPage(*this).SizeChosen(Sender, false); }

void TEditorFormBase::CBox11aWepKeyLenChange(TObject* Sender) { WepKeyPage(*this).SizeChosen(Sender, true); }

void TEditorFormBase::CBox11gWepKeyAH1Change(TObject* Sender) { WepKeyPage(*this).ModeChosen(Sender, false); }

void TEditorFormBase::CBox11aWepKeyAH1Change(TObject* Sender) { WepKeyPage(*this).ModeChosen(Sender, true); }

void TEditorFormBase::Ed11gWepKey1Change(TObject*) { WepKeyPage(*this).MirrorEntries(); }

void TEditorFormBase::Ed11gWepKey1toUserKeyPress(TObject*, char& Key) { WepKeyPage(*this).EntryKeyPress(Key); }

// Leaving the field takes the entry over but drops the result; code that must know whether the
// entry was accepted calls TakeActiveWepKeyEntry itself.
void TEditorFormBase::Ed11gWepKey1toUserExit(TObject*) { TakeActiveWepKeyEntry(); }

void TEditorFormBase::CBox11gKeyIdxChange(TObject*) { WepKeyPage(*this).KeyIndexChange(); }

void TEditorFormBase::CBox11gWepStatusChange(TObject*) { WepKeyPage(*this).WepStatusChange(); }

bool TEditorFormBase::TakeActiveWepKeyEntry() { return WepKeyPage(*this).TakeActiveEntry(); }

void TEditorFormBase::CBox11aAPModeChange(TObject*) {
    ApplyApMode11a(CBox11aAPMode->Text(), Label11aAPModeMacAddress, RemoteAPMacPanel11a, LB11aRemoteAPMac,
                   Ed11aRootMac);
}

// The refusal is worked out from the mode's text and the number of addresses listed before
// AddRemoteAp is entered, so the count does not include the address about to be added. The 11g
// handler does the same with its own rule.
void TEditorFormBase::Btn11aRemoteAPMacAddClick(TObject*) {
    AddRemoteAp(Ed11aRemoteAPMac, LB11aRemoteAPMac,
                RemoteApMacRefusal11a(CBox11aAPMode->Text(), ItemCount(LB11aRemoteAPMac)));
}

void TEditorFormBase::Btn11gRemoteAPMacAddClick(TObject*) {
    AddRemoteAp(Ed11gRemoteAPMac, LB11gRemoteAPMac,
                RemoteApMacRefusal11g(CBox11gAPMode->Text(), ItemCount(LB11gRemoteAPMac)));
}

void TEditorFormBase::Btn11aRemoteAPMacDelClick(TObject*) { DeleteRemoteAp(Ed11aRemoteAPMac, LB11aRemoteAPMac); }

void TEditorFormBase::Btn11gRemoteAPMacDelClick(TObject*) { DeleteRemoteAp(Ed11gRemoteAPMac, LB11gRemoteAPMac); }

void TEditorFormBase::Ed11aRemoteAPMacChange(TObject*) { SelectRemoteAp(Ed11aRemoteAPMac, LB11aRemoteAPMac); }

void TEditorFormBase::Ed11gRemoteAPMacChange(TObject*) { SelectRemoteAp(Ed11gRemoteAPMac, LB11gRemoteAPMac); }

void TEditorFormBase::LB11aRemoteAPMacClick(TObject*) { TakeRemoteAp(Ed11aRemoteAPMac, LB11aRemoteAPMac); }

void TEditorFormBase::LB11gRemoteAPMacClick(TObject*) { TakeRemoteAp(Ed11gRemoteAPMac, LB11gRemoteAPMac); }

void TEditorFormBase::BtnStaticPoolAddClick(TObject*) { Dhcp().StaticPoolAdd(Generation.StaticEntryNeedsGateway); }

void TEditorFormBase::BtnStaticPoolEditClick(TObject*) { Dhcp().StaticPoolEdit(Generation.StaticEditPingsNewAddress); }

void TEditorFormBase::BtnStaticPoolDelClick(TObject*) { Dhcp().StaticPoolDelete(); }

void TEditorFormBase::RebuildDynamicPoolLine() { Dhcp().RebuildDynamicPoolLine(); }

void TEditorFormBase::DynaPollExit(TObject* Sender) { Dhcp().DynamicPoolExit(Sender); }

void TEditorFormBase::EdDynaRangeEnter(TObject*) { Dhcp().RangeEnter(); }

void TEditorFormBase::EdLeaseTimeEnter(TObject*) { Dhcp().LeaseTimeEnter(); }

void TEditorFormBase::CBoxDHCPSvrControlChange(TObject*) { Dhcp().ServerControlChange(); }

bool TEditorFormBase::ApplyDhcpServerChecks() { return Dhcp().ApplyChecks(); }

void TEditorFormBase::ChkMultiSSIDClick(TObject*) { GuestSsidPage(*this).MultiSsidClick(); }

void TEditorFormBase::Chk11gSSIDStatus1Click(TObject* Sender) { GuestSsidPage(*this).StatusClick(Sender); }

void TEditorFormBase::CBox11gSecurity1Change(TObject* Sender) { GuestSsidPage(*this).SecurityChange(Sender); }

void TEditorFormBase::CBox11gKeyType1Change(TObject* Sender) { GuestSsidPage(*this).KeyTypeChange(Sender); }

void TEditorFormBase::CBox11gKeySize1Change(TObject* Sender) { GuestSsidPage(*this).KeySizeChange(Sender); }

void TEditorFormBase::CBox11gKeyIndex1Change(TObject* Sender) { GuestSsidPage(*this).KeyIndexChange(Sender); }

void TEditorFormBase::Ed11gSSID1Exit(TObject* Sender) { GuestSsidPage(*this).SsidExit(Sender); }

bool TEditorFormBase::ApplyGuestSsidChecks() { return ApplyGuestSsidRules(*this); }

void TEditorFormBase::CopyMssidRows() { AppendMssidRows(LVMultiSSID11g, LVMultiSSID); }

// Loading the key fields, building the value in BuildMssidParaValue and mirroring in
// EdWepKeyChange all take the same Generation.MssidKeys. Keep them on one value, or keys would be
// loaded under one rule and written back under another.
void TEditorFormBase::LoadMssidKeyFields() { MssidPage(*this).LoadKeyFields(Generation.MssidKeys); }

std::string TEditorFormBase::BuildMssidParaValue() {
    return MssidPage(*this).BuildParaValue(Generation.MssidKeys, State.UseAsciiCodes);
}

void TEditorFormBase::EdSSIDExit(TObject*) { MssidPage(*this).SsidExit(); }

void TEditorFormBase::EdGroupIDExit(TObject*) { MssidPage(*this).GroupIdExit(); }

void TEditorFormBase::CBoxKeyTypeChange(TObject*) { MssidPage(*this).KeyTypeChange(); }

void TEditorFormBase::EdWepKeyChange(TObject*) { MssidPage(*this).MirrorKey(Generation.MssidKeys); }

void TEditorFormBase::EdWepKeytoUserExit(TObject*) { MssidPage(*this).EntryExit(); }

void TEditorFormBase::EdWepKeytoUserKeyPress(TObject*, char& Key) { MssidPage(*this).EntryKeyPress(Key); }

int TEditorFormBase::LoadSiteSurveyFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseSiteSurveyFile, LBSiteSurey, LVSiteSurvey);
}

// The rogue list and the AP list share one parser and differ only in the table they fill. Together
// with the site survey they also share LBSiteSurey as their line box, so its content cannot be
// tied to one of the three tables.
int TEditorFormBase::LoadRogueApListFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseApListFile, LBSiteSurey, LVRogueAPList);
}

int TEditorFormBase::LoadApListFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseApListFile, LBSiteSurey, LVAPList);
}

int TEditorFormBase::LoadClientInfoFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseClientInfoFile, LBClientInfo, LVClientInfo);
}

int TEditorFormBase::LoadLogFile(const std::string& fileName) { return LoadMonitorLog(fileName, LBLog, LVLog); }

// Run before a read or a copy, so lists fetched earlier do not stand beside the new configuration.
// A monitor table or line box added to the form has to be added here too.
void TEditorFormBase::ForgetMonitorLists() {
    for (TListView* view : {LVSiteSurvey, LVClientInfo, LVRogueAPList, LVAPList, LVLog}) view->Items()->Clear();
    for (TListBox* lines : {LBSiteSurey, LBClientInfo, LBLog}) lines->Items()->Clear();
}

void TEditorFormBase::BT_SitSurveyClick(TObject*) {
    FetchMonitorList(this, CmdPutSiteSurvey, CmdLoadSiteSurvey, "sitesurvey", "Get site survey", "Get sitesurvey...",
                     "The site survey", LVSiteSurvey);
}

void TEditorFormBase::BT_ClientClick(TObject*) {
    FetchMonitorList(this, CmdPutClientInfo, CmdLoadClientInfo, "clientinfo", "Get Client Info", "Get Client Info...",
                     "The client list");
}

// Picking a found network fills the root address from the row's first sub-item, and both the root
// SSID and the radio's own SSID from its caption. A row without sub-items gives an empty address
// rather than an out-of-range read. ExitControl comes last, when all three texts are in place.
void TEditorFormBase::LVSiteSurveySelectItem(TObject*, TListItem* Item, bool) {
    if (!Item) return;
    TStrings* sub = Item->SubItems();
    Ed11gRootMac->SetText(sub->Count() > 0 ? sub->Strings(0) : std::string());
    Ed11gRootSSID->SetText(Item->Caption());
    Ed11bSSid->SetText(Item->Caption());
    ExitControl(Ed11gRootMac);
}

// The WPA filters are shut only while the ad hoc choice is ticked; the other two choices open them
// again.
void TEditorFormBase::RBtnAPHocClick(TObject*) { EnableWpaFilters(!RBtnAPHoc->Checked()); }

void TEditorFormBase::RBtnAPBssClick(TObject*) {
    if (RBtnAPBss->Checked()) EnableWpaFilters(true);
}

void TEditorFormBase::RBtnBothClick(TObject*) {
    if (RBtnBoth->Checked()) EnableWpaFilters(true);
}

void TEditorFormBase::BtnRogueAPDetectClick(TObject*) {
    // Asked before anything is changed, ahead of emptying the list and marking the row.
    CommandQueue1->CheckIdle();
    TListItem* row = MonitoredDevice();
    if (!row) return;
    // One name serves the detect and the load command: the load must read the very file the scan
    // was told to fill.
    const std::string file = MonitorFile("rogueAP");
    // Only the list this scan brings may show, and none when it does not come.
    LVRogueAPList->Items()->Clear();
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdDetectRogue, row, MonitorUploadTicks(), MainForm->AccessPassword, RogueBssTypeCode(),
                              RogueSecurityCode(), RogueBandCode(), file);
    // The pause stands between the scan and the load, and only for generations that set one; with
    // 0 the load follows the scan directly.
    if (Generation.RogueDetectPause > 0)
        CommandQueue1->AddCommand(CmdWaitAll, nullptr, Generation.RogueDetectPause, "..");
    CommandQueue1->AddCommand(CmdLoadDetect, row, 0, file);
    RunMonitorQueue(this, row, "Rogue AP", "Rogue AP...", {file}, "The rogue AP list", "the list");
}

void TEditorFormBase::AddSelectedRogueAp() {
    TListItem* row = MonitoredDevice();
    if (!row) return;
    // Must be read before the list is emptied below, since clearing the rows also loses the
    // selection. A result of 0 ends the call with the list untouched and nothing queued.
    const int n = SelectedEntryNumber(LVRogueAPList, "added");
    if (n == 0) return;
    // The device uploads its rogue-AP list under the first name and its AP list under the second.
    const std::string rogueList = MonitorFile("addfromrougeap");
    const std::string apList = MonitorFile("addtoroguelist");
    LVRogueAPList->Items()->Clear();
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdAddRogueAP, row, 0, MainForm->AccessPassword, std::to_string(n), rogueList, apList);
    CommandQueue1->AddCommand(CmdLoadRogueAndAPList, row, 0, rogueList, apList);
    RunMonitorQueue(this, row, "Add to Rogue AP", "Add to Rogue AP...", {rogueList, apList},
                    "The rogue AP and AP lists", "the rogue AP list");
}

void TEditorFormBase::DeleteSelectedEntry(TListView* list) {
    TListItem* row = MonitoredDevice();
    if (!row) return;
    const int n = SelectedEntryNumber(list, "deleted");
    if (n == 0) return;
    // One routine serves both lists, and this flag picks the commands, file name and texts
    // together. Any list other than LVRogueAPList is treated as the AP list, so a third list would
    // need its own case.
    const bool rogue = list == LVRogueAPList;
    const std::string file = MonitorFile(rogue ? "delfromrogueap" : "delfromaplist");
    const std::string title = rogue ? "Delect from Rogue AP" : "Delect form AP List";
    list->Items()->Clear();
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(rogue ? CmdDeleteRogueAP : CmdDeleteAPListEntry, row, 0, MainForm->AccessPassword,
                              std::to_string(n), file);
    CommandQueue1->AddCommand(rogue ? CmdLoadRogueList : CmdLoadAPList, row, 0, file);
    RunMonitorQueue(this, row, title, title + "...", {file}, rogue ? "The rogue AP list" : "The AP list", "the list");
}

// Neither of the first two choices ticked means both kinds, "3"; that is also the answer when no
// button is ticked at all.
std::string TEditorFormBase::RogueBssTypeCode() {
    if (RBtnAPBss->Checked()) return "1";
    if (RBtnAPHoc->Checked()) return "2";
    return "3";
}

// Adds one bit per ticked box, in the order of SecurityKinds: ChkSecurityOff is 1, ChkSecurityWep
// 2, ChkSecurityWPAenter 4, and so on up to 128. ChkSecurityOff with ChkSecuritywpa2psk gives 1 +
// 32 = "33"; all eight give "255" and none gives "0".
std::string TEditorFormBase::RogueSecurityCode() {
    int sum = 0;
    int bit = 1;
    for (const TCheckBox* box : SecurityKinds()) {
        if (box->Checked()) sum += bit;
        // Shifted for unticked boxes as well, so that a box keeps its weight whatever stands
        // before it.
        bit <<= 1;
    }
    return std::to_string(sum);
}

std::string TEditorFormBase::RogueBandCode() {
    return std::to_string(RogueBandMask(ChkBand11a->Checked(), ChkBand11b->Checked(), ChkBand11g->Checked()));
}

void TEditorFormBase::BT_LogClick(TObject*) {
    CommandQueue1->CheckIdle();
    TListItem* row = MonitoredDevice();
    if (!row) return;
    // Only the exact text "Enable" counts as on; any other text, an empty box included, is sent as
    // "0".
    const auto level = [](const TComboBox* box) { return std::string(box->Text() == "Enable" ? "1" : "0"); };
    const std::string file = MonitorFile("Log");
    // The lines of an earlier fetch go; the table keeps its rows until this fetch's load.
    LBLog->Items()->Clear();
    SetDeviceStatus(row, ".....");
    // The levels go by position: system, wireless, notice. The load after it reads the same file.
    CommandQueue1->AddCommand(CmdPutSystemLog, row, 0, MainForm->AccessPassword, level(CBoxSystem), level(CBoxWireless),
                              level(CBoxNotice), file);
    CommandQueue1->AddCommand(CmdLoadLog, row, 0, file);
    RunMonitorQueue(this, row, "Log", "Logging ...", {file}, "The system log");
}

void TEditorFormBase::BT_LogClearClick(TObject*) { ClearDeviceLog(this, LVLog); }

// The order is a contract. RogueSecurityCode takes each box's bit from its position, and
// EnableWpaFilters treats everything from index 2 on as WPA; moving an entry changes both the code
// sent and the boxes that are shut.
std::array<TCheckBox*, 8> TEditorFormBase::SecurityKinds() {
    return {ChkSecurityOff,     ChkSecurityWep,     ChkSecurityWPAenter,   ChkSecurityWPAperson,
            ChkSecuritywpa2eap, ChkSecuritywpa2psk, ChkSecuritywpaautoeap, ChkSecuritywpaautopsk};
}

// Worked out from the main form's settings at each call, so a changed setting counts from the next
// command on. MainForm must exist; it is not checked here.
int TEditorFormBase::UploadTicks() { return SettingTicks(MainForm->ConfigUploadTime, MainForm->TimingTolerance); }

void TEditorFormBase::StartCreation() {
    PageConfig->SetActivePage(TabShtComm);
    ConfigListBox = LBoxCfgFile;
    // Without a main form the program's own folder is used. ExtractFilePath keeps the trailing
    // separator, which is why the file names are appended directly: C:\App\Editor.exe leads to
    // C:\App\system.ini. MainForm->AppDir has to end in a separator as well.
    const std::string appDir = MainForm ? MainForm->AppDir : ExtractFilePath(Application->ExeName());
    LoadComponentProperties(this, appDir + "system.ini", "Config_VNX_7350", appDir + "bmp");
}

// ConfigLoaded is down while boxes are ticked in code and goes up only as the last step, so code
// that tests it can tell this preparation from the user's clicks.
void TEditorFormBase::FinishCreation() {
    State.ConfigLoaded = false;
    ChkVLANState->SetChecked(false);
    ChkMultiSSIDver->SetChecked(false);
    CheckAllGroups();
    AdjustConfigFormView();
    // Comes after CheckAllGroups, which would otherwise tick the address box again.
    if (ChkIP->Enabled()) Uncheck(ChkIP);
    TabShtConst->SetTabVisible(false);
    State.ConfigLoaded = true;
}

// Tells whether a copy has both its rows, naming the source first when both are missing. QueueCopy
// uses the rows without checking them, so this has to pass beforehand.
bool TEditorFormBase::CopyRowsGiven(const TListItem* source, const TListItem* target) {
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

// Reads two devices and loads one: the target's own configuration goes to its own file, the
// source's to another, and the source's file is then loaded for the target's row. MainForm,
// CommandQueue1 and both rows must exist.
void TEditorFormBase::QueueCopy(TListItem* source, TListItem* target) {
    SetDeviceStatus(source, ".....");
    ForgetMonitorLists();
    LoadConfigFile("");
    // The device lines kept from an earlier read are dropped before the queue runs, so they cannot
    // be mixed with those of this copy.
    State.DeviceLines.clear();
    const std::string own = DeviceFile(MainForm->AppDir, target, ".RD");
    const std::string file = DeviceFile(MainForm->AppDir, source, ".RD");
    SetDeviceStatus(target, ".....");
    // A row dropped onto itself is read once: its configuration is its own.
    if (target != source)
        CommandQueue1->AddCommand(CmdReadConfig, target, UploadTicks(), MainForm->AccessPassword, own);
    // Read in every case. When source and target are the same row, own and file are the same name,
    // so this one read supplies both.
    CommandQueue1->AddCommand(CmdReadConfig, source, UploadTicks(), MainForm->AccessPassword, file);
    CommandQueue1->AddCommand(CmdLoadConfig, target, 0, file);
    // Names the target's own file for as long as the queue runs. It must be set before Run, whose
    // load may need it, and the guard clears it on every way out, so a later ordinary load does
    // not find it.
    PasteOriginFile = own;
    {
        const ScopeExit done([this] { PasteOriginFile.clear(); });
        CommandQueue1->Run();
    }
    // Set only after the run, from what was really loaded: a failed read leaves no copy pending,
    // and the next apply is not treated as one.
    CopyMode = LoadedContent;
}

size_t TEditorFormBase::ItemCount(const TListBox* list) { return static_cast<size_t>(list->Items()->Count()); }

// Built anew for each event, because the page keeps its own copy of the character-code flag; a
// stored page would go on using the old value after State.UseAsciiCodes changed.
DhcpPage TEditorFormBase::Dhcp() { return DhcpPage(*this, State.UseAsciiCodes); }

// Starts at index 2, past the off and WEP boxes, which stay usable. Shutting a box also unticks
// it, so RogueSecurityCode cannot count a filter the user no longer reaches; its sum is then at
// most 1 + 2 = 3. Opening the boxes again does not bring the old ticks back.
void TEditorFormBase::EnableWpaFilters(bool enabled) {
    const std::array<TCheckBox*, 8> kinds = SecurityKinds();
    for (size_t i = 2; i < kinds.size(); ++i) {
        if (!enabled) kinds[i]->SetChecked(false);
        kinds[i]->SetEnabled(enabled);
    }
}

// The four flags go by position: Apply, Refresh, Open, Save.
void TEditorFormBase::ShowButtons(bool apply, bool refresh, bool open, bool save) {
    BtnWriteConfig->SetVisible(apply);
    BtnReadConfig->SetVisible(refresh);
    BtnOpenConfig->SetVisible(open);
    BtnSaveConfig->SetVisible(save);
}

void TEditorFormBase::OneDeviceView() {
    MultipleDeviceMode = false;
    ChkDeviceName->SetEnabled(true);
    ChkIP->SetEnabled(true);
    LabelIPMask->SetEnabled(true);
    // Each window decides afresh: ticks the user gave the last window (an address set with a
    // paste, a name kept) would otherwise write the next device's name or address unasked.
    SetGroupBox(ChkDeviceName, true);
    SetGroupBox(ChkIP, false);
}

// Setting Checked raises the box's click event only when the value changes. If the box already has
// the wanted state, the group's handler is called by hand, so the group's controls are brought
// into line either way.
void TEditorFormBase::SetGroupBox(TCheckBox* box, bool checked) {
    if (box->Checked() != checked)
        box->SetChecked(checked);
    else
        CheckGroups->GroupBoxClick(box);
}

void TEditorFormBase::EnableRadioExtras(bool enabled) {
    // The casts give the braced list one element type; the differing control classes would
    // otherwise not let the loop deduce it.
    for (TControl* c : {static_cast<TControl*>(CBox11gWMM), static_cast<TControl*>(CBox11gshortpreamble),
                        static_cast<TControl*>(CBoxAutoChannelScan)}) {
        c->SetEnabled(enabled);
    }
}

// The last two texts are the mode words that go with this combo box. They are lower case here and
// capitalised in Acl11g, so each pair has to stay with its own box.
AclListControls TEditorFormBase::Acl11a() {
    return {CBox11aAclMode, Panel11aAclMac, LB11aAclMac, Ed11aAclMac, "accept", "reject"};
}

// The mode box, list and edit carry 11b in their names and the panel 11g, yet together they form
// the one list of the 11g radio.
AclListControls TEditorFormBase::Acl11g() {
    return {CBox11bAclMode, Panel11gAclMac, LB11bAclMac, Ed11bAclMac, "Accept", "Reject"};
}
