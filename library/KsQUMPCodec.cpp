/*
 * Translates between lists of variables held as text and the bytes of QUMP datagrams. Going out, a
 * body is built item by item from the texts, then wrapped in a header whose MD5 digest also covers
 * the password. Coming in, the header is checked first, and the body is then decoded item by item
 * in the order of the caller's list, which supplies the types because the wire carries none.
 * Functions that return int give a byte count or a negative error code, while texts that cannot be
 * converted raise exceptions from the conversion routines. The code keeps no state between calls.
 */
#include "KsQUMPCodec.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstring>

#include "KsMD5.h"
#include "KsOptionList.h"
#include "SnmpValues.h"
#include "SysUtils.h"

namespace {

constexpr int QUMP_BAD_ID = -1005;
constexpr int QUMP_BAD_COMMAND = -1006;
constexpr int QUMP_BAD_TYPE = -1007;
constexpr int QUMP_BAD_MAC = -1010;
constexpr int QUMP_BAD_PACKET = -1013;

// The range of dates that have a text: years 1 to 9999.
constexpr double MinDateTime = -693593.0;  // 0001/01/01
// This bound is exclusive, so times during the last day of year 9999 still pass.
constexpr double MaxDateTime = 2958466.0;  // 10000/01/01

// Writes the high byte first: 0x1234 goes out as 12 34.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v >> 16));
    Put16(out, static_cast<uint16_t>(v));
}

// Reads two bytes without a length check; callers make sure they are there. The same holds for
// Get32 and GetDouble.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

uint32_t Get32(const uint8_t* p) {
    // Each byte is widened before the shift, since a first byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// A double travels as its low 32-bit word first, then its high word, each big-endian.
void PutDouble(std::vector<uint8_t>& out, double value) {
    // For example 1.0, whose bits are 3FF00000 00000000, goes out as 00 00 00 00 3F F0 00 00. The
    // copy through memcpy reads the bits without breaking the aliasing rules.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(out, static_cast<uint32_t>(bits));
    Put32(out, static_cast<uint32_t>(bits >> 32));
}

double GetDouble(const uint8_t* p) {
    const uint64_t bits = static_cast<uint64_t>(Get32(p + 4)) << 32 | Get32(p);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Booleans are written in the host's little-endian order: 01 00 for a 16-bit true.
void PutLittle(std::vector<uint8_t>& out, uint32_t v, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The integer conversion, widened for uint32 to the whole unsigned range.
uint32_t UInt32FromText(const std::string& text) {
    int value = 0;
    // Whatever fits an int is taken here, negative numbers included: "-1" becomes FFFFFFFF. The
    // digits are read by hand only beyond that, as for "4000000000".
    if (TryStrToInt(text, value)) return static_cast<uint32_t>(value);
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == '+') ++i;
    uint64_t acc = 0;
    const size_t first = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        acc = acc * 10 + static_cast<uint64_t>(text[i] - '0');
        // Stopping at the first value over 32 bits keeps the 64-bit sum from overflowing on a long
        // run of digits.
        if (acc > 0xFFFFFFFFull) break;
    }
    // Accepts the sum only if at least one digit was read and nothing follows the digits; "12x" or
    // "4294967296" goes on to StrToInt, which reports the error.
    if (i == text.size() && i > first && acc <= 0xFFFFFFFFull) return static_cast<uint32_t>(acc);
    return static_cast<uint32_t>(StrToInt(text));  // throws the conversion error
}

// The text up to the first zero byte.
std::string TextField(const uint8_t* p, size_t n) {
    // A field filled to its last byte has no zero, and then all n bytes are the text.
    const auto* end = static_cast<const uint8_t*>(std::memchr(p, 0, n));
    return std::string(reinterpret_cast<const char*>(p), end ? static_cast<size_t>(end - p) : n);
}

// The received text of a value whose size was checked; false when it has no text.
bool ValueText(uint8_t type, const uint8_t* v, size_t n, std::string& text) {
    // Fixed-size types read their bytes without looking at n, so DecodeQUMPVariable must have
    // compared it with QUMPValueSize. The types of free length use n and accept 0.
    switch (type) {
        case QUMP_BOOL8:
            text = v[0] ? "true" : "false";
            return true;
        case QUMP_BOOL16:
            // Any non-zero value is true, so the byte order of the boolean does not matter: both
            // 01 00 and 00 01 read as "true".
            text = Get16(v) ? "true" : "false";
            return true;
        case QUMP_BOOL32:
            text = Get32(v) ? "true" : "false";
            return true;
        case QUMP_INT8:
            // The cast decides the sign: byte FF gives "-1" here and "255" for the unsigned type
            // below.
            text = std::to_string(static_cast<int8_t>(v[0]));
            return true;
        case QUMP_UINT8:
            text = std::to_string(v[0]);
            return true;
        case QUMP_INT16:
            text = std::to_string(static_cast<int16_t>(Get16(v)));
            return true;
        case QUMP_UINT16:
            text = std::to_string(Get16(v));
            return true;
        case QUMP_INT32:
            text = std::to_string(static_cast<int32_t>(Get32(v)));
            return true;
        case QUMP_UINT32:
            text = std::to_string(Get32(v));
            return true;
        case QUMP_DOUBLE: {
            const double d = GetDouble(v);
            // Infinity and NaN count as having no text, and the caller turns that into -1013.
            if (!std::isfinite(d)) return false;
            text = FloatToStr(d);
            return true;
        }
        case QUMP_TIMETICKS:
            text = TimeTicks(Get32(v)).ToText();
            return true;
        case QUMP_DATETIME: {
            const double d = GetDouble(v);
            // Written as a negated range so that NaN, for which both comparisons are false, is
            // refused as well.
            if (!(d >= MinDateTime && d < MaxDateTime)) return false;
            text = FormatDateTime("yyyy/mm/dd hh:nn:ss am/pm", d);
            return true;
        }
        case QUMP_IPADDRESS:
            text = Format("%u.%u.%u.%u", v[0], v[1], v[2], v[3]);
            return true;
        case QUMP_MACADDRESS:
        case QUMP_BITSTR:
        case QUMP_OCTETSTR:
            text = OctetStr::ToHexText(v, n);
            return true;
        case QUMP_DISPLAYSTR:
            text = TextField(v, n);
            return true;
        // The fields lie at offsets 0, 1, 34, 40, 50, 51, 56 and 57, which makes 58 bytes, the
        // size QUMPValueSize gives. They are joined by single spaces, so an empty text field
        // leaves two spaces in a row. PutValue has no case for this type: it can be received but
        // not sent.
        case QUMP_RECORD:
            // signed byte, 33 text, 6 hex, 10 text, signed byte, 5 text, signed byte, unsigned byte
            text = std::to_string(static_cast<int8_t>(v[0])) + ' ' + TextField(v + 1, 33) + ' ' +
                   OctetStr::ToHexText(v + 34, 6) + ' ' + TextField(v + 40, 10) + ' ' +
                   std::to_string(static_cast<int8_t>(v[50])) + ' ' + TextField(v + 51, 5) + ' ' +
                   std::to_string(static_cast<int8_t>(v[56])) + ' ' + std::to_string(v[57]);
            return true;
        default:
            return false;
    }
}

// Writes the value bytes of one type; a negative code when the type cannot be sent.
int PutValue(uint8_t type, const std::string& value, std::vector<uint8_t>& out) {
    // May throw or return an error after bytes have been added to out; EncodeQUMPVariable does the
    // undoing.
    switch (type) {
        case QUMP_BOOL8:
        case QUMP_BOOL16:
        case QUMP_BOOL32:
            // Just the exact text "false" is sent as 0; any other text, even "0" or an empty one,
            // is sent as 1.
            PutLittle(out, value == "false" ? 0 : 1, QUMPValueSize(type));
            return 0;
        case QUMP_INT8:
        case QUMP_UINT8:
            // Signed and unsigned share a case because the low byte is the same for both: "-1" and
            // "255" each give FF. Higher bits are dropped, so "300" gives 2C.
            out.push_back(static_cast<uint8_t>(StrToInt(value)));
            return 0;
        case QUMP_INT16:
        case QUMP_UINT16:
            Put16(out, static_cast<uint16_t>(StrToInt(value)));
            return 0;
        case QUMP_INT32:
            Put32(out, static_cast<uint32_t>(StrToInt(value)));
            return 0;
        case QUMP_UINT32:
            Put32(out, UInt32FromText(value));
            return 0;
        case QUMP_DOUBLE:
            PutDouble(out, StrToFloat(value));
            return 0;
        case QUMP_DATETIME:
            PutDouble(out, StrToDateTime(value));
            return 0;
        case QUMP_TIMETICKS:
            Put32(out, TimeTicks::FromText(value).Value());
            return 0;
        case QUMP_IPADDRESS: {
            // The classic dotted-address conversion: its result is already in network order; a
            // text that is no address gives FF FF FF FF.
            const in_addr_t address = ::inet_addr(value.c_str());
            const auto* bytes = reinterpret_cast<const uint8_t*>(&address);
            // The bytes are copied as they lie in memory; passing the number through Put32 would
            // reverse them on a little-endian host.
            out.insert(out.end(), bytes, bytes + 4);
            return 0;
        }
        case QUMP_MACADDRESS: {
            const OctetStr mac = OctetStr::FromHexText(value);
            // Fewer than six bytes is an error, while of a longer text the first six are used.
            // QUMPMacFromText, used for a request's target, insists on exactly six.
            if (mac.Length() < 6) return QUMP_BAD_MAC;
            out.insert(out.end(), mac.Data(), mac.Data() + 6);
            return 0;
        }
        case QUMP_BITSTR:
        case QUMP_OCTETSTR: {
            const OctetStr bytes = OctetStr::FromHexText(value);
            out.insert(out.end(), bytes.Bytes().begin(), bytes.Bytes().end());
            return 0;
        }
        case QUMP_DISPLAYSTR:
            // No closing zero is added; the item's length field tells where the text ends.
            out.insert(out.end(), value.begin(), value.end());
            return 0;
        default:
            return QUMP_BAD_TYPE;
    }
}

bool IsCommand(uint8_t command) { return command == QUMP_DISCOVER || command == QUMP_SET || command == QUMP_GET; }

void ApplyOptions(KsOptionList* options, std::string& value) {
    // Turns a received value into its display text. The building functions do not map back, so a
    // Value to be sent must already be the wire value.
    if (options) value = options->ValueToText(value);
}

int DecodeItem(KsQUMPVar& var, const uint8_t* p, size_t available) {
    // On a negative result neither the value nor its option text is touched.
    const int r = DecodeQUMPVariable(var.Id, var.Type, var.Value, p, available);
    if (r >= 0) ApplyOptions(var.Options, var.Value);
    return r;
}

int DecodeItem(KsQUMPResponseVar& var, const uint8_t* p, size_t available) {
    const int r = DecodeQUMPVariable(var.Id, var.Type, var.Value, p, available);
    if (r >= 0) ApplyOptions(var.Options, var.Value);
    return r;
}

// Extended items of group 0 are plain items whose identifier is the low byte of Id16.
template <class Item>
int DecodeItemEx(Item& var, const uint8_t* p, size_t available) {
    const int r = DecodeQUMPVariable(static_cast<uint8_t>(var.Id16), var.Type, var.Value, p, available, var.Group,
                                     var.Id16);
    if (r >= 0) ApplyOptions(var.Options, var.Value);
    return r;
}

template <class List, class Decode>
int ParseBody(List& list, uint8_t command, const uint8_t* body, size_t size, Decode decode) {
    // Items are matched by position: the reply must hold the readable variables in list order, and
    // an identifier that differs from the expected one stops the parse.
    if (!IsCommand(command)) return QUMP_BAD_COMMAND;
    size_t offset = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* var = list.Var(i);
        if (!(var->Access & QUMP_READONLY)) continue;
        // A variable with a sub-list has no value of its own in the body; its sub-items are read
        // one after another in its place.
        if (var->SubList) {
            for (int k = 0; k < var->SubList->GetCount(); ++k) {
                const int r = decode(*var->SubList->Item(k), body + offset, size - offset);
                if (r < 0) return r;
                offset += static_cast<size_t>(r);
            }
        } else {
            // The rest never drops below zero, because a decoded item is never longer than what
            // was available.
            const int r = decode(*var, body + offset, size - offset);
            if (r < 0) return r;
            offset += static_cast<size_t>(r);
        }
    }
    // Bytes after the last expected item are not an error; the result tells how many were used.
    return static_cast<int>(offset);
}

}  // namespace

size_t QUMPValueSize(uint8_t type) {
    switch (type) {
        case QUMP_BOOL8:
        case QUMP_INT8:
        case QUMP_UINT8:
            return 1;
        case QUMP_BOOL16:
        case QUMP_INT16:
        case QUMP_UINT16:
            return 2;
        case QUMP_BOOL32:
        case QUMP_INT32:
        case QUMP_UINT32:
        case QUMP_TIMETICKS:
        case QUMP_IPADDRESS:
            return 4;
        case QUMP_DOUBLE:
        case QUMP_DATETIME:
            return 8;
        case QUMP_MACADDRESS:
            return 6;
        case QUMP_RECORD:
            return 58;
        default:
            // 0 stands for free length as well as for an unknown type, so callers must check the
            // type separately.
            return 0;
    }
}

int EncodeQUMPVariable(uint8_t id, uint8_t type, const std::string& value, std::vector<uint8_t>& out, uint8_t group,
                       uint16_t id16) {
    // A plain item is an identifier byte, a 16-bit length and the value; a grouped one is FF, the
    // group, a 16-bit identifier, the length and the value. The length counts the whole item:
    // identifier 5 with a 16-bit value 258 becomes 05 00 05 01 02.
    const size_t start = out.size();
    if (group) {
        out.push_back(0xFF);
        out.push_back(group);
        Put16(out, id16);
    } else {
        out.push_back(id);
    }
    Put16(out, 0);  // the item length, written below
    int r = 0;
    try {
        r = PutValue(type, value, out);
    } catch (...) {
        // Takes back the partly written item, so that a conversion error leaves out as it was on
        // entry.
        out.resize(start);
        throw;
    }
    const size_t length = out.size() - start;
    if (r == 0 && length > 0xFFFF) r = QUMP_BAD_PACKET;
    if (r < 0) {
        out.resize(start);
        return r;
    }
    // The length follows the identifier: one byte into a plain item, four into a grouped one.
    const size_t at = start + (group ? 4 : 1);
    out[at] = static_cast<uint8_t>(length >> 8);
    out[at + 1] = static_cast<uint8_t>(length);
    return static_cast<int>(length);
}

int DecodeQUMPVariable(uint8_t id, uint8_t type, std::string& value, const uint8_t* in, size_t available,
                       uint8_t group, uint16_t id16) {
    const size_t headerSize = group ? 6 : 3;
    // Must come before the header bytes are read below.
    if (available < headerSize) return QUMP_BAD_PACKET;
    size_t length;
    if (group) {
        if (in[0] != 0xFF || in[1] != group || Get16(in + 2) != id16) return QUMP_BAD_ID;
        length = Get16(in + 4);
    } else {
        if (in[0] != id) return QUMP_BAD_ID;
        length = Get16(in + 1);
    }
    // The lower limit keeps the subtraction below from wrapping, and the upper one keeps the value
    // inside the received bytes.
    if (length < headerSize || length > available) return QUMP_BAD_PACKET;
    if (type < QUMP_BOOL8 || type > QUMP_RECORD) return QUMP_BAD_TYPE;
    const size_t size = QUMPValueSize(type);
    const size_t n = length - headerSize;
    // A fixed-size type must fill its item exactly: a plain 32-bit number needs length 7, a
    // grouped one length 10.
    if (size && n != size) return QUMP_BAD_PACKET;
    std::string text;
    if (!ValueText(type, in + headerSize, n, text)) return QUMP_BAD_PACKET;
    // Assigned last, so a failed decode leaves the caller's old text in place.
    value = std::move(text);
    return static_cast<int>(length);
}

int BuildQUMPBody(const KsQUMPVarList& list, uint8_t command, std::vector<uint8_t>& out) {
    if (!IsCommand(command)) return QUMP_BAD_COMMAND;
    const size_t start = out.size();
    // A discover has an empty body, whatever the list holds.
    if (command == QUMP_DISCOVER) return 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        const KsQUMPVar& var = *list.Var(i);
        if (command == QUMP_GET) {
            if (!(var.Access & QUMP_READONLY)) continue;
            out.push_back(var.Id);
            // A get names the variable and carries no value, so the length is that of the bare
            // 3-byte header.
            Put16(out, 3);
        } else if (var.Access & QUMP_WRITEONLY) {
            const int r = EncodeQUMPVariable(var.Id, var.Type, var.Value, out);
            if (r < 0) {
                // One variable that cannot be encoded cancels the whole body, including the items
                // already written.
                out.resize(start);
                return r;
            }
        }
    }
    return static_cast<int>(out.size() - start);
}

int BuildQUMPBodyEx(const KsQUMPVarListEx& list, uint8_t command, std::vector<uint8_t>& out) {
    if (!IsCommand(command)) return QUMP_BAD_COMMAND;
    const size_t start = out.size();
    if (command == QUMP_DISCOVER) return 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        const KsQUMPVarEx& var = *list.Var(i);
        if (command == QUMP_GET) {
            if (!(var.Access & QUMP_READONLY)) continue;
            // Group 0 selects the plain form with a 3-byte header; any other group uses the 6-byte
            // form, hence the lengths 3 and 6.
            if (var.Group) {
                out.push_back(0xFF);
                out.push_back(var.Group);
                Put16(out, var.Id16);
                Put16(out, 6);
            } else {
                out.push_back(static_cast<uint8_t>(var.Id16));
                Put16(out, 3);
            }
        } else if (var.Access & QUMP_WRITEONLY) {
            // Both identifiers are passed, and the group decides which one is written.
            const int r =
                EncodeQUMPVariable(static_cast<uint8_t>(var.Id16), var.Type, var.Value, out, var.Group, var.Id16);
            if (r < 0) {
                out.resize(start);
                return r;
            }
        }
    }
    return static_cast<int>(out.size() - start);
}

int ParseQUMPBody(KsQUMPVarList& list, uint8_t command, const uint8_t* body, size_t size) {
    // The lambda is generic because ParseBody hands it two item types, list variables and sub-list
    // items, and overloads of DecodeItem take over from there.
    return ParseBody(list, command, body, size,
                     [](auto& var, const uint8_t* p, size_t available) { return DecodeItem(var, p, available); });
}

int ParseQUMPBodyEx(KsQUMPVarListEx& list, uint8_t command, const uint8_t* body, size_t size) {
    return ParseBody(list, command, body, size,
                     [](auto& var, const uint8_t* p, size_t available) { return DecodeItemEx(var, p, available); });
}

bool QUMPMacFromText(const std::string& text, uint8_t mac[6]) {
    const OctetStr bytes = OctetStr::FromHexText(text);
    if (bytes.Length() != 6) return false;
    std::memcpy(mac, bytes.Data(), 6);
    return true;
}

int BuildQUMPDatagram(uint8_t command, uint8_t seq, const uint8_t mac[6], const std::string& password,
                      const std::vector<uint8_t>& body, std::vector<uint8_t>& datagram) {
    datagram.clear();
    // The password counts towards the limit although it is not sent, because it is appended to the
    // same buffer for the digest.
    if (QUMPHeaderSize + body.size() + password.size() > QUMPRequestBufferSize) return QUMP_BAD_PACKET;
    const size_t total = QUMPHeaderSize + body.size();
    datagram.reserve(total + password.size());
    datagram.assign(QUMPMagic, QUMPMagic + 4);
    datagram.push_back(command);
    datagram.push_back(seq);
    Put16(datagram, static_cast<uint16_t>(total));
    datagram.insert(datagram.end(), {0x00, 0x00, 0x10, 0x00});
    // The fields before this come to 4 + 1 + 1 + 2 + 4 = 12 bytes, so the authenticator starts at
    // offset 12 and the MAC at 28. ReadQUMPReplyHeader looks for the MAC at the same offset.
    datagram.insert(datagram.end(), 16, 0x00);  // the authenticator, computed over zeros
    datagram.insert(datagram.end(), mac, mac + 6);
    datagram.insert(datagram.end(), {0x01, 0x00});
    datagram.insert(datagram.end(), body.begin(), body.end());
    // The password follows the datagram for the digest only; it is never sent.
    datagram.insert(datagram.end(), password.begin(), password.end());
    // The order matters: the digest is taken with the password in place and the authenticator
    // still zero, then the password is cut off, and then the digest is written into its field.
    const TMD5Digest digest = MD5Digest(datagram.data(), datagram.size());
    datagram.resize(total);
    std::memcpy(datagram.data() + 12, digest.data(), digest.size());
    return static_cast<int>(total);
}

bool ReadQUMPReplyHeader(const uint8_t* data, size_t size, QUMPReplyHeader& header) {
    // Must be first, since the checks and copies below read fixed offsets without looking at the
    // size again.
    if (size < QUMPHeaderSize) return false;
    if (std::memcmp(data, QUMPMagic, sizeof QUMPMagic) != 0) return false;
    // The length field has to equal the received size exactly, so a datagram with missing or extra
    // bytes is refused.
    if (Get16(data + 6) != size) return false;
    header.Command = data[4];
    header.Seq = data[5];
    // The status is the low four bits of the byte; the upper four are ignored. A byte of 0x12
    // gives status 2.
    header.Status = data[10] & 0x0F;
    std::memcpy(header.Mac, data + 28, 6);
    return true;
}

// Turns a device's status into a result code, with 0 for success. Status values from 7 up share
// one code, so the result is always defined.
int QUMPStatusResult(uint8_t status) {
    switch (status) {
        case 0:
            return 0;
        case 1:
            return -1011;
        case 2:
            return -1012;
        case 3:
            return -1006;
        case 4:
            return -1025;
        case 5:
            return -1026;
        case 6:
            return -1027;
        default:
            return -1015;
    }
}
