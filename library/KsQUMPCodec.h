// The QUMP wire format: the 36-byte header, the items of the variables, the encoding of every
// value type, the request bodies of the three commands, the authenticator and the checks of a
// reply. Multi-byte numbers travel big-endian unless a type says otherwise.
//
//   header: magic 09 2B 13 38 | command | sequence | total length (2) | 00 00 | flags/status | 00 |
//           MD5 authenticator (16) | target MAC (6) | 01 | 00
//   plain item:    identifier | item length (2, header included) | value
//   extended item: FF | group | identifier (2) | item length (2, header included) | value
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "KsQUMPVars.h"

enum : uint8_t { QUMP_DISCOVER = 1, QUMP_SET = 3, QUMP_GET = 5 };

constexpr size_t QUMPHeaderSize = 36;
constexpr size_t QUMPRequestBufferSize = 8192;  // header, body and the password behind them
constexpr size_t QUMPReplyBufferSize = 8912;    // a larger reply is dropped
constexpr uint16_t QUMPPort = 64512;
constexpr uint8_t QUMPMagic[4] = {0x09, 0x2B, 0x13, 0x38};

// Size of the value of a fixed-size type; 0 for the types of any length and unknown types.
size_t QUMPValueSize(uint8_t type);

// Appends one item to out (a plain item when group is 0, else an extended one) and returns its
// length, or -1007 for a type that cannot be sent, or -1013 for a value too long for an item.
// A number, date or float text that does not convert throws EConvertError; a macaddress text
// that gives fewer than 6 bytes gives -1010.
int EncodeQUMPVariable(uint8_t id, uint8_t type, const std::string& value, std::vector<uint8_t>& out,
                       uint8_t group = 0, uint16_t id16 = 0);

// Decodes the item at in, of which available bytes are left in the datagram: checks its
// identifier (-1005, value unchanged) and its length (-1013, value unchanged: a fixed-size value
// of another size, an item length below its header or past the end), replaces value by the
// received text and returns the bytes the item takes. A type outside 1 to 18 gives -1007.
int DecodeQUMPVariable(uint8_t id, uint8_t type, std::string& value, const uint8_t* in, size_t available,
                       uint8_t group = 0, uint16_t id16 = 0);

// Appends the request body for the command and returns its length, or a negative code (-1006 for
// a command other than discover, set and get; the encoder's codes).
int BuildQUMPBody(const KsQUMPVarList& list, uint8_t command, std::vector<uint8_t>& out);
int BuildQUMPBodyEx(const KsQUMPVarListEx& list, uint8_t command, std::vector<uint8_t>& out);

// Decodes a reply body into the list's values; the number of bytes read or the first negative
// code of the decoder (values decoded before it keep their new texts).
int ParseQUMPBody(KsQUMPVarList& list, uint8_t command, const uint8_t* body, size_t size);
int ParseQUMPBodyEx(KsQUMPVarListEx& list, uint8_t command, const uint8_t* body, size_t size);

// A MAC text by the hex-text rule; false unless it gives exactly 6 bytes.
bool QUMPMacFromText(const std::string& text, uint8_t mac[6]);

// A whole request datagram: header with the sequence number and target MAC, the body, the total
// length and the authenticator (MD5 of the datagram with a zero authenticator, followed by the
// password when there is one). Returns the datagram's length, or -1013 when header, body and
// password do not fit the request buffer (datagram left empty).
int BuildQUMPDatagram(uint8_t command, uint8_t seq, const uint8_t mac[6], const std::string& password,
                      const std::vector<uint8_t>& body, std::vector<uint8_t>& datagram);

struct QUMPReplyHeader {
    uint8_t Command = 0;
    uint8_t Seq = 0;
    uint8_t Status = 0;  // low four bits of byte 10
    uint8_t Mac[6] = {};
};

// The checks of a received datagram that need nothing but its bytes: at least a header, the
// magic, and a total length equal to the size received. False drops it.
bool ReadQUMPReplyHeader(const uint8_t* data, size_t size, QUMPReplyHeader& header);

// The result a reply status stands for (0 success, else a QUMP code).
int QUMPStatusResult(uint8_t status);
