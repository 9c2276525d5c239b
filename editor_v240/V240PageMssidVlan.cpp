// The Multi-SSID with VLAN page: up to seven secondary SSIDs of the 802.11g radio beside the
// primary SSID, each with its security and VLAN id. The store (LVMultiSSID11g, hidden) holds one
// row per secondary SSID in caption order; the visible list (LVMultiSSID) shows a "Primary" row
// and a copy of every stored row while Multi-SSID is on, and is what the writer writes.
//
// Saving a secondary SSID keeps what all SSIDs share consistent: the RADIUS server and group key
// interval, the WEP key slots (WPA takes slots 2 and 3), the key of each slot, and under "WDS with
// AP" the primary SSID's security.

#include "ComCtrls.h"
#include "DeviceConfigText.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "MssidProfile.h"
#include "MssidRows.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "SysUtils.h"
#include "V240Mssid.h"
#include "V240State.h"
#include "VNX_7350V240.h"

using namespace pages;

namespace v240mssid {

void ApplyKeyIndexChoices(TVNX_7350V240& f, const std::string& except, bool primaryCounts) {
    Page(f).ApplyKeySlots(except, primaryCounts);
}

}  // namespace v240mssid

using namespace v240mssid;

namespace {

constexpr const char* PrimaryChoice = Page::PrimaryChoice;

std::string Column(const TListItem* row, MssidColumn column) { return SubItemText(row, column); }
void SetColumn(TListItem* row, MssidColumn column, const std::string& text) { SetSubItemText(row, column, text); }

bool WdsWithAp(const TVNX_7350V240& f) {
    return f.State.DeviceCapabilities[Capability::MssidWdsSupported] && f.CBox11gAPMode->Text() == "WDS with AP";
}

void RebuildVisibleList(TVNX_7350V240& f) { Page(f).RebuildVisibleList(f.State.VlanEnabled); }

// The slot number a text names, 0 for none.
int SlotOf(const std::string& text) {
    int k = 0;
    return TryStrToInt(text, k) && k >= 1 && k <= 4 ? k : 0;
}

// Under "WDS with AP" every secondary SSID takes the primary SSID's security.
void TakePrimarySecurity(TVNX_7350V240& f) {
    TListItems* rows = f.LVMultiSSID->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        TListItem* row = rows->Item(i);
        if (row->Caption() == MssidPrimaryCaption || f.CBox11gAPMode->Text() != "WDS with AP") continue;
        MssidPrimarySecurity p;
        p.AuthType = f.CBox11gAuthType->Text();
        p.WepStatus = f.CBox11gWepStatus->Text();
        p.Shown = f.CBoxMSecru->Text();
        p.KeyIndex = f.CBox11gKeyIdx->Text();
        if (const int k = SlotOf(p.KeyIndex)) {
            TComboBox* const sizes[] = {f.CBox11gWepKeyLen1, f.CBox11gWepKeyLen2, f.CBox11gWepKeyLen3,
                                        f.CBox11gWepKeyLen4};
            TComboBox* const types[] = {f.CBox11gWepKeyAH1, f.CBox11gWepKeyAH2, f.CBox11gWepKeyAH3, f.CBox11gWepKeyAH4};
            TMaskEdit* const keys[] = {f.Ed11gWepKey1, f.Ed11gWepKey2, f.Ed11gWepKey3, f.Ed11gWepKey4};
            p.KeySize = sizes[k - 1]->Text();
            p.DeviceKey = MssidKeyToDevice(keys[k - 1]->RawText(), types[k - 1]->Text() == "ASCII");
        }
        p.Cipher = f.CBox11gCipherType->Text();
        p.PassPhrase = f.Ed11gPassPhrase->Text();
        const auto taken = MssidRowWithPrimarySecurity(Column(row, MssidColValue), p, f.State.UseAsciiCodes);
        if (!taken) continue;
        SetColumn(row, MssidColEncryption, taken->Encryption);
        SetColumn(row, MssidColKeyIndex, taken->KeyIndex);
        SetColumn(row, MssidColValue, taken->Value);
    }
}

}  // namespace

// ---- The lists ----

void TVNX_7350V240::RefreshMssidVlanColumn() {
    ::RefreshMssidVlanColumn(LVMultiSSID, State.VlanEnabled, State.MasterVlanId);
}

// ---- The switches ----

void TVNX_7350V240::ChkMultiSSIDverClick(TObject*) {
    Page(*this).ProfilesSwitch({CBoxBand, CBoxMIndex, CBoxMSecru, EdSSID}, State.VlanEnabled);
}

void TVNX_7350V240::ChkVLANStateClick(TObject*) { Page(*this).VlanSwitch(); }

// ---- The chosen entry ----

void TVNX_7350V240::CBoxMIndexChange(TObject*) {
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;
    const std::string primaryAuth = CBox11gAuthType->Text();

    const std::string security = CBoxMSecru->Text();
    SetItems(CBoxMSecru, MssidSecurityItems(primary, primaryAuth.find("EAP") != std::string::npos));
    SelectText(CBoxMSecru, security);
    if (CBoxMSecru->ItemIndex() < 0) CBoxMSecru->SetItemIndex(0);

    if (primary) {
        // The primary's settings belong to the Wireless and Security pages: shown, not edited.
        EdSSID->SetText(Ed11bSSid->Text());
        EdSSID->SetEnabled(false);
        SelectText(CBoxMSecru, Page(*this).PrimaryEncryption());
        CBoxMSecru->SetEnabled(false);
    } else {
        const bool on = ChkMultiSSIDver->Checked();
        EnableControls({EdSSID, CBoxMSecru}, on);
        if (WdsWithAp(*this)) CBoxMSecru->SetEnabled(false);
    }

    const TListItem* row = primary ? nullptr : MssidRowCaptioned(LVMultiSSID, choice);
    if (row && row->Caption() == MssidPrimaryCaption) row = nullptr;
    if (row) {
        Page(*this).ShowPara(row, State.UseAsciiCodes);
    } else if (!primary) {
        EdGroupID->SetText("1");
        EdSSID->SetText("");
        CBoxMSecru->SetItemIndex(0);
        if (WdsWithAp(*this)) {
            // Under "WDS with AP" a new entry starts from the primary SSID's security.
            SelectText(CBoxMSecru, primaryAuth == "Open System/Shared Key" ? std::string("None") : primaryAuth);
            if (CBoxMSecru->ItemIndex() < 0) CBoxMSecru->SetItemIndex(0);
        }
        for (TComboBox* combo : {CBoxKeyIndex, CBoxKeyType, CBoxKeySize}) combo->SetItemIndex(0);
        CBoxKeySizeChange(CBoxKeySize);
        CBoxKeyTypeChange(CBoxKeyType);
        CBox11gMCipherType->SetItemIndex(0);
    }
    CBoxMSecruChange(CBoxMSecru);
}

// ---- Save and Delete ----

void TVNX_7350V240::BtnAddMSSIDClick(TObject*) {
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;
    const std::string ssid = EdSSID->Text();
    const std::string security = CBoxMSecru->Text();

    const Page page(*this);
    if (!page.SaveChecksPass(choice, primary, security)) return;

    State.VlanEnabled = ChkVLANState->Checked();
    if (primary) {
        page.SavePrimaryVlan();
        return;
    }

    // An SSID that is the primary's is refused before anything is taken.
    if (ssid == Ed11bSSid->Text()) {
        ShowMessage("The 11g " + choice + "'s SSID is same as Primary SSID!");
        return;
    }
    if (page.SsidClashes(choice, ssid)) return;

    // The page's RADIUS server and interval become everyone's; this editor's "Primary" row
    // without security uses no interval.
    page.TakePageShared(SharedHeld(State), choice, true);

    const std::string vlan = ChkVLANState->Checked() ? EdGroupID->Text() : std::string("1");
    const std::string keyIndex = IsMssidWepSecurity(security) ? CBoxKeyIndex->Text() : std::string("0");
    page.StoreEntry(choice, ssid, security, vlan, keyIndex, BuildMssidParaValue());
    RebuildVisibleList(*this);
    RefreshMssidVlanColumn();

    if (IsWpaAuthType(security)) page.FreeSlotsForWpa(MssidVlanTail::OldTail);
    // The primary's WPA counts only while there are secondary SSIDs to share its slots with.
    ApplyKeyIndexChoices(*this, std::string(), LVMultiSSID->Items()->Count() > 1);
    if (IsMssidWepSecurity(security)) page.ShareSlotKey(choice, Generation.MssidKeys);
    if (State.DeviceCapabilities[Capability::MssidWdsSupported]) TakePrimarySecurity(*this);
    page.StoreVisibleRows();
}

void TVNX_7350V240::BtnDeleteMSSIDClick(TObject*) {
    TListItem* selected = LVMultiSSID->Selected();
    if (!selected || selected->Caption() == MssidPrimaryCaption) return;
    const int position = LVMultiSSID->Items()->IndexOf(selected);
    LVMultiSSID->Items()->Delete(position);
    if (position >= 1 && position - 1 < LVMultiSSID11g->Items()->Count()) LVMultiSSID11g->Items()->Delete(position - 1);
}
