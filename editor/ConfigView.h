// The newer editor's view after a load (ConfigView.cpp).
#pragma once

#include "ConfigLoad.h"

class TConfig_VNX_7350;

// The view after loading: pages and controls by the capabilities, firmware, model and country
// read, then the pages' change handlers in their order. Ends with ConfigLoaded true.
void RunConfigView(TConfig_VNX_7350& form, const ConfigLoadMemory& memory);
