#include "VNX_7350V240.h"

#include "V240State.h"

// Reader: not built yet; the stubs keep the form linkable.

int TVNX_7350V240::LoadConfigFile(const std::string&) { return -1; }
int TVNX_7350V240::OpenConfigFile(const std::string&) { return -1; }
