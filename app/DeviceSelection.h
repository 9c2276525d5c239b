// The rows of the device list as the main window's workflows walk them: their presence (the
// selected rows themselves: SelectedRows of the engine) and the files kept for each device.
#pragma once

#include <string>

#include "CmdQueue.h"

class TWinControl;

// The folder of the program folder that holds the files kept for each device.
inline constexpr const char* DeviceFilesFolder = "Config/Temp/";
// The folder of the firmware images in the program folder, made at start-up.
inline constexpr const char* FirmwareFolder = "firmware";
// A device's file there: <appDir>Config/Temp/<MAC><extension> (".WR" a configuration written for
// it, ".RD" one it uploaded, ".ORI" the one saved before a firmware upgrade).
std::string DeviceFile(const std::string& appDir, TListItem* row, const std::string& extension);

// Whether the row's presence icon shows its device absent.
bool ShownAbsent(const TListItem* row);
// Whether any selected row shows its device absent.
bool AnySelectedAbsent(const TListView* view);
// Whether an operation on the selected rows may start: with none selected it says "No device
// selected!", with one shown absent it says so in a box of owner captioned caption.
bool SelectionUsable(TWinControl* owner, const TListView* view, const std::string& caption);
