// The rogue-AP page of this generation: adding to and deleting from the rogue-AP list and the
// device's AP list (at most 30 rows), the Del button acting on the list last selected. Each button
// queues its commands for the device row selected in the main window and runs them in a progress
// window of the editor's own (MonitorFetch). Detection and the other monitor pages are both
// editors' (TEditorFormBase).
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
    const int n = SelectedPosition(LVRogueAPList);
    if (n == 0) return;
    if (LVAPList->Items()->Count() >= MaxApListRows) {
        ShowMessage("Maximum number of AP List is 30 !");
        return;
    }
    TListItem* row = MonitoredDevice();
    if (!row) return;
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdAddRogueAP, row, 0, MainForm->AccessPassword, std::to_string(n), MonitorFile("addfromrougeap"),
                              MonitorFile("addtoroguelist"));
    CommandQueue1->AddCommand(CmdWaitAll, nullptr, 2000, "..");
    // The device uploads its rogue-AP list under the first name and its AP list under the second.
    CommandQueue1->AddCommand(CmdLoadRogueAndAPList, row, 0, MonitorFile("addfromrougeap"),
                              MonitorFile("addtoroguelist"));
    RunMonitorQueue(this, row, "Add to Rogue AP", "Add to Rogue AP...",
                    {MonitorFile("addfromrougeap"), MonitorFile("addtoroguelist")}, "The rogue AP and AP lists");
}

void TConfig_VNX_7350::BtnRogueAPDelClick(TObject*) {
    CommandQueue1->CheckIdle();
    if (!LVRogueAPList->Selected() && !LVAPList->Selected()) return;
    const int choice = DeleteListChoice;
    DeleteListChoice = 0;
    TListView* list = choice == 1 ? LVRogueAPList : choice == 2 ? LVAPList : nullptr;
    const int n = list ? SelectedPosition(list) : 0;
    TListItem* row = MonitoredDevice();
    if (n == 0 || !row) return;
    SetDeviceStatus(row, ".....");
    if (choice == 1) {
        CommandQueue1->AddCommand(CmdDeleteRogueAP, row, 0, MainForm->AccessPassword, std::to_string(n), MonitorFile("delfromrogueap"));
        CommandQueue1->AddCommand(CmdWaitAll, nullptr, 1500, "..");
        CommandQueue1->AddCommand(CmdLoadRogueList, row, 0, MonitorFile("delfromrogueap"));
        RunMonitorQueue(this, row, "Delect from Rogue AP", "Delect from Rogue AP...", {MonitorFile("delfromrogueap")}, "The rogue AP list");
    } else {
        CommandQueue1->AddCommand(CmdDeleteAPListEntry, row, 0, MainForm->AccessPassword, std::to_string(n), MonitorFile("delfromaplist"));
        CommandQueue1->AddCommand(CmdWaitAll, nullptr, 1500, "..");
        CommandQueue1->AddCommand(CmdLoadAPList, row, 0, MonitorFile("delfromaplist"));
        RunMonitorQueue(this, row, "Delect form AP List", "Delect form AP List...", {MonitorFile("delfromaplist")}, "The AP list");
    }
}

void TConfig_VNX_7350::LVRogueAPListSelectItem(TObject* Sender, TListItem*, bool) {
    if (Sender == LVRogueAPList && LVRogueAPList->Selected()) DeleteListChoice = 1;
    if (Sender == LVAPList && LVAPList->Selected()) DeleteListChoice = 2;
    BtnRogueAPDel->SetEnabled(DeleteListChoice != 0);
}

