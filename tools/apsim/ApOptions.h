// The simulator's command line and its device descriptions (see README.md).
#pragma once

#include <string>
#include <vector>

#include "ApDevice.h"
#include "ApSimulator.h"

namespace apsim {

struct CommandLine {
    SimulatorOptions Simulator;
    std::vector<DeviceSettings> Devices;  // each remembers requests unless RemembersRequests is off
    bool RemembersRequests = true;        // off: --remember-nothing
    bool Help = false;
};

// Throws std::invalid_argument with a message for the user.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// "key=value,key=value,...": mac, model, ip, mask, fw, name, password, product, config, survey,
// clients, rogue, aplist, syslog (each a text, or @file), country (two letters), encoding (plain,
// useascii, enciphered, useascii+enciphered), channels (hex digits), mode (normal, silent, twice,
// badlength, badport, overrun), late (milliseconds). A device of firmware 2.50 and later without
// config carries the whole configuration (WholeConfiguration).
DeviceSettings ParseDeviceSpec(const std::string& spec);
// Devices number first .. first+count-1 with their own MAC, address and name (and the whole
// configuration).
std::vector<DeviceSettings> GenerateDevices(size_t count, size_t first = 1);

extern const char* const Usage;

}  // namespace apsim
