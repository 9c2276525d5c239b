#include "EditorLinks.h"

#include "CmdQueue.h"
#include "SysUtils.h"

std::string WrittenDeviceName;
std::string WrittenDeviceMac;
int ConfigWriteDeviceCount = 0;
std::function<int(const std::string& fileName)> WizardLoadConfigFile;
TRowFirmware RowFirmware;
TPasteTarget PasteTarget;

void ReadRowFirmware(TListItem* row) {
    if (!row) return;
    RowFirmware.FirmwareVersionText = GetDeviceField(row, "F/W Version");
    RowFirmware.FirmwareVersion = Copy(RowFirmware.FirmwareVersionText, 2, 4);
    const std::string& text = RowFirmware.FirmwareVersionText;
    const char major = text.size() > 1 ? text[1] : '\0';
    RowFirmware.FirmwareMajor = major >= '0' && major <= '9' ? major - '0' : -1;
    if (GetDeviceField(row, "Model Name") == "VNX-7450AP") RowFirmware.FirmwareMajor = 2;
}
