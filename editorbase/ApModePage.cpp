#include "ApModePage.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "PageControls.h"
#include "StdCtrls.h"

using namespace pages;

// ---- Remote AP lists ----

void AddRemoteAp(TMaskEdit* edit, TListBox* list, const std::string& refusal) {
    const std::string mac = edit->RawText();
    if (mac == "00:00:00:00:00:00") return;
    if (list->Items()->IndexOf(mac) >= 0) return;
    if (!refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    list->Items()->Add(mac);
    list->SetItemIndex(list->Items()->Count() - 1);
}

void DeleteRemoteAp(TMaskEdit* edit, TListBox* list) {
    const int i = list->Items()->IndexOf(edit->RawText());
    if (i < 0) return;
    list->Items()->Delete(i);
    edit->SetText("");
}

void SelectRemoteAp(TMaskEdit* edit, TListBox* list) { list->SetItemIndex(list->Items()->IndexOf(edit->RawText())); }

void TakeRemoteAp(TMaskEdit* edit, TListBox* list) {
    if (list->ItemIndex() >= 0) edit->SetText(list->Items()->Strings(list->ItemIndex()));
}

void KeepFirstRemoteAp(TListBox* list) {
    while (list->Items()->Count() > 1) list->Items()->Delete(list->Items()->Count() - 1);
}

void ApplyApMode11a(const std::string& mode, TLabel* label, TPanel* remotePanel, TListBox* remoteList,
                    TMaskEdit* rootMac) {
    if (mode == "bridge" || mode == "mbridge") {
        label->SetCaption("Remote AP Mac Address");
        ShowControls({label, remotePanel}, true);
        remoteList->SetEnabled(true);
        rootMac->SetVisible(false);
        rootMac->SetEnabled(false);
        if (mode == "bridge") KeepFirstRemoteAp(remoteList);
    } else if (mode == "repeater" || mode == "apclient") {
        label->SetCaption("Root AP SSID");
        label->SetVisible(true);
        remotePanel->SetVisible(false);
        remoteList->SetEnabled(false);
        rootMac->SetVisible(true);
        rootMac->SetEnabled(true);
    } else {
        ShowControls({label, remotePanel, rootMac}, false);
        EnableControls({remoteList, rootMac}, false);
    }
}
