// The authentication settings of the Security page as both editors have them: the same controls
// and rules on two forms, so what touches the form is written once here on their base form (the
// rules on values: SecurityRules.h). Each editor's handlers call these in their own order and add
// what differs between the generations.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "PageControls.h"

class TEditorFormBase;

class SecurityPage {
public:
    explicit SecurityPage(TEditorFormBase& form) : f(form) {}

    // The 802.11a authentication type chosen: its WPA page, the AP mode WPA needs, the WEP keys,
    // the RADIUS server, the WEP status and the pass phrase.
    void AuthType11aChange() const;

    // ---- Parts of the 802.11g authentication type's change ----

    // WPA leaves the WEP keys alone.
    void EnableWepKeys11g(bool enabled) const;

    // The cipher types and RADIUS server of a WPA type: a PSK type offers the ciphers of the AP
    // mode (`pskCiphers`, on firmware that chooses them by mode: `newRules`) and hides the server;
    // an EAP type shows it. False for a type that is neither.
    bool ShowWpaServer11g(const std::string& auth, const std::string& apMode, bool newRules,
                          const std::optional<std::vector<std::string>>& pskCiphers) const;

    // The WEP status a type allows: "Shared" types need WEP, other types than "Open" decide it.
    void ShowWepStatus11g(const std::string& auth) const;

    // The pass phrase with its labels: EAP has none, PSK shows the one remembered.
    void ShowPassPhrase11g(const std::string& auth, const std::string& remembered,
                           std::initializer_list<TControl*> labels) const;

    // The profile list again: the primary SSID first, then the other profiles. The store takes
    // every profile row of the visible list: all its rows after the "Primary" row, or all of them
    // when it has none.
    void ShowPrimaryRow(const std::string& auth) const;

    // ---- Field checks ----

    // A pass phrase refused is told and keeps the focus; the 802.11g radio's one accepted is
    // `remembered` (the other pass phrases are their own).
    void PassPhraseExit(TObject* sender, std::string& remembered) const;

    // An empty field is left alone; a value the range check refuses becomes "0" and keeps the focus.
    void CheckRangeOrZero(TObject* sender, int min, int max) const;

    // A secret of other than ASCII characters is told and keeps the focus.
    static void CheckSecret(TEdit* edit, const std::string& name);

private:
    TEditorFormBase& f;
};
