// The rows of the device list as the main window's workflows walk them: their presence (the
// selected rows themselves: SelectedRows of the engine; the files kept for each device:
// DeviceFile of the engine).
#pragma once

#include <string>

#include "CmdQueue.h"

class TWinControl;

// The folder of the firmware images in the program folder, made at start-up.
inline constexpr const char* FirmwareFolder = "firmware";

// Whether the row's presence icon shows its device absent.
bool ShownAbsent(const TListItem* row);
// Whether any selected row shows its device absent.
bool AnySelectedAbsent(const TListView* view);
// Whether an operation on the selected rows may start: with none selected it says "No device
// selected!", with one shown absent it says so in a box of owner captioned caption.
bool SelectionUsable(TWinControl* owner, const TListView* view, const std::string& caption);
