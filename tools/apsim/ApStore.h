// The configuration store of a simulated access point: as a real device does, it keeps what a
// write does not bring. A written configuration is merged into the stored one line by line: a key
// the write holds takes the written line(s) in place of the stored one(s), a key it lacks keeps
// its stored line, a new key is added at the end; the N-th WEP key line of a radio (or of a
// secondary SSID) is its key N, whatever size its name gives, and replaces the stored key N (a
// key written as "keep ..." leaves the stored key N as it is); the
// list lines (access control, remote APs, static pool) are added to their list, which a clearing
// line empties (the clearing line itself is not kept). The
// store keeps its own model line and its own form (plain or enciphered); when the write's quoted
// texts travel otherwise ("USEASCII" or not), the kept quoted texts are recoded to match.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace apsim {

// The text of a configuration: deciphered when it is an envelope. False when it is neither a
// plain configuration (the model name in its first line) nor an envelope that deciphers.
bool ConfigurationText(const std::string& config, std::string& text);

// The stored configuration after a write of `written`. When either is no configuration text (an
// empty store, a file of another kind), the written bytes replace the store whole.
std::string MergedConfiguration(const std::string& stored, const std::string& written);

// The stored configuration with these keys set to these values, as a write of them alone gives.
std::string WithKeyValues(const std::string& stored, const std::vector<std::pair<std::string, std::string>>& values);

// The device name a configuration gives: its "device_name" value without its quotes, read from
// character codes under "USEASCII". False when it has none.
bool ConfigurationDeviceName(const std::string& config, std::string& name);

}  // namespace apsim
