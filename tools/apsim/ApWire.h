// The device side of the QUMP wire format, written on its own so that the simulator checks the
// program's codec rather than mirroring it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace apsim {

using Bytes = std::vector<uint8_t>;

constexpr size_t HeaderSize = 36;
constexpr uint8_t Magic[4] = {0x09, 0x2B, 0x13, 0x38};

enum Command : uint8_t { Discover = 1, Set = 3, Get = 5 };

enum Status : uint8_t { StatusOk = 0, StatusPassword = 1, StatusNotDone = 2, StatusBadCommand = 3 };

// Wire types used by the device's variables.
enum Type : uint8_t {
    Int8 = 2,
    UInt8 = 3,
    Int16 = 5,
    UInt16 = 6,
    Int32 = 8,
    UInt32 = 9,
    IpAddress = 13,
    MacAddress = 14,
    OctetString = 16,
    DisplayString = 17,
};

// Value size of a fixed-size type, 0 for the types of any length.
size_t FixedSize(uint8_t type);

// A variable's address: group 0 and an 8-bit identifier for plain items.
struct Key {
    uint8_t Group = 0;
    uint16_t Id = 0;
    auto operator<=>(const Key&) const = default;
};

struct Item {
    Key Name;
    Bytes Value;
};

struct Request {
    uint8_t Command = 0;
    uint8_t Seq = 0;
    uint8_t Mac[6] = {};
    Bytes Datagram;  // as received
};

// Header checks of a request: size, magic, total length. False ignores the datagram.
bool ReadRequest(const uint8_t* data, size_t size, Request& request);
// True when the authenticator is the MD5 of the datagram (authenticator zeroed) and password.
bool Authentic(const Request& request, const std::string& password);

// Item headers of a get body; false when the body is malformed.
bool ReadGetBody(const Request& request, std::vector<Key>& keys);
// Items of a set body; false when the body is malformed.
bool ReadSetBody(const Request& request, std::vector<Item>& items);

// Appends one item (plain for group 0, extended otherwise).
void PutItem(Bytes& out, const Item& item);
// A reply datagram: header with the device's MAC and the status, then the body.
Bytes BuildReply(const Request& request, uint8_t status, const uint8_t mac[6], const Bytes& body);

// Conversions of the device's settings to and from wire values.
Bytes TextBytes(const std::string& text);
std::string BytesText(const Bytes& value);  // up to the first zero byte
bool AddressBytes(const std::string& dotted, Bytes& value);
std::string AddressText(const Bytes& value);
bool MacBytes(const std::string& hex, Bytes& value);  // exactly 12 hex digits
std::string MacText(const Bytes& value);
Bytes UInt16Bytes(uint16_t value);

}  // namespace apsim
