/*
 * Keeps the wireless security controls of the editor form in step with the chosen authentication
 * type and checks what the user types there. For 11a one handler sets the whole page; for 11g the
 * work is split into steps that take the authentication text as a parameter, so the caller chooses
 * which steps run. State lives in the form's own controls, except for the 11g pass phrase, which
 * the caller keeps in a string: PassPhraseExit stores it and ShowPassPhrase11g puts it back.
 */
#include "SecurityPage.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "ConfigText.h"
#include "Dialogs.h"
#include "EditorFormBase.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "KsChkGroups.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "StdCtrls.h"
#include "SysUtils.h"

// Does nothing while the 11a authentication box is unchecked. Choosing "wpa-psk", for example,
// shows the WPA tab, locks the mode to "normal", disables the WEP keys, locks the cipher to
// "tkip", hides the RADIUS group and opens the pass phrase.
void SecurityPage::AuthType11aChange() const {
    if (!f.Chk11aAuthType->Checked()) return;
    const std::string auth = f.CBox11aAuthType->Text();
    const bool wpa = auth == "wpa-eap" || auth == "wpa-psk";
    f.TabShtWPA11a->SetTabVisible(wpa);
    f.Chk11aWPA->SetChecked(wpa);
    // Runs before the lines below, so their enabling has the last word on controls that both
    // touch.
    f.CheckGroups->GroupBoxClick(f.Chk11aWPA);

    // WPA runs in the access point mode only.
    if (wpa) {
        f.Chk11aAPMode->SetChecked(true);
        f.Chk11aAPMode->SetEnabled(false);
        pages::SelectText(f.CBox11aAPMode, "normal");
        f.CBox11aAPMode->SetEnabled(false);
    } else {
        pages::EnableControls({f.Chk11aAPMode, f.CBox11aAPMode}, true);
    }
    pages::EnableControls({f.CBox11aKeyIdx, f.CBox11aWepKeyLen1, f.CBox11aWepKeyLen2, f.CBox11aWepKeyLen3,
                           f.CBox11aWepKeyLen4, f.Ed11aWepKey1, f.Ed11aWepKey2, f.Ed11aWepKey3, f.Ed11aWepKey4},
                          !wpa);

    const std::initializer_list<TControl*> server = {f.Panel11aDNSIP, f.Ed11aDNS, f.Ed11aRadiusServer,
                                                     f.Ed11aRadiusPort, f.Ed11aRadiusSecret};
    if (auth == "wpa-psk") {
        pages::SelectText(f.CBox11aCipherType, "tkip");
        f.CBox11aCipherType->SetEnabled(false);
        pages::EnableControls(server, false);
        f.GBox11aSecurityServer->SetVisible(false);
    } else if (auth == "wpa-eap") {
        f.CBox11aCipherType->SetEnabled(true);
        f.GBox11aSecurityServer->SetVisible(true);
        pages::EnableControls(server, true);
    }

    f.CBox11aWepStatus->SetEnabled(true);
    // WPA types land here too: anything but "open" and "both" fixes the status at "enable", and
    // only those two leave the choice to the user.
    if (auth != "open" && auth != "both") {
        pages::SelectText(f.CBox11aWepStatus, "enable");
        f.CBox11aWepStatus->SetEnabled(false);
    }

    if (auth == "wpa-eap") {
        pages::EnableControls({f.Ed11aPassPhrase, f.Label11aPassPhrase}, false);
        f.Ed11aPassPhrase->SetText("");
    } else if (auth == "wpa-psk") {
        pages::EnableControls({f.Ed11aPassPhrase, f.Label11aPassPhrase}, true);
        // A phrase already entered is kept; the default only fills an empty field, such as one
        // cleared by an earlier "wpa-eap".
        if (f.Ed11aPassPhrase->Text().empty()) f.Ed11aPassPhrase->SetText(DefaultPassPhrase11a);
    }
    f.EdSecurity->SetText(f.CBox11gAuthType->Text());
}

// The WEP status choice is not among these controls; ShowWepStatus11g sets it.
void SecurityPage::EnableWepKeys11g(bool enabled) const {
    pages::EnableControls({f.CBox11gKeyIdx, f.CBox11gWepKeyLen1, f.CBox11gWepKeyLen2, f.CBox11gWepKeyLen3,
                           f.CBox11gWepKeyLen4, f.Ed11gWepKey1, f.Ed11gWepKey2, f.Ed11gWepKey3, f.Ed11gWepKey4,
                           f.CBox11gWepKeyAH1, f.CBox11gWepKeyAH2, f.CBox11gWepKeyAH3, f.CBox11gWepKeyAH4},
                          enabled);
}

// True when the type is a PSK or EAP one and the controls were set for it; on false nothing was
// touched. Without `pskCiphers`, or under the older rules, the cipher list keeps its items.
bool SecurityPage::ShowWpaServer11g(const std::string& auth, const std::string& apMode, bool newRules,
                                    const std::optional<std::vector<std::string>>& pskCiphers) const {
    const std::initializer_list<TControl*> server = {f.Panel11gDNSIP, f.Ed11gDNS, f.Ed11gRadiusServer,
                                                     f.Ed11gRadiusPort, f.Ed11gRadiusSecret};
    if (IsPskAuthType(auth)) {
        if (newRules && pskCiphers) {
            // Read before the items are replaced, so that the user's cipher can be selected again;
            // if the new list lacks it, the first item is taken.
            const std::string cipher = f.CBox11gCipherType->Text();
            pages::SetItems(f.CBox11gCipherType, *pskCiphers);
            pages::SelectText(f.CBox11gCipherType, cipher);
            if (f.CBox11gCipherType->ItemIndex() < 0) f.CBox11gCipherType->SetItemIndex(0);
        }
        f.Chk11gAPMode->SetEnabled(true);
        if (f.CBox11gCipherType->Text().empty()) f.CBox11gCipherType->SetItemIndex(0);
        // Comes after the default selection because it overrides it: under the older rules a
        // client mode is held to the third cipher, while the newer rules leave the choice open.
        if (pages::OneOf(apMode, {"AP Client", "Wireless Client"})) {
            f.CBox11gCipherType->SetEnabled(newRules);
            if (!newRules) f.CBox11gCipherType->SetItemIndex(2);
        }
        pages::EnableControls(server, false);
        f.GBox11gSecurityServer->SetVisible(false);
        return true;
    }
    if (IsEapAuthType(auth)) {
        f.CBox11gCipherType->SetEnabled(true);
        f.GBox11gSecurityServer->SetVisible(true);
        pages::EnableControls(server, true);
        return true;
    }
    return false;
}

void SecurityPage::ShowWepStatus11g(const std::string& auth) const {
    f.CBox11gWepStatus->SetEnabled(true);
    if (pages::OneOf(auth, {"Shared", "Open System/Shared Key"})) {
        pages::SelectText(f.CBox11gWepStatus, "Enable");
        f.CBox11gWepStatus->SetEnabled(false);
    } else if (auth != "Open") {
        f.CBox11gWepStatus->SetEnabled(false);
    }
}

// EAP clears only the field, not `remembered`, so a return to PSK shows the phrase again. Other
// types leave the field as it is.
void SecurityPage::ShowPassPhrase11g(const std::string& auth, const std::string& remembered,
                                     std::initializer_list<TControl*> labels) const {
    if (IsEapAuthType(auth)) {
        f.Ed11gPassPhrase->SetEnabled(false);
        f.Ed11gPassPhrase->SetColor(clBtnFace);
        pages::EnableControls(labels, false);
        f.Ed11gPassPhrase->SetText("");
    } else if (IsPskAuthType(auth)) {
        f.Ed11gPassPhrase->SetEnabled(true);
        f.Ed11gPassPhrase->SetColor(clWindow);
        pages::EnableControls(labels, true);
        f.Ed11gPassPhrase->SetText(remembered);
    }
}

// Rebuilds the list with the primary SSID as its only row, then calls CopyMssidRows.
void SecurityPage::ShowPrimaryRow(const std::string& auth) const {
    TListItems* rows = f.LVMultiSSID->Items();
    // The secondary rows are saved before the list is cleared, without a leading "Primary": from
    // Primary, A, B the other list receives A, B. An empty list leaves the saved rows alone.
    if (rows->Count() > 0) {
        TListItems* kept = f.LVMultiSSID11g->Items();
        kept->Clear();
        const int first = rows->Item(0)->Caption() == "Primary" ? 1 : 0;
        for (int i = first; i < rows->Count(); ++i) {
            TListItem* from = rows->Item(i);
            TListItem* to = kept->Add();
            to->SetCaption(from->Caption());
            for (int c = 0; c < from->SubItems()->Count(); ++c) to->SubItems()->Add(from->SubItems()->Strings(c));
        }
    }
    rows->Clear();
    TListItem* primary = rows->Add();
    primary->SetCaption("Primary");
    // The order is that of the columns. With VLAN off and WEP enabled on key 2, the fourth and
    // fifth read "OFF" and "2"; without WEP the fifth is "0".
    for (const std::string& text :
         {f.Ed11bSSid->Text(), std::string("11g"), auth,
          f.ChkVLANState->Checked() ? f.State.MasterVlanId : std::string("OFF"),
          f.CBox11gWepStatus->Text() == "Enable" ? f.CBox11gKeyIdx->Text() : std::string("0"), std::string()}) {
        primary->SubItems()->Add(text);
    }
    f.CopyMssidRows();
}

// A phrase with a problem is neither remembered nor passed to ExitControl, and the focus returns
// to the field. Other edits get the same check, but only the 11g one is remembered.
void SecurityPage::PassPhraseExit(TObject* sender, std::string& remembered) const {
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (!edit || !edit->Enabled()) return;
    const std::string problem = PassPhraseProblem(edit->Text());
    if (!problem.empty()) {
        ShowMessage(problem);
        edit->SetFocus();
        return;
    }
    if (edit == f.Ed11gPassPhrase) remembered = edit->Text();
    f.ExitControl(edit);
}

// A blank field is accepted as it stands. A refused number is replaced without a message: with a
// range of 0 to 100, 250 becomes "0" and the field regains the focus.
void SecurityPage::CheckRangeOrZero(TObject* sender, int min, int max) const {
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (!edit || Trim(edit->Text()).empty()) return;
    if (f.IntCheck(min, max, edit->Text())) {
        f.ExitControl(edit);
        return;
    }
    edit->SetText("0");
    edit->SetFocus();
}

// Refused text stays in the field for correction; `name` serves only the message.
void SecurityPage::CheckSecret(TEdit* edit, const std::string& name) {
    if (IsAscii(edit->Text())) return;
    ShowMessage("Invalid value in " + name + ".");
    edit->SetFocus();
}
