#include "DeviceSelection.h"

#include "ComCtrls.h"
#include "Main.h"

std::vector<TListItem*> SelectedRows(const TListView* view) {
    std::vector<TListItem*> rows;
    TListItems* items = view->Items();
    for (int i = 0; i < items->Count(); ++i) {
        if (items->Item(i)->Selected()) rows.push_back(items->Item(i));
    }
    return rows;
}

bool ShownAbsent(const TListItem* row) { return row->ImageIndex() == IconAbsent; }

bool AnySelectedAbsent(const TListView* view) {
    for (TListItem* row : SelectedRows(view)) {
        if (ShownAbsent(row)) return true;
    }
    return false;
}
