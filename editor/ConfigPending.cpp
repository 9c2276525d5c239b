// Placeholders for the reader, the writer and the view after loading until they arrive: a load
// and a save report failure, nothing else happens.
#include "Config_VNX_7350.h"

#include "DeviceConfigText.h"

int TConfig_VNX_7350::LoadConfigFile(const std::string&) { return -1; }
int TConfig_VNX_7350::OpenConfigFile(const std::string&) { return -1; }
int TConfig_VNX_7350::SaveConfigFile(TListItem*, const std::string&) { return -1; }
void TConfig_VNX_7350::WriteMssidParaLines() {}
void TConfig_VNX_7350::WriteMssidAccountLines() {}
std::string TConfig_VNX_7350::WepKeyFromDevice(const std::string& keyText) { return ::WepKeyFromDevice(keyText); }
std::string TConfig_VNX_7350::WepKeyToDevice(const std::string& keyText) { return ::WepKeyToDevice(keyText); }
void TConfig_VNX_7350::AdjustConfigFormView() {}
void TConfig_VNX_7350::ApplyRogueApSettings() {}
