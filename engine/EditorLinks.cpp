/*
 * Holds the values and the hook that the engine shares with the editor and the wizard, and splits
 * a row's firmware text into version, major digit and country.
 */
#include "EditorLinks.h"

#include "CmdQueue.h"
#include "FirmwareVersion.h"
#include "SysUtils.h"

std::string WrittenDeviceName;
bool WrittenDeviceNameCoded = false;
std::string WrittenDeviceMac;
int ConfigWriteDeviceCount = 0;
std::function<int(const std::string& fileName)> WizardLoadConfigFile;
TPasteTarget PasteTarget;

void ReadRowFirmware(TRowFirmware& firmware, TListItem* row) {
    if (!row) return;
    firmware.FirmwareVersionText = GetDeviceField(row, "F/W Version");
    const std::string version = FirmwareVersionFrom(firmware.FirmwareVersionText);
    firmware.FirmwareVersion = Copy(version, 1, 4);
    firmware.FirmwareMajor = version.empty() ? -1 : version[0] - '0';
    firmware.FirmwareCountry = FirmwareCountryFrom(firmware.FirmwareVersionText);
    // Comes last to override the digit taken from the text; version and country stay as read.
    if (GetDeviceField(row, "Model Name") == "VNX-7450AP") firmware.FirmwareMajor = 2;
}
