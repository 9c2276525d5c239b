// The Multi-SSID page with VLANs: up to seven secondary SSID profiles of the 802.11g radio beside
// the primary SSID, each with its security, key or WPA settings, VLAN id, WMM and broadcast; the
// profile lists (the visible one with the "Primary" row first, the hidden master list of profiles
// and the hidden accounting list), the key slots that WPA takes, and Apply's rules for the page.
//
// Key slots, the RADIUS server and the group key interval are shared with the primary SSID: a
// profile saved with WPA takes key slots 2 and 3 from the others, and a WEP key saved for a slot
// becomes the key of every SSID on that slot.

#include "ComCtrls.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "IntCheck.h"
#include "KsChkGroups.h"
#include "KsEditConstraintExt.h"
#include "MainFormBase.h"
#include "MssidPage.h"
#include "MssidProfile.h"
#include "MssidRows.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "SysUtils.h"
#include "WepKeyEntry.h"

using namespace pages;

namespace {

using Page = MssidPage<TConfig_VNX_7350>;

constexpr const char* PrimaryChoice = Page::PrimaryChoice;
constexpr const char* PrimaryCaption = MssidPrimaryCaption;  // the caption of its row

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string Column(const TListItem* row, MssidColumn column) { return SubItemText(row, column); }

TListItem* RowCaptioned(TListView* view, const std::string& caption) { return MssidRowCaptioned(view, caption); }

// The visible profile row of the chosen entry; the "Primary" row is never one.
TListItem* ProfileRow(TConfig_VNX_7350& f, const std::string& choice) {
    if (choice == PrimaryCaption) return nullptr;
    return RowCaptioned(f.LVMultiSSID, choice);
}

void RebuildVisibleList(TConfig_VNX_7350& f) { Page(f).RebuildVisibleList(f.State.VlanEnabled); }

// WPA takes key slots 2 and 3 while a profile other than `except` or the primary SSID uses it.
void ApplyKeySlotRule(TConfig_VNX_7350& f, const std::string& except = std::string()) {
    Page(f).ApplyKeySlots(except, true);
}

// The RADIUS server and group key interval that the profiles share, as this editor holds them.
MssidSharedHeld SharedHeld(TConfigState& state) {
    return {state.RadiusServer11g, state.RadiusPort11g, state.RadiusSecret11g, state.GroupKeyInterval11g};
}

// The pass phrase edit with its labels, on (window colour) or off (button face).
void EnablePassPhrase(TConfig_VNX_7350& f, bool on) {
    f.Ed11gMPassPhrase->SetEnabled(on);
    f.Ed11gMPassPhrase->SetColor(on ? clWindow : clBtnFace);
    EnableControls({f.Label106, f.Label107}, on);
}

// The accounting fields of a profile: the mode its accounting row names, the primary's server
// and port.
void ShowProfileAccounting(TConfig_VNX_7350& f, const std::string& choice) {
    const TListItem* setting = RowCaptioned(f.LVAddMultiSSID11g, choice);
    if (!setting) return;
    const std::string value = SubItemText(setting, 0);
    const size_t blank = value.find(' ');
    SelectText(f.CB11gMAccountMode, blank == std::string::npos ? std::string("Disable") : value.substr(0, blank));
    KsEditConstraintExt::SetPanelText(f.Panel11gMAccountServer, f.Panel11gAccountServer->Caption());
    f.Ed11gMAccountPort->SetText(f.Ed11gAccountingPort->Text());
}

std::string AccountSetting(const TConfig_VNX_7350& f, const std::string& mode) {
    return LowerCase(mode + " " + f.Panel11gAccountServer->Caption() + " " + f.Ed11gAccountingPort->Text());
}

}  // namespace

// ---- Operations the pages share ----

void TConfig_VNX_7350::RefreshMssidVlanColumn() {
    ::RefreshMssidVlanColumn(LVMultiSSID, State.VlanEnabled, State.MasterVlanId);
}

// ---- The switches ----

void TConfig_VNX_7350::ChkMultiSSIDverClick(TObject*) {
    Page(*this).ProfilesSwitch({CBoxBand, CBoxMIndex, CBoxMSecru, EdSSID, CB11gMssidBroadcast, CB11gMWmm},
                               State.VlanEnabled);
}

void TConfig_VNX_7350::ChkVLANStateClick(TObject*) {
    // The management VLAN goes off with the VLAN state.
    Page(*this).VlanSwitch([this] {
        CbxAdminVID->SetItemIndex(1);
        CbxAdminVIDChange(CbxAdminVID);
    });
}

// ---- The chosen SSID ----

void TConfig_VNX_7350::CBoxMIndexChange(TObject*) {
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;

    // Profiles use EAP only while the primary SSID does: they share its RADIUS server.
    const std::string security = CBoxMSecru->Text();
    SetItems(CBoxMSecru, MssidSecurityItems(primary, Contains(CBox11gAuthType->Text(), "EAP")));
    SelectText(CBoxMSecru, security);
    if (CBoxMSecru->ItemIndex() < 0) CBoxMSecru->SetItemIndex(0);

    if (primary) {
        // The primary's settings, read-only: they belong to their own pages.
        EdSSID->SetText(Ed11bSSid->Text());
        EnableControls({EdSSID, CB11gMssidBroadcast, CB11gMWmm}, false);
        SelectText(CB11gMssidBroadcast, CBox11gSSIDSuppress->Text());
        SelectText(CB11gMWmm, CBox11gWMM->Text());
        SelectText(CBoxMSecru, Page(*this).PrimaryEncryption());
        CBoxMSecru->SetEnabled(false);
    } else {
        const bool on = ChkMultiSSIDver->Checked();
        EnableControls({EdSSID, CB11gMssidBroadcast, CB11gMWmm, CBoxMSecru}, on);
    }

    if (TListItem* row = ProfileRow(*this, choice)) {
        Page(*this).ShowPara(row, State.UseAsciiCodes);
    } else if (!primary) {
        EdGroupID->SetText("1");
        EdSSID->SetText("");
        for (TComboBox* combo : {CBoxMSecru, CBoxKeyIndex, CBoxKeyType, CBoxKeySize}) combo->SetItemIndex(0);
        CBoxKeySizeChange(CBoxKeySize);
        CBoxKeyTypeChange(CBoxKeyType);
        CBox11gMCipherType->SetItemIndex(0);
    }

    if (!primary && RowCaptioned(LVAddMultiSSID11g, choice)) {
        const TListItem* setting = RowCaptioned(LVAddMultiSSID11g, choice);
        SelectText(CB11gMssidBroadcast, SubItemText(setting, 2));
        SelectText(CB11gMWmm, SubItemText(setting, 1));
        ShowProfileAccounting(*this, choice);
    }
    CBoxMSecruChange(CBoxMSecru);
}

// ---- Save and Delete ----

void TConfig_VNX_7350::BtnAddMSSIDClick(TObject*) {
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;
    const std::string security = CBoxMSecru->Text();

    const Page page(*this);
    if (!page.SaveChecksPass(choice, primary, security)) return;
    const std::string vlan = ChkVLANState->Checked() ? EdGroupID->Text() : std::string("1");
    const std::string keyIndex = IsMssidWepSecurity(security) ? CBoxKeyIndex->Text() : std::string("0");

    State.VlanEnabled = ChkVLANState->Checked();
    if (primary) {
        page.SavePrimaryVlan();
        return;
    }

    const std::string ssid = EdSSID->Text();
    const std::string samePrimary = "The 11g " + choice + "'s SSID is same as Primary SSID!";
    TListItems* profiles = LVMultiSSID11g->Items();
    if (profiles->Count() == 0 && ssid == Ed11bSSid->Text()) {
        ShowMessage(samePrimary);
        return;
    }
    if (page.SsidClashes(choice, ssid)) return;

    // The RADIUS server and the group key interval are everyone's. With stored profiles, an SSID
    // that is the primary's is refused only after they are taken.
    page.TakePageShared(SharedHeld(State), choice, false);

    if (profiles->Count() > 0 && ssid == Ed11bSSid->Text()) {
        ShowMessage(samePrimary);
        return;
    }
    page.StoreEntry(choice, ssid, security, vlan, keyIndex, BuildMssidParaValue());
    RebuildVisibleList(*this);
    RefreshMssidVlanColumn();

    if (IsWpaAuthType(security)) page.FreeSlotsForWpa(MssidVlanTail::OneBlank);
    ApplyKeySlotRule(*this);
    if (IsMssidWepSecurity(security)) page.ShareSlotKey(choice, MssidKeys);
    page.StoreVisibleRows();

    if (TListItem* setting = RowCaptioned(LVAddMultiSSID11g, choice)) {
        SetSubItemText(
            setting, 0,
            AccountSetting(*this, IsEapAuthType(security) ? CB11gMAccountMode->Text() : std::string("disable")));
        SetSubItemText(setting, 1, LowerCase(CB11gMWmm->Text()));
        SetSubItemText(setting, 2, LowerCase(CB11gMssidBroadcast->Text()));
    }
}

void TConfig_VNX_7350::BtnDeleteMSSIDClick(TObject*) {
    TListItem* selected = LVMultiSSID->Selected();
    if (!selected || selected->Caption() == PrimaryCaption) return;
    const int position = LVMultiSSID->Items()->IndexOf(selected);
    const std::string caption = selected->Caption();
    LVMultiSSID->Items()->Delete(position);
    if (position - 1 < LVMultiSSID11g->Items()->Count()) LVMultiSSID11g->Items()->Delete(position - 1);
    if (TListItem* setting = RowCaptioned(LVAddMultiSSID11g, caption)) {
        SetSubItemText(setting, 0, AccountSetting(*this, "disable"));
        SetSubItemText(setting, 1, "enable");
        SetSubItemText(setting, 2, "enable");
    }
    ApplyKeySlotRule(*this);
}

// ---- Security of the chosen SSID ----

void TConfig_VNX_7350::CBoxMSecruChange(TObject*) {
    const std::string security = CBoxMSecru->Text();
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;
    const bool psk = IsPskAuthType(security);
    const bool eap = IsEapAuthType(security);
    const bool wep = OneOf(security, {"Open", "Shared", "Open System/Shared Key"});

    const Page page(*this);
    if (!ChkMultiSSIDver->Checked()) {
        page.EnableKeyFields(false);
        page.EnableWpaFields(false);
        EnableControls({CB11gMAccountMode, Panel11gMAccountServer, Ed11gMAccountPort}, false);
    }

    // The key group for no security and WEP, the WPA group for the rest (below this form's
    // accounting row).
    const bool keyGroup = security == "None" || wep;
    page.ShowSecurityGroup(keyGroup, 96);

    if (psk) {
        GBWPA11g->SetCaption("PassPhrase Setting");
        ChkMRadiusControl->SetChecked(false);
    } else if (eap) {
        GBWPA11g->SetCaption("Radius Server Setting");
        KsEditConstraintExt::SetPanelText(Ed11gMRadiusServer, State.RadiusServer11g);
        Ed11gMRadiusPort->SetText(State.RadiusPort11g);
        Ed11gMRadiusSecret->SetText(State.RadiusSecret11g);
        ChkMRadiusControl->SetChecked(true);
    }
    CheckGroups->GroupBoxClick(ChkMRadiusControl);

    if (psk) EnablePassPhrase(*this, true);
    if (eap) EnablePassPhrase(*this, false);

    if (!primary) {
        if (eap || OneOf(security, {"None", "Open", "Shared"})) Ed11gMPassPhrase->SetText("");
        if (eap) {
            // A profile chooses only whether accounting is on; server and port are the primary's.
            EnableControls({Panel11gMAccountServer, Ed11gMAccountPort}, false);
            ShowProfileAccounting(*this, choice);
        }
    }
    if (psk || eap) EnableControls({CBox11gMCipherType, Ed11gMGrpKeyUpdInteval}, true);
    if (security == "None") page.EnableKeyFields(false);
    if (wep) page.EnableKeyFields(true);

    // The security just chosen takes key slots only once it is saved.
    ApplyKeySlotRule(*this, choice);

    if (primary) {
        if (keyGroup) {
            page.ShowPrimaryKey();
        } else {
            // Every type without a pass phrase shows the RADIUS server here, and the accounting.
            page.ShowPrimaryWpa(psk, true, State.PassPhrase11g, State.RadiusSecret11g);
            if (psk) {
                KsEditConstraintExt::SetPanelText(Panel11gMAccountServer, "");
                Ed11gMAccountPort->SetText("");
            } else {
                SelectText(CB11gMAccountMode, Chk11gAccountingMode->Checked() ? "Enable" : "Disable");
                KsEditConstraintExt::SetPanelText(Panel11gMAccountServer, Panel11gAccountServer->Caption());
                Ed11gMAccountPort->SetText(Ed11gAccountingPort->Text());
            }
            page.EnableWpaFields(false);
            EnableControls({CB11gMAccountMode, Panel11gMAccountServer, Ed11gMAccountPort}, false);
        }
        EdGroupID->SetText(State.MasterVlanId);
        return;
    }
    // A profile edits its own pass phrase and the shared interval, never the RADIUS server.
    if (psk || eap) {
        EnableControls(
            {Ed11gMGrpKeyUpdInteval, Ed11gMPassPhrase, Ed11gMRadiusServer, Ed11gMRadiusPort, Ed11gMRadiusSecret},
            false);
    }
    if (psk) {
        Ed11gMGrpKeyUpdInteval->SetEnabled(true);
        EnablePassPhrase(*this, true);
    }
}

// ---- The key of the chosen SSID ----

void TConfig_VNX_7350::CBoxKeySizeChange(TObject*) { Page(*this).KeySizeChange(CBoxKeySize->Text()); }

void TConfig_VNX_7350::EdWepKeyExit(TObject* Sender) {
    if (CBoxKeyType->Text() != "ASCII" || !Page(*this).KeyExitComplete(Sender)) return;
    DebugTrace("Length:%d str:%s\n", WepKeyGroupsOfSize(CBoxKeySize->Text()), AsciiKeyToHex(EdWepKey->Text()).c_str());
}

// A value in range is recorded as the field's exit.
void TConfig_VNX_7350::Ed11gMGrpKeyUpdIntevalExit(TObject* Sender) { Page(*this).IntervalExit(Sender, true); }

void TConfig_VNX_7350::Ed11gMRadiusPortExit(TObject* Sender) { Page(*this).RadiusPortExit(Sender, true); }

// ---- Apply ----

bool TConfig_VNX_7350::ApplyMultiSsidRules() {
    if (!TabShtMultiSSIDver->TabVisible()) return true;
    const bool profilesOn = ChkMultiSSIDver->Checked() || ChkVLANState->Checked();
    const bool wdsWithMssid = State.DeviceCapabilities[Capability::MssidWdsSupported];

    // Profiles go with the access-point mode and without Super G.
    const std::string mode = CBox11gAPMode->Text();
    const bool offMode = wdsWithMssid
                             ? OneOf(mode, {"AP Client", "Wireless Client", "AP Repeater", "Universal Repeater", "WDS"})
                             : mode != "Access Point";
    if (profilesOn && offMode) {
        if (CBox11gSuperG->Text() != "Disable") {
            ShowMessage(
                "If MSSID is enable ,after reboot,AP mode will be set 'Access Point'and Super G will be set "
                "'Disable'. ");
            SelectText(CBox11gAPMode, "Access Point");
            SelectText(CBox11gSuperG, "Disable");
        } else {
            ShowMessage("If MSSID is enable ,after reboot,AP mode will be set 'Access Point'. ");
            SelectText(CBox11gAPMode, "Access Point");
        }
        CBox11gAPModeChange(CBox11gAPMode);
    }
    ExitControl(CBox11gAPMode);
    const bool superGMode = !wdsWithMssid || OneOf(CBox11gAPMode->Text(), {"Access Point", "WDS with AP"});
    if (profilesOn && CBox11gSuperG->Text() != "Disable" && superGMode) {
        ShowMessage("If MSSID is enable ,after reboot,Super G will be set 'Disable'.");
        SelectText(CBox11gSuperG, "Disable");
    }
    ExitControl(CBox11gSuperG);

    TListItems* rows = LVMultiSSID->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        const TListItem* row = rows->Item(i);
        if (row->Caption() == PrimaryCaption || Column(row, MssidColSsid) != Ed11bSSid->Text()) continue;
        ShowMessage("The 11g Primary SSID is same as " + row->Caption() + "'s SSID.");
        Ed11bSSid->SetText("");
        Ed11bSSid->SetFocus();
        return false;
    }

    // The primary's RADIUS server and group key interval become everyone's.
    Page(*this).TakePrimaryShared(SharedHeld(State));

    // The primary's key of a slot is the key of every profile on that slot.
    int n = 0;
    if (CBox11gKeyIdx->Enabled() && profilesOn && TryStrToInt(CBox11gKeyIdx->Text(), n) && n >= 1 && n <= 4) {
        TMaskEdit* keys[] = {Ed11gWepKey1, Ed11gWepKey2, Ed11gWepKey3, Ed11gWepKey4};
        TComboBox* sizes[] = {CBox11gWepKeyLen1, CBox11gWepKeyLen2, CBox11gWepKeyLen3, CBox11gWepKeyLen4};
        const std::string masterKey = Trim(keys[n - 1]->Text());
        bool changed = false;
        for (int i = 0; i < rows->Count(); ++i) {
            TListItem* row = rows->Item(i);
            if (row->Caption() == PrimaryCaption || !IsMssidWepSecurity(Column(row, MssidColEncryption))) continue;
            const std::string value = Column(row, MssidColValue);
            const MssidPara para = ReadMssidPara(value, false);
            if (Column(row, MssidColKeyIndex) != CBox11gKeyIdx->Text() || para.Key.empty() ||
                masterKey == WepKeyFromDevice(para.Key)) {
                continue;
            }
            SetSubItemText(row, MssidColValue, MssidParaWithKey(value, sizes[n - 1]->Text(), WepKeyToDevice(masterKey)));
            changed = true;
        }
        if (changed) ShowMessage("Key value is used by SSID!Change key value affects other SSID setting!");
    }

    // WPA on the primary SSID takes key slots 2 and 3.
    if (IsWpaAuthType(CBox11gAuthType->Text())) FreeWpaKeySlots(rows, MssidVlanTail::OneBlank);
    ExitControl(CBox11gKeyIdx);
    ExitControl(CBox11gWepStatus);
    return true;
}
