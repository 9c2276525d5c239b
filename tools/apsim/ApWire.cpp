/*
 * Turns datagrams into requests and items, and settings into wire values and back; it keeps no
 * state between calls. ReadRequest comes first: it makes sure that the fixed header is there and
 * copies the datagram, and Authentic and the two body readers work on that copy at fixed offsets.
 * Both readers share WalkItems, which checks every length before it is used. For the answer,
 * PutItem builds up a body and BuildReply puts the header before it. Numbers of several bytes
 * travel high byte first.
 */
#include "ApWire.h"

#include <arpa/inet.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace apsim {

namespace {

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

void Put16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

Bytes Digest(const Bytes& data) {
    Bytes digest(16);
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

// Walks the items of a body: plain [id][len] or extended [FF][group][id16][len]; the length
// counts the header. Calls visit(key, value, size) for each; false on a malformed body.
template <class Visit>
bool WalkItems(const Bytes& datagram, bool withValues, Visit visit) {
    // The header has been checked by ReadRequest; a datagram without a body gives no items and
    // counts as well formed.
    size_t at = HeaderSize;
    const size_t end = datagram.size();
    while (at < end) {
        const uint8_t* p = datagram.data() + at;
        const size_t left = end - at;
        Key key;
        size_t header;
        if (p[0] == 0xFF) {
            if (left < 6) return false;
            key = {p[1], Get16(p + 2)};
            header = 6;
        } else {
            if (left < 3) return false;
            key = {0, p[0]};
            header = 3;
        }
        // In both forms the length is the last two bytes of the item's header. A plain item with a
        // 4-byte value has length 7, an extended one 10.
        const size_t length = Get16(p + header - 2);
        // The lower bound also keeps the walk moving: a length of 0 would otherwise stay on the
        // same item for ever.
        if (length < header || length > left) return false;
        // A get names variables only, so its items must be bare headers.
        if (!withValues && length != header) return false;
        // Items are passed on as they are met, so when a later one is malformed the caller's list
        // already holds those before it.
        visit(key, p + header, length - header);
        at += length;
    }
    return true;
}

}  // namespace

size_t FixedSize(uint8_t type) {
    switch (type) {
        case 1:
        case 2:
        case 3:
            return 1;
        case 4:
        case 5:
        case 6:
            return 2;
        case 7:
        case 8:
        case 9:
        case 11:
        case 13:
            return 4;
        case 10:
        case 12:
            return 8;
        case 14:
            return 6;
        default:
            return 0;
    }
}

bool ReadRequest(const uint8_t* data, size_t size, Request& request) {
    // The size is tested first, so that the reads after it stay inside the data. The length in the
    // header must equal the bytes received, neither more nor fewer.
    if (size < HeaderSize || std::memcmp(data, Magic, 4) != 0 || Get16(data + 6) != size) return false;
    request.Command = data[4];
    request.Seq = data[5];
    std::memcpy(request.Mac, data + 28, 6);
    request.Datagram.assign(data, data + size);
    return true;
}

bool Authentic(const Request& request, const std::string& password) {
    // Works on a copy, as the received authenticator in bytes 12 to 27 is still needed for the
    // comparison.
    Bytes signed_ = request.Datagram;
    std::memset(signed_.data() + 12, 0, 16);
    // The password follows the body directly, without a length or a closing zero.
    signed_.insert(signed_.end(), password.begin(), password.end());
    const Bytes digest = Digest(signed_);
    return std::memcmp(digest.data(), request.Datagram.data() + 12, 16) == 0;
}

bool ReadGetBody(const Request& request, std::vector<Key>& keys) {
    return WalkItems(request.Datagram, false, [&](const Key& key, const uint8_t*, size_t) { keys.push_back(key); });
}

bool ReadSetBody(const Request& request, std::vector<Item>& items) {
    return WalkItems(request.Datagram, true, [&](const Key& key, const uint8_t* value, size_t size) {
        items.push_back({key, Bytes(value, value + size)});
    });
}

void PutItem(Bytes& out, const Item& item) {
    // Group 0 selects the short form, which has room for only the low 8 bits of the identifier.
    if (item.Name.Group) {
        out.push_back(0xFF);
        out.push_back(item.Name.Group);
        Put16(out, item.Name.Id);
        Put16(out, static_cast<uint16_t>(item.Value.size() + 6));
    } else {
        out.push_back(static_cast<uint8_t>(item.Name.Id));
        Put16(out, static_cast<uint16_t>(item.Value.size() + 3));
    }
    out.insert(out.end(), item.Value.begin(), item.Value.end());
}

Bytes BuildReply(const Request& request, uint8_t status, const uint8_t mac[6], const Bytes& body) {
    // The header adds up to HeaderSize: magic 4, command and sequence 2, length 2, status field 4,
    // authenticator 16, MAC 6 and two closing bytes make 36. Command and sequence repeat the
    // request's.
    Bytes out(Magic, Magic + 4);
    out.push_back(request.Command);
    out.push_back(request.Seq);
    Put16(out, static_cast<uint16_t>(HeaderSize + body.size()));
    // The status sits in the low four bits of the third byte: status 2 gives 0x12.
    out.insert(out.end(), {0x00, 0x00, static_cast<uint8_t>(0x10 | (status & 0x0F)), 0x00});
    out.insert(out.end(), 16, 0x00);  // replies carry no authenticator
    out.insert(out.end(), mac, mac + 6);
    out.insert(out.end(), {0x01, 0x00});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string BytesText(const Bytes& value) {
    // Without a zero byte the whole value is the text.
    const auto zero = std::find(value.begin(), value.end(), 0);
    return std::string(value.begin(), zero);
}

bool AddressBytes(const std::string& dotted, Bytes& value) {
    in_addr a{};
    if (::inet_pton(AF_INET, dotted.c_str(), &a) != 1) return false;
    // inet_pton stores the address in network order, so its bytes in memory are already in the
    // order of the dotted text.
    const auto* p = reinterpret_cast<const uint8_t*>(&a.s_addr);
    value.assign(p, p + 4);
    return true;
}

std::string AddressText(const Bytes& value) {
    if (value.size() != 4) return "";
    return std::to_string(value[0]) + "." + std::to_string(value[1]) + "." + std::to_string(value[2]) + "." +
           std::to_string(value[3]);
}

bool MacBytes(const std::string& hex, Bytes& value) {
    if (hex.size() != 12) return false;
    // Collected apart, so that value stays untouched when a later character is no hex digit.
    Bytes bytes;
    for (size_t i = 0; i < 12; i += 2) {
        unsigned v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = hex[k];
            unsigned d;
            if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
            else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
            else return false;
            // The first digit becomes the high half: "1F" gives 1, then 1 * 16 + 15 = 31.
            v = v << 4 | d;
        }
        bytes.push_back(static_cast<uint8_t>(v));
    }
    value = std::move(bytes);
    return true;
}

std::string MacText(const Bytes& value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : value) {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

Bytes UInt16Bytes(uint16_t value) { return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}; }

}  // namespace apsim
