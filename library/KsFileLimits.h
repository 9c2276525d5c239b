// The size bound of a file that a device uploads to the PC.
#pragma once

#include <cstdint>

// A device's configuration and lists are some kilobytes: the TFTP server refuses an upload that
// grows past this, and the editors read no list file larger.
constexpr std::uintmax_t MaxDeviceFileBytes = 4u << 20;

// The largest file a TFTP read serves: 65535 blocks of 512 bytes, the last one short (block
// numbers do not wrap). A firmware image is some megabytes.
constexpr std::uintmax_t MaxTFTPReadBytes = 65535u * 512u - 1u;
