// The configuration editor for firmware 2.50 and later: one modal form whose tabbed pages show a
// device's whole configuration. Its controls come from Config_VNX_7350.form (the generated
// TConfig_VNX_7350Components); this class adds the key bindings, the check-box groups and the
// address panels built when the form is created, and the handlers of every page.
//
// The form is created once at start-up and lives for the whole run: each load starts from the
// state that the previous load or the user left.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ComCtrls.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.form.h"
#include "Controls.h"
#include "EditorFormBase.h"
#include "Forms.h"

class TStaticPoolForm;

class TConfig_VNX_7350 : public TEditorFormBase, public TConfig_VNX_7350Components {
public:
    explicit TConfig_VNX_7350(TComponent* AOwner);
    ~TConfig_VNX_7350() override;

    // The list the RogueAP page's Del button acts on: 0 none, 1 the rogue AP list, 2 the AP list.
    int DeleteListChoice = 0;
    // What the reader remembers of the configuration it read last and what the writer, Apply and
    // the pages read of it.
    TConfigState State;

    // The creation handler: interface texts from system.ini, the key bindings, the constraints,
    // panels and check-box groups, the start state.
    void FormCreate(TObject* Sender);

    // ---- Device operations ----
    // A read's commands (ReadConfiguration: TEditorFormBase): the configuration and the AP list.
    void QueueRead(TListItem* row, const std::string& file) override;
    // The source device's configuration into the form on behalf of the target row; Apply then
    // writes it in copy mode.
    void CopyConfiguration(TListItem* source, TListItem* target) override;

    // ---- Reading and writing a configuration ----
    // The lines read into the form (none: the form only reset), then the view by the device's
    // capabilities: 0, or -1 (LoadConfigFile and OpenConfigFile: TEditorFormBase).
    int LoadLines(const TStringList* read, bool deviceFile) override;
    // The form's configuration text into the file; with a device row its model name comes first.
    int SaveConfigFile(TListItem* device, const std::string& fileName) override;
    void BuildConfigLines(TListItem* device) override;
    // The multi-SSID profile lines of the text being written.
    void WriteMssidParaLines();
    // Re-runs the change handlers that derive enabled and visible states from the values.
    void AdjustConfigFormView() override;
    // The captioned companion boxes follow their group boxes (Check All, Clear Checks).
    void FollowCompanionBoxes() override;
    // The RogueAP page's filter controls from the rogue-AP settings read.
    void ApplyRogueApSettings() override;

    // ---- Operations the pages share ----
    void GetChannelsFromCountryId();
    void ApplyBasicRates();
    void RefreshMssidVlanColumn() override;

    // ---- Apply's checks of the pages that own them (each false when a check stopped Apply) ----
    // The Multi-SSID with VLAN page (only while it is shown): AP mode and Super G, the primary
    // SSID, the shared RADIUS settings and WEP key, key slots 2 and 3 under WPA.
    bool ApplyMultiSsidRules();

    // ---- Apply (the button and the hand-over: TEditorFormBase) ----
    // Checks the pages in their order: true when every check passed.
    bool RunApplySteps() override;

    // ---- Page control ----
    void PageConfigChange(TObject* Sender);

    // ---- General (the handlers that call the page's rules alone: TEditorFormBase) ----
    void CBoxSNMPStatusChange(TObject* Sender) override;

    // ---- Admin ----
    // One set of administrator ranges on two pages: the Admin page's list holds them, and the
    // General page's two addresses show the first and edit it. What those two addresses hold
    // counts as the user's edit of the first range once it differs from it: a whole range
    // replaces it (or becomes it), 0.0.0.0 in both removes it. The ranges as they stand, edits on
    // either page taken (at most four): what the writer writes.
    using AdminRange = std::pair<std::string, std::string>;
    std::vector<AdminRange> AdminRanges() const;
    // The General page's edit of the first range into the list, and the first range shown there
    // again. An edit that is no range yet stays where it is; with `refuse` it is named (the Add
    // button's message) on the General page and the result is false.
    bool TakeGeneralAdminRange(bool refuse);
    // The General page's two addresses show the list's first range (0.0.0.0 in both without one).
    void ShowFirstAdminRange();
    void PanelAdminIPExit(TObject* Sender);
    void CbxAdminVIDChange(TObject* Sender);
    void ChkAdminVIDtoUserClick(TObject* Sender);
    // The management VLAN's switch and id as the VLAN state and the Admin page's box allow.
    void ShowAdminVlanSwitch();
    void EdVIDExit(TObject* Sender);
    void BtnLimitIpAddClick(TObject* Sender);
    void BtnLimitIpLimitIpDelClick(TObject* Sender);
    void LVLimitAdminIPSelectItem(TObject* Sender, TListItem* Item, bool Selected);

    // ---- Wireless (the 802.11a channel, XR and switch, the 802.11g channel, SSID and numeric fields:
    // TEditorFormBase) ----
    void CBox11aSuperAChange(TObject* Sender) override;
    void Chk11gWirelessMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Chk11gWirelessClick(TObject* Sender);
    void CBox11gXRChange(TObject* Sender);
    void CBoxAutoChannelScanChange(TObject* Sender) override;
    void CBox11gOnlyChange(TObject* Sender);
    void CBox11gRateControlChange(TObject* Sender) override;
    void BtnResetRateClick(TObject* Sender);

    // ---- Security: WEP keys (the other key handlers: TEditorFormBase) ----
    void Ed11aWepKey1Exit(TObject* Sender);

    // ---- Security: authentication, WPA and RADIUS (the handlers both editors share: TEditorFormBase) ----
    void CBox11gAuthTypeChange(TObject* Sender) override;
    void Chk11gAuthTypeToUserClick(TObject* Sender);
    void Chk11gWPAtoUserClick(TObject* Sender);
    void Chk11gAccountingModeToUserClick(TObject* Sender);
    void EdPassPhraseExit(TObject* Sender);
    void Ed11gRadiusPortExit(TObject* Sender);
    void Ed11gSndRadiusPortExit(TObject* Sender);
    void Ed11gAccountingPortExit(TObject* Sender);
    void Ed11gSndAccountingPortExit(TObject* Sender);
    void Ed11gSndRadiusSecretExit(TObject* Sender);
    void Panel11gAccountServerExit(TObject* Sender);

    // ---- AP Mode (the 802.11a mode and the remote AP lists: TEditorFormBase) ----
    void CBox11gAPModeChange(TObject* Sender) override;
    void CBox11gSuperGChange(TObject* Sender);

    // ---- Rogue AP page (detection and the other monitor pages: TEditorFormBase) ----
    void BtnRogueAPAddClick(TObject* Sender);
    void BtnRogueAPDelClick(TObject* Sender);
    void LVRogueAPListSelectItem(TObject* Sender, TListItem* Item, bool Selected);

    // ---- Multi-SSID with VLAN (the handlers both editors share: TEditorFormBase) ----
    void ChkMultiSSIDverClick(TObject* Sender) override;
    void ChkVLANStateClick(TObject* Sender) override;
    void BtnAddMSSIDClick(TObject* Sender);
    void BtnDeleteMSSIDClick(TObject* Sender);
    void CBoxMIndexChange(TObject* Sender) override;
    void CBoxMSecruChange(TObject* Sender) override;
    void CBoxKeySizeChange(TObject* Sender) override;
    void EdWepKeyExit(TObject* Sender);
    void Ed11gMGrpKeyUpdIntevalExit(TObject* Sender);
    void Ed11gMRadiusPortExit(TObject* Sender);
};

// The form variable: created at start-up, kept to the end of the run.
extern TConfig_VNX_7350* Config_VNX_7350;
