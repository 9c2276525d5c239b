#include "DeviceSelection.h"

#include "ComCtrls.h"
#include "Main.h"

bool ShownAbsent(const TListItem* row) { return row->ImageIndex() == IconAbsent; }

bool AnySelectedAbsent(const TListView* view) {
    for (TListItem* row : SelectedRows(view)) {
        if (ShownAbsent(row)) return true;
    }
    return false;
}
