/*
 * Supplies the separate steps from which an Apply run is put together: each checks, converts or
 * stores one group of form values. Results go to two places, the lines of F.KeyTable and the
 * fields of F.State. A failed check throws Stop, which leaves the whole sequence at once, and
 * changes made by earlier steps stay in place. Steps that convert or commit a control therefore
 * have to run before those that copy its value.
 */
#include "ApplySteps.h"

#include <string>
#include <vector>

#include "ComCtrls.h"
#include "ConfigText.h"
#include "Dialogs.h"
#include "EditorFormBase.h"
#include "ExtCtrls.h"
#include "GeneralPage.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "SecurityRules.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WepKeyCheck.h"

void config_apply::ShareWpaValues(TEditorFormBase& f) {
    TEditorState& state = f.State;
    state.GroupKeyInterval11g = f.Ed11gGrpKeyUpdInteval->Text();
    state.RadiusServer11g = f.Ed11gRadiusServer->Caption();
    state.RadiusPort11g = f.Ed11gRadiusPort->Text();
    state.RadiusSecret11g = f.Ed11gRadiusSecret->Text();
}

[[noreturn]] void config_apply::ApplyStepsBase::Refuse(const std::string& message) {
    ShowMessage(message);
    throw Stop{};
}

void config_apply::ApplyStepsBase::Commit(TObject* control) const { F.ExitControl(control); }

void config_apply::ApplyStepsBase::Rewrite(const std::string& key, const TComboBox* combo) const {
    Rewrite(key, combo->Text());
}

// Replaces the whole line, so key "80211g_xr" with value "Enable" becomes "80211g_xr=Enable". A
// key without a line is skipped; no line is added for it.
void config_apply::ApplyStepsBase::Rewrite(const std::string& key, const std::string& value) const {
    const int i = F.IndexOfKey(key);
    if (i >= 0) F.KeyTable->SetString(i, key + "=" + value);
}

// Overwrites the form's own address and mask panels, so later steps that read them see zeros
// instead of what was typed.
void config_apply::ApplyStepsBase::DhcpClientAddresses() {
    if (!F.State.DhcpClientEnabled) return;
    KsEditConstraintExt::SetPanelText(F.PanelIP, "0.0.0.0");
    KsEditConstraintExt::SetPanelText(F.PanelMask, "0.0.0.0");
}

void config_apply::ApplyStepsBase::AsciiTexts() {
    if (!IsAscii(F.EdDeviceName->Text())) Refuse("Invalid value in Device name.");
    // The two SNMP texts are checked only while SNMP is enabled; otherwise their content cannot
    // stop Apply.
    if (F.CBoxSNMPStatus->Text() == "Enable") {
        if (!IsAscii(F.EdPublicstream->Text())) Refuse("Invalid value in Public stream.");
        if (!IsAscii(F.EdPivatestream->Text())) Refuse("Invalid value in Private stream.");
    }
    if (!IsAscii(F.Ed11bSSid->Text())) Refuse("Invalid value in 802.11g SSID.");
}

void config_apply::ApplyStepsBase::PassPhrase() {
    const std::string type = F.CBox11gAuthType->Text();
    if (IsPskAuthType(type)) {
        // The length is counted in bytes: 8 and 63 pass, 7 and 64 are refused. A type that is
        // neither PSK nor EAP passes through with the state unchanged.
        const size_t length = F.Ed11gPassPhrase->Text().size();
        if (length < 8 || length > 63) Refuse("Valid pass phrase length is 8~63");
    } else if (IsEapAuthType(type)) {
        F.State.PassPhrase11g.clear();
        F.State.RadiusSecret11g = F.Ed11gRadiusSecret->Text();
    }
}

void config_apply::ApplyStepsBase::UserLimit() {
    if (!general_page::UserLimitOnApply(F)) throw Stop{};
}

void config_apply::ApplyStepsBase::TrapServer() {
    if (F.ChkLBS->Checked() && F.State.DeviceCapabilities[Capability::SnmpLbsSupported] &&
        F.CBoxSNMPStatus->Text() == "Enable" && F.PanelTrapIP_Old->Caption() == "0.0.0.0") {
        Refuse("Invalid IP address in Trap Server IP.");
    }
}

void config_apply::ApplyStepsBase::ServerAddresses(std::initializer_list<TPanel*> more) {
    // The order matters: the first refused panel ends the step, and the caller's extra panels are
    // checked last.
    std::vector<TPanel*> panels{F.PSyslogIP, F.PanelTrapIP_Old, F.PanelTrapIP};
    panels.insert(panels.end(), more.begin(), more.end());
    for (TPanel* panel : panels) {
        // In use: shown and open, on a page whose tab shows.
        if (!panel->Visible() || !panel->EnabledInParents()) continue;
        TTabSheet* page = nullptr;
        bool tabShown = true;
        // Walks up through all parents. The nearest tab sheet becomes the page to bring forward,
        // while one hidden tab at any level is enough to skip the panel.
        for (TControl* c = panel->Parent(); c; c = c->Parent()) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(c)) {
                tabShown = tabShown && sheet->TabVisible();
                if (!page) page = sheet;
            }
        }
        if (!tabShown || !F.Constraints->RefusedOctet(panel, 3)) continue;
        // The page must come forward before CheckPanel runs, because a control on a page that is
        // not showing cannot take the focus.
        if (page && page->PageControl()) page->PageControl()->SetActivePage(page);
        F.Constraints->CheckPanel(panel);
        throw Stop{};
    }
}

void config_apply::ApplyStepsBase::ActiveWepKey() {
    // The form's check answers with a bool, and false becomes Stop here, as in DhcpServer and
    // GuestSsids. An Apply sequence thus has one kind of early ending to catch.
    if (!F.TakeActiveWepKeyEntry()) throw Stop{};
}

void config_apply::ApplyStepsBase::GuestKeys() {
    const struct {
        TComboBox* Type;
        TComboBox* Size;
        TMaskEdit* Key;
    } guests[] = {{F.CBox11gKeyType1, F.CBox11gKeySize1, F.MEd11gKeyValue1},
                  {F.CBox11gKeyType2, F.CBox11gKeySize2, F.MEd11gKeyValue2},
                  {F.CBox11gKeyType3, F.CBox11gKeySize3, F.MEd11gKeyValue3}};
    // The first failing key ends the step, so a failure in guest 1 leaves guests 2 and 3
    // unchecked.
    for (const auto& g : guests) {
        if (!CheckFirstWepKeyLength(g.Type, g.Size, g.Key)) throw Stop{};
    }
}

void config_apply::ApplyStepsBase::Commits() {
    if (F.CBox11gAuthType->Text() == "WPA-PSK") Commit(F.Ed11gPassPhrase);
    for (TObject* c : {static_cast<TObject*>(F.Ed11gRootMac), static_cast<TObject*>(F.MEd11gKeyValue1),
                       static_cast<TObject*>(F.MEd11gKeyValue2), static_cast<TObject*>(F.MEd11gKeyValue3)}) {
        Commit(c);
    }
}

void config_apply::ApplyStepsBase::AsciiWepKeys() {
    // The three arrays run in parallel: index i holds the mode, size and edit of one key, and the
    // check receives the key number counted from 1. A change in one array's order must be made in
    // all three.
    TComboBox* modes[] = {F.CBox11gWepKeyAH1, F.CBox11gWepKeyAH2, F.CBox11gWepKeyAH3, F.CBox11gWepKeyAH4};
    TComboBox* sizes[] = {F.CBox11gWepKeyLen1, F.CBox11gWepKeyLen2, F.CBox11gWepKeyLen3, F.CBox11gWepKeyLen4};
    TMaskEdit* keys[] = {F.Ed11gWepKey1, F.Ed11gWepKey2, F.Ed11gWepKey3, F.Ed11gWepKey4};
    for (int i = 0; i < 4; ++i) {
        if (!CheckWepKeyLength(i + 1, modes[i], sizes[i], keys[i])) throw Stop{};
    }
}

void config_apply::ApplyStepsBase::KeyLines() {
    for (TMaskEdit* key : {F.Ed11gWepKey1, F.Ed11gWepKey2, F.Ed11gWepKey3, F.Ed11gWepKey4, F.Ed11aWepKey1,
                           F.Ed11aWepKey2, F.Ed11aWepKey3, F.Ed11aWepKey4}) {
        // The name is taken from the existing line and only the value is replaced. A key edit
        // without a line in the table is skipped.
        const int i = F.IndexOfControl(key);
        if (i >= 0) F.KeyTable->SetString(i, F.KeyTable->Names(i) + "=" + key->Text());
    }
    // These lines receive the combo's shown text, such as "Super G with Dynamic Turbo", not a
    // device token.
    Rewrite("80211a_supera", F.CBox11aSuperA);
    Rewrite("80211g_superg", F.CBox11gSuperG);
    Rewrite("80211a_ap_mode", F.CBox11aAPMode);
    Rewrite("80211g_ap_mode", F.CBox11gAPMode);
    Rewrite("80211g_xr", F.CBox11gXR);
    Commit(F.CBox11gSSIDSuppress);
}

// KeyLines comes last because it copies the key edits, which AsciiWepKeys may have converted. Run
// earlier, it would store the keys as they were typed.
void config_apply::ApplyStepsBase::KeySteps() {
    ActiveWepKey();
    GuestKeys();
    Commits();
    AsciiWepKeys();
    KeyLines();
}

void config_apply::ApplyStepsBase::DhcpServer() {
    if (!F.ApplyDhcpServerChecks()) throw Stop{};
}

void config_apply::ApplyStepsBase::GuestSsids() {
    if (!F.ApplyGuestSsidChecks()) throw Stop{};
}

void config_apply::ApplyStepsBase::RogueSecurity() {
    // The position in this array fixes each box's bit, so the order must not change. With only
    // ChkSecurityWep and ChkSecuritywpa2psk ticked, element 1 becomes 2, element 5 becomes 32 and
    // the other six become 0.
    TCheckBox* boxes[] = {F.ChkSecurityOff,     F.ChkSecurityWep,     F.ChkSecurityWPAenter,   F.ChkSecurityWPAperson,
                          F.ChkSecuritywpa2eap, F.ChkSecuritywpa2psk, F.ChkSecuritywpaautoeap, F.ChkSecuritywpaautopsk};
    for (size_t i = 0; i < 8; ++i) F.State.RogueSecurityBits[i] = boxes[i]->Checked() ? 1 << i : 0;
}

void config_apply::ApplyStepsBase::SharedValues() {
    // The authentication type and key interval are committed before ShareWpaValues reads the
    // controls, so the shared state takes the values left after their exit handling.
    Commit(F.CBox11gAuthType);
    Commit(F.Ed11gGrpKeyUpdInteval);
    ShareWpaValues(F);
    // A loop over a braced list needs a single element type, which the casts to TObject supply.
    for (TObject* c : {static_cast<TObject*>(F.EdUserLimit), static_cast<TObject*>(F.CBoxAutoChannelScan),
                       static_cast<TObject*>(F.CBox11gWepStatus), static_cast<TObject*>(F.CBox11gAuthType)}) {
        Commit(c);
    }
}
