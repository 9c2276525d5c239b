// The rogue-AP page of this generation: adding to and deleting from the rogue-AP list and the
// device's AP list (at most 30 rows), the Del button acting on the list last selected. Which row
// Add and Del act on is this generation's; the requests, the emptied list and the loads are both
// editors' (TEditorFormBase), as are detection and the other monitor pages.
#include "CmdQueue.h"
#include "ConfigState.h"
#include "Config_VNX_7350.h"
#include "DeviceConfigText.h"
#include "Dialogs.h"
#include "MainFormBase.h"
#include "MonitorFetch.h"
#include "StdCtrls.h"

namespace {

const int MaxApListRows = 30;

}  // namespace

// ---- The rogue-AP list and the AP list (detection: TEditorFormBase) ----

void TConfig_VNX_7350::BtnRogueAPAddClick(TObject*) {
    CommandQueue1->CheckIdle();
    if (SelectedPosition(LVRogueAPList) == 0) return;
    if (LVAPList->Items()->Count() >= MaxApListRows) {
        ShowMessage("Maximum number of AP List is 30 !");
        return;
    }
    AddSelectedRogueAp();
}

void TConfig_VNX_7350::BtnRogueAPDelClick(TObject*) {
    CommandQueue1->CheckIdle();
    if (!LVRogueAPList->Selected() && !LVAPList->Selected()) return;
    const int choice = DeleteListChoice;
    DeleteListChoice = 0;
    TListView* list = choice == 1 ? LVRogueAPList : choice == 2 ? LVAPList : nullptr;
    if (list && list->Selected()) DeleteSelectedEntry(list);
}

void TConfig_VNX_7350::LVRogueAPListSelectItem(TObject* Sender, TListItem*, bool) {
    if (Sender == LVRogueAPList && LVRogueAPList->Selected()) DeleteListChoice = 1;
    if (Sender == LVAPList && LVAPList->Selected()) DeleteListChoice = 2;
    BtnRogueAPDel->SetEnabled(DeleteListChoice != 0);
}
