// An SSID as typed into an edit of either editor's pages.
#pragma once

#include <string>

#include "Dialogs.h"
#include "StdCtrls.h"

// An empty SSID ("Please input SSID") or one that starts with a blank ("The first character can't
// be blank") is told and keeps the focus; true when the SSID may stay.
inline bool SsidEntryAccepted(TEdit* ssid) {
    const std::string text = ssid->Text();
    if (text.empty()) {
        ShowMessage("Please input SSID");
        ssid->SetFocus();
        return false;
    }
    if (text[0] == ' ') {
        ShowMessage("The first character can't be blank");
        ssid->SetFocus();
        return false;
    }
    return true;
}
