#include "EditorLinks.h"

std::string WrittenDeviceName;
std::string WrittenDeviceMac;
std::function<int(const std::string& fileName)> WizardLoadConfigFile;
