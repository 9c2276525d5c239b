// The selected rows of the device list, as the main window's workflows walk them.
#pragma once

#include <vector>

class TListItem;
class TListView;

// The selected rows, in list order.
std::vector<TListItem*> SelectedRows(const TListView* view);
// Whether the row's presence icon shows its device absent.
bool ShownAbsent(const TListItem* row);
// Whether any selected row shows its device absent.
bool AnySelectedAbsent(const TListView* view);
