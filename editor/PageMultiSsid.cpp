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

using Page = MssidPage;

constexpr const char* PrimaryChoice = Page::PrimaryChoice;
constexpr const char* PrimaryCaption = MssidPrimaryCaption;  // the caption of its row

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TListItem* RowCaptioned(TListView* view, const std::string& caption) { return MssidRowCaptioned(view, caption); }

// The visible profile row of the chosen entry; the "Primary" row is never one.
TListItem* ProfileRow(TConfig_VNX_7350& f, const std::string& choice) {
    if (choice == PrimaryCaption) return nullptr;
    return RowCaptioned(f.LVMultiSSID, choice);
}

void RebuildVisibleList(TConfig_VNX_7350& f) { Page(f).RebuildVisibleList(f.State.VlanEnabled); }

// WPA takes key slots 2 and 3 while a profile or the primary SSID uses it.
void ApplyKeySlotRule(TConfig_VNX_7350& f) { Page(f).ApplyKeySlots(std::string(), true); }

// The pass phrase edit's look with its labels, on (window colour) or off (button face).
void ShowPassPhraseOn(TConfig_VNX_7350& f, bool on) {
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
    Page(*this).VlanSwitch();
    ShowAdminVlanSwitch();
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
    if (IsMssidWepSecurity(security)) page.ShareSlotKey(choice, Generation.MssidKeys);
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
    const Page page(*this);
    const MssidSecurityChoice chosen = page.ChosenSecurity();
    const std::initializer_list<TControl*> accounting = {CB11gMAccountMode, Panel11gMAccountServer, Ed11gMAccountPort};
    if (!ChkMultiSSIDver->Checked()) EnableControls(accounting, false);

    // The WPA group stands below this form's accounting row.
    page.ShowChosenSecurity(chosen, 96, SharedHeld(State));
    // The RADIUS server's fields and the accounting follow their check box: on for EAP.
    if (chosen.Psk || chosen.Eap) ChkMRadiusControl->SetChecked(chosen.Eap);
    CheckGroups->GroupBoxClick(ChkMRadiusControl);
    // Every type without a pass phrase shows the primary's RADIUS server.
    page.EnableChosenSecurity(chosen, SharedHeld(State), State.PassPhrase11g, true);

    if (chosen.Psk || chosen.Eap) ShowPassPhraseOn(*this, chosen.Psk);
    if (chosen.Primary && !chosen.KeyGroup) {
        // The primary's accounting as the Security page holds it, shown, not edited.
        if (chosen.Psk) {
            KsEditConstraintExt::SetPanelText(Panel11gMAccountServer, "");
            Ed11gMAccountPort->SetText("");
        } else {
            SelectText(CB11gMAccountMode, Chk11gAccountingMode->Checked() ? "Enable" : "Disable");
            KsEditConstraintExt::SetPanelText(Panel11gMAccountServer, Panel11gAccountServer->Caption());
            Ed11gMAccountPort->SetText(Ed11gAccountingPort->Text());
        }
        EnableControls(accounting, false);
    } else if (!chosen.Primary && chosen.Eap) {
        // A profile chooses only whether accounting is on; server and port are the primary's.
        EnableControls({Panel11gMAccountServer, Ed11gMAccountPort}, false);
        ShowProfileAccounting(*this, chosen.Choice);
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
    return Page(*this).ApplyRules(MssidApplyRulesOf(*this), SharedHeld(State));
}
