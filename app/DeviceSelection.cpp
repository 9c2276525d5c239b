/*
 * Decides from the icons the selected rows already show, without asking the devices, whether an
 * operation may start.
 */
#include "DeviceSelection.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "Main.h"

bool ShownAbsent(const TListItem* row) { return row->ImageIndex() == IconAbsent; }

bool AnySelectedAbsent(const TListView* view) {
    for (TListItem* row : SelectedRows(view)) {
        if (ShownAbsent(row)) return true;
    }
    return false;
}

bool SelectionUsable(TWinControl* owner, const TListView* view, const std::string& caption) {
    // This test must stay: AnySelectedAbsent returns false for an empty selection, which would
    // then pass as usable.
    if (view->SelCount() == 0) {
        ShowMessage("No device selected!");
        return false;
    }
    if (AnySelectedAbsent(view)) {
        MessageBox(owner, "Not all the selected ap is existed", caption, MB_OK);
        return false;
    }
    return true;
}
