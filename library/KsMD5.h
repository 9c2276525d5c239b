// MD5 (RFC 1321) digests for the QUMP authenticator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

using TMD5Digest = std::array<uint8_t, 16>;

TMD5Digest MD5Digest(const void* data, size_t length);
