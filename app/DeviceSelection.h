// The selected rows of the device list and their presence, as the main window's workflows walk
// them (the selected rows themselves: SelectedRows of the engine).
#pragma once

#include "CmdQueue.h"

// Whether the row's presence icon shows its device absent.
bool ShownAbsent(const TListItem* row);
// Whether any selected row shows its device absent.
bool AnySelectedAbsent(const TListView* view);
