#include "EditorLinks.h"

#include "CmdQueue.h"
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
    firmware.FirmwareVersion = Copy(firmware.FirmwareVersionText, 2, 4);
    const std::string& text = firmware.FirmwareVersionText;
    const char major = text.size() > 1 ? text[1] : '\0';
    firmware.FirmwareMajor = major >= '0' && major <= '9' ? major - '0' : -1;
    if (GetDeviceField(row, "Model Name") == "VNX-7450AP") firmware.FirmwareMajor = 2;
}
