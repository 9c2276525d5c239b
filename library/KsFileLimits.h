// The size bound of a file that a device uploads to the PC.
#pragma once

#include <cstdint>

// A device's configuration and lists are some kilobytes: the TFTP server refuses an upload that
// grows past this, and the editors read no list file larger.
constexpr std::uintmax_t MaxDeviceFileBytes = 4u << 20;
