#include "EditorLinks.h"

std::string WrittenDeviceName;
std::string WrittenDeviceMac;
int ConfigWriteDeviceCount = 0;
std::function<int(const std::string& fileName)> WizardLoadConfigFile;
TRowFirmware RowFirmware;
TPasteTarget PasteTarget;
