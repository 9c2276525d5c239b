// The settings a device holds as it leaves the factory, one table for both firmware generations:
// what an editor shows for a setting that neither the loaded configuration nor the editor's own
// device gives (an editor for several devices, or for none). Only settings: no address, name,
// SSID, pass phrase or secret, no list, and nothing a device reports about itself (country,
// channels, capabilities).
#pragma once

#include <string>
#include <vector>

// The factory lines of the generation (firmware 2.50 and later when `newer`), as a device without
// character codes writes them ("name=value").
const std::vector<std::string>& FactorySettingLines(bool newer);
