// The configuration editor for firmware below 2.50: one modal form whose tabbed pages show a
// device's whole configuration. Its controls come from VNX_7350V240.form (the generated
// TVNX_7350V240Components); this class adds the key bindings, the check-box groups and the address
// panels built when the form is created, and the handlers of every page. The handlers of each page
// live in that page's unit (V240Page*.cpp); the reader, the writer, the files, the device
// operations and Apply have units of their own.
//
// The form is created once at start-up and lives for the whole run: each load starts from the
// state that the previous load or the user left (State, and the controls).
#pragma once

#include <string>

#include "ComCtrls.h"
#include "Controls.h"
#include "EditorFormBase.h"
#include "Forms.h"
#include "V240State.h"
#include "VNX_7350V240.form.h"

class TVNX_7350V240 : public TEditorFormBase, public TVNX_7350V240Components {
public:
    explicit TVNX_7350V240(TComponent* AOwner);
    ~TVNX_7350V240() override;

    // What the reader, the writer, Apply and the pages share beyond the controls.
    TV240State State;

    // ---- The form (VNX_7350V240.cpp) ----
    // The creation handler: interface texts from system.ini, the key bindings with their
    // check-box groups, constraints and panels, then the start state.
    void FormCreate(TObject* Sender);
    // Re-runs the dependent change handlers after a load, at creation and on Check All.
    void AdjustConfigFormView() override;
    // The 802.11g authentication's companion box follows its group box (Check All, Clear Checks).
    void FollowCompanionBoxes() override;
    // Showing the View File page fills it with the key table's lines; every change of page is
    // remembered for the next load.
    void PageConfigChange(TObject* Sender);
    // Does nothing: this editor never asks for a channel list.
    void SetChannelList(const std::string& channels) override;
    // -- end of the form's section --

    // ---- Reader (V240Reader.cpp) ----
    // The lines read into the editor (none: the editor only reset): 0, or -1 when the load failed
    // (LoadConfigFile and OpenConfigFile: TEditorFormBase). A .dcf file the user opened is read as
    // a device's upload except that the form keeps the address it held, its form is not remembered (the next
    // write is plain), the VLAN state starts on, the trap capability stays as the last read left
    // it, and the client mode's root SSID and the Super G and AP-mode handlers are not run.
    int LoadLines(const TStringList* read, bool deviceFile) override;
    // -- end of the reader's section --

    // ---- Writer (V240Writer.cpp) ----
    // The configuration as a device text into the file: with a device row its model name first;
    // enciphered when the configuration came enciphered. Written beside the file and renamed into
    // place. 0, or -1 on any failure (the file is then as it was).
    int SaveConfigFile(TListItem* device, const std::string& fileName) override;
    void BuildConfigLines(TListItem* device) override;
    // The seven "80211g_mssid_secondary<N>_para=" lines of the page with VLANs, from its list.
    void BuildMssidParaLines();
    // -- end of the writer's section --

    // ---- Device read and copy (V240Operations.cpp) ----
    // A read's commands (ReadConfiguration: TEditorFormBase).
    void QueueRead(TListItem* row, const std::string& file) override;
    void CopyConfiguration(TListItem* source, TListItem* target) override;
    // -- end of the device operations' section --

    // ---- Apply (V240Apply.cpp; the button and the hand-over: TEditorFormBase) ----
    // Checks the pages in their order: true when every check passed.
    bool RunApplySteps() override;
    // -- end of Apply's section --

    // ---- General page (V240PageGeneral.cpp; the handlers both editors share: TEditorFormBase) ----
    void CBoxSNMPStatusChange(TObject* Sender) override;
    // -- end of the General page's section --

    // ---- Wireless page and data rates (V240PageWireless.cpp; the handlers both editors share:
    // TEditorFormBase) ----
    // The channel lists from the device's channel list, else from the country's row.
    void GetChannelsFromCountryId();
    void BtnResetRateClick(TObject* Sender);
    void CBox11aSuperAChange(TObject* Sender) override;
    void CBox11gRateControlChange(TObject* Sender) override;
    void CBox11gSuperGChange(TObject* Sender);
    void CBox11gXRChange(TObject* Sender);
    void CBoxAutoChannelScanChange(TObject* Sender) override;
    void Chk11gWirelessClick(TObject* Sender);
    void Chk11gWirelessMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // -- end of the Wireless page's section --

    // ---- AP Mode page (V240PageApMode.cpp; the 802.11a mode and the remote AP lists: TEditorFormBase) ----
    void CBox11gAPModeChange(TObject* Sender) override;
    // -- end of the AP Mode page's section --

    // ---- Security: authentication and WPA (V240PageSecurity.cpp; the handlers both editors share:
    // TEditorFormBase) ----
    void CBox11gAuthTypeChange(TObject* Sender) override;
    void Chk11gAuthTypeToUserClick(TObject* Sender);
    void EdPassPhraseExit(TObject* Sender);
    // -- end of the authentication section --

    // ---- Security: WEP keys (V240PageWepKeys.cpp; the other key handlers: TEditorFormBase) ----
    void Ed11aWepKey1Exit(TObject* Sender);
    // -- end of the WEP keys' section --

    // ---- Multi-SSID with VLAN page, entry security and save rules (V240PageMssidVlan.cpp,
    // V240MssidSecurity.cpp; the handlers both editors share: TEditorFormBase) ----
    void BtnAddMSSIDClick(TObject* Sender);
    void BtnDeleteMSSIDClick(TObject* Sender);
    void CBoxKeySizeChange(TObject* Sender) override;
    void CBoxMIndexChange(TObject* Sender) override;
    void CBoxMSecruChange(TObject* Sender) override;
    void ChkMultiSSIDverClick(TObject* Sender) override;
    void ChkVLANStateClick(TObject* Sender) override;
    void Ed11gMGrpKeyUpdIntevalExit(TObject* Sender);
    void Ed11gMRadiusPortExit(TObject* Sender);
    void EdWepKeyExit(TObject* Sender);
    // Every visible row's VLAN ID column from VlanEnabled: the "Primary" row MasterVlanId, the
    // others their para value's VLAN id; "OFF" while VLANs are off.
    void RefreshMssidVlanColumn() override;
    // -- end of the Multi-SSID with VLAN page's section --

    // ---- Rogue AP page (V240PageMonitor.cpp; detection and the other monitor pages: TEditorFormBase) ----
    // The rogue-AP filters as a configuration gives them: "rogue_ap_bsstype" ("infrastructure",
    // "ad_hoc", "any_bss"), "rogue_ap_band" (the bands' sum) and "rogue_ap_security" (bits of the
    // security kinds); the WPA kinds then follow the BSS type.
    void ShowRogueApFilters(const std::string& bssType, const std::string& band, const std::string& security);
    void BtnRogueAPAddClick(TObject* Sender);
    void BtnRogueAPDelClick(TObject* Sender);
    void LVRogueAPListExit(TObject* Sender);
    void ApplyRogueApSettings() override;
    // -- end of the monitor pages' section --
};

extern TVNX_7350V240* VNX_7350V240;
