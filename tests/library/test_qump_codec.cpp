/*
 * Pins down the byte format of QUMP messages with literal hex strings and result codes. The tests
 * go from the inside out: digest and whole datagrams first, then single items turned from text to
 * bytes and back, then request and reply bodies driven by variable tables, and last the reply
 * header and its status. Encoding and decoding are checked against separate fixed bytes, so an
 * error made alike in both directions still shows. Each test builds its own lists from the
 * constant tables, and no test depends on another having run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "KsMD5.h"
#include "KsOptionList.h"
#include "KsQUMPCodec.h"
#include "SnmpValues.h"
#include "SysUtils.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Hex(const std::string& text) { return OctetStr::FromHexText(text).Bytes(); }

// Gives upper-case digits without separators, so expected strings compared with it must be written
// the same way.
std::string HexOf(const Bytes& bytes) { return OctetStr(bytes).ToHexText(); }

// A plain item: identifier, length (value + 3), value.
Bytes Item(uint8_t id, const Bytes& value) {
    // The length goes high byte first and counts the three header bytes too: a 4-byte value gives
    // 00 07, an empty one 00 03.
    Bytes item = {id, static_cast<uint8_t>((value.size() + 3) >> 8), static_cast<uint8_t>(value.size() + 3)};
    item.insert(item.end(), value.begin(), value.end());
    return item;
}

const uint8_t AllDevices[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

TEST(QUMPCodec, Md5IsRfc1321) {
    // The other digest checks call MD5Digest themselves and would agree with a wrong one; this
    // known value is what ties them to real MD5.
    const TMD5Digest d = MD5Digest("abc", 3);
    EXPECT_EQ(OctetStr(d.data(), d.size()).ToHexText(), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(QUMPCodec, DiscoverDatagramIsTheHeaderAloneSignedWithItsOwnDigest) {
    std::vector<uint8_t> datagram;
    ASSERT_EQ(BuildQUMPDatagram(QUMP_DISCOVER, 0x42, AllDevices, "", {}, datagram), 36);
    ASSERT_EQ(datagram.size(), 36u);
    // The sequence number 0x42 stands at offset 5 and the total length at offsets 6 and 7, high
    // byte first: 0x0024 is 36. The digest fills offsets 12 to 27, so it is left out of both hex
    // comparisons.
    EXPECT_EQ(HexOf(Bytes(datagram.begin(), datagram.begin() + 12)),
              "092B133801420024000010"
              "00");
    EXPECT_EQ(HexOf(Bytes(datagram.begin() + 28, datagram.end())), "FFFFFFFFFFFF0100");
    // The digest is taken while its own 16 bytes are zero. The copy has to be zeroed the same way,
    // or the sum would cover the digest itself and never match.
    Bytes zeroed = datagram;
    std::memset(zeroed.data() + 12, 0, 16);
    const TMD5Digest digest = MD5Digest(zeroed.data(), zeroed.size());
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), datagram.begin() + 12));
}

TEST(QUMPCodec, PasswordIsDigestedButNeverSent) {
    const Bytes body = Item(12, {});
    std::vector<uint8_t> datagram;
    // 36 header bytes and one empty item of 3 make 39; the six password characters add nothing to
    // the size.
    ASSERT_EQ(BuildQUMPDatagram(QUMP_GET, 1, AllDevices, "secret", body, datagram), 39);
    ASSERT_EQ(datagram.size(), 39u);
    Bytes signedBytes = datagram;
    std::memset(signedBytes.data() + 12, 0, 16);
    // The password follows the body in the digested bytes, so 45 bytes are digested while 39 are
    // sent.
    for (char c : std::string("secret")) signedBytes.push_back(static_cast<uint8_t>(c));
    const TMD5Digest digest = MD5Digest(signedBytes.data(), signedBytes.size());
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), datagram.begin() + 12));
}

TEST(QUMPCodec, RequestThatDoesNotFitTheBufferIsRefused) {
    std::vector<uint8_t> datagram;
    // The limit of 8192 covers header, body and password together. The body is 8152 bytes, so
    // "four" reaches exactly 8192 and passes, returning 8188 because the password is not part of
    // the datagram; "five!" would need 8193.
    const Bytes body(8192 - 36 - 4, 0x00);
    EXPECT_EQ(BuildQUMPDatagram(QUMP_SET, 0, AllDevices, "four", body, datagram), 8192 - 4);
    EXPECT_EQ(BuildQUMPDatagram(QUMP_SET, 0, AllDevices, "five!", body, datagram), -1013);
    // The successful call before left 8188 bytes here, so a refusal also clears the output instead
    // of leaving the previous datagram in it.
    EXPECT_TRUE(datagram.empty());
}

TEST(QUMPCodec, MacTextFollowsTheHexRule) {
    // Spaces are skipped, an odd digit count gets a leading zero (11 digits still make 6 bytes),
    // and "zz" reads as 00. Dashes are refused, as are texts that give 5 or 7 bytes.
    struct Case {
        const char* text;
        bool ok;
        const char* bytes;
    } cases[] = {
        {"001122334455", true, "001122334455"}, {"00 11 22 33 44 55", true, "001122334455"},
        {"01122334455", true, "001122334455"},  {"0011223344", false, ""},
        {"00-11-22-33-44-55", false, ""},       {"00112233445566", false, ""},
        {"zz1122334455", true, "001122334455"},
    };
    for (const Case& c : cases) {
        uint8_t mac[6] = {};
        EXPECT_EQ(QUMPMacFromText(c.text, mac), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(OctetStr(mac, 6).ToHexText(), c.bytes) << c.text;
        }
    }
}

TEST(QUMPCodec, EncodesEveryTypeFromItsText) {
    // Only the exact text "false" gives 0; "False" and "yes" count as true. Wide booleans carry
    // their 1 in the first byte, whereas integers go high byte first. Small integers are cut to
    // their width: 300 is 0x12C and leaves 2C.
    struct Case {
        uint8_t type;
        const char* text;
        // Value bytes without the item header. A double goes low 32-bit word first, each word high
        // byte first, so 1.0 (3FF00000 00000000) has its halves swapped. Dates are days since
        // 1899/12/30 in that form: noon is 0.5, 6 pm is 0.75. Ticks are hundredths of a second:
        // one day is 8640000, or 0x83D600. Unlike QUMPMacFromText, the encoder takes a 7-byte MAC
        // text and keeps the first six bytes.
        const char* value;
    } cases[] = {
        {QUMP_BOOL8, "false", "00"},
        {QUMP_BOOL8, "False", "01"},
        {QUMP_BOOL16, "true", "0100"},
        {QUMP_BOOL32, "yes", "01000000"},
        {QUMP_INT8, "-1", "FF"},
        {QUMP_UINT8, "300", "2C"},
        {QUMP_INT16, "-2", "FFFE"},
        {QUMP_UINT16, "65535", "FFFF"},
        {QUMP_INT32, "-2", "FFFFFFFE"},
        {QUMP_UINT32, "4294967295", "FFFFFFFF"},
        {QUMP_UINT32, "2147483648", "80000000"},
        {QUMP_UINT32, "-1", "FFFFFFFF"},
        {QUMP_DOUBLE, "1", "000000003FF00000"},
        {QUMP_DATETIME, "1899/12/30 12:00:00", "000000003FE00000"},
        {QUMP_DATETIME, "1899/12/30 06:00:00 pm", "000000003FE80000"},  // as a reply reads
        {QUMP_TIMETICKS, "1 day 0:00:00.00", "0083D600"},
        {QUMP_TIMETICKS, "0:00:01.00", "00000064"},
        {QUMP_IPADDRESS, "10.1.2.3", "0A010203"},
        {QUMP_IPADDRESS, "no address", "FFFFFFFF"},
        {QUMP_MACADDRESS, "00 11 22 33 44 55", "001122334455"},
        {QUMP_MACADDRESS, "00112233445566", "001122334455"},
        {QUMP_BITSTR, "ABC", "0ABC"},
        {QUMP_OCTETSTR, "", ""},
        {QUMP_DISPLAYSTR, "hi", "6869"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out = {0xAA};  // items are appended
        // The result counts just the new item with its header, not what the vector already held:
        // "hi" returns 5 while the vector ends with 6 bytes.
        const int n = EncodeQUMPVariable(7, c.type, c.text, out);
        const Bytes value = Hex(c.value);
        EXPECT_EQ(n, static_cast<int>(value.size() + 3)) << c.text;
        EXPECT_EQ(HexOf(out), HexOf(Bytes{0xAA}) + HexOf(Item(7, value))) << int(c.type) << " " << c.text;
    }
}

TEST(QUMPCodec, ExtendedItemCarriesGroupAndIdentifier) {
    std::vector<uint8_t> out;
    // The extended header has six bytes: FF, the group, a two-byte identifier and a two-byte
    // length that counts all six. 258 is 0x0102, so the length is 6 + 2 = 8. The plain identifier
    // 0 passed first does not appear.
    EXPECT_EQ(EncodeQUMPVariable(0, QUMP_UINT16, "258", out, 1, 0x1234), 8);
    EXPECT_EQ(HexOf(out), "FF01123400080102");
}

TEST(QUMPCodec, EncodeRefusesWhatCannotBeSent) {
    // These types have no encoding from text. The refusal comes back as a code and leaves the two
    // bytes already there alone.
    for (uint8_t type : {0, 18, 19, 255}) {
        std::vector<uint8_t> out = {1, 2};
        EXPECT_EQ(EncodeQUMPVariable(1, type, "1", out), -1007) << int(type);
        EXPECT_EQ(out.size(), 2u);
    }
    std::vector<uint8_t> out;
    EXPECT_EQ(EncodeQUMPVariable(1, QUMP_MACADDRESS, "0011223344", out), -1010);
    EXPECT_TRUE(out.empty());
    // Failure has two forms: a bad MAC text returns a code, but an unreadable number or date
    // throws, so a caller must handle both. 4294967296 and 2147483648 are each one above the
    // largest value of their type.
    for (auto [type, text] : {std::pair{QUMP_UINT8, "abc"},
                              {QUMP_UINT32, "4294967296"},
                              {QUMP_INT32, "2147483648"},
                              {QUMP_DOUBLE, "x"},
                              {QUMP_DATETIME, "tomorrow"}}) {
        EXPECT_THROW(EncodeQUMPVariable(1, type, text, out), EConvertError) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
}

TEST(QUMPCodec, DecodesEveryTypeToItsText) {
    // A boolean is true when any of its bytes is non-zero, so 02 and 0001 both count. A display
    // string ends at its first zero byte: 41420043 gives "AB". In tick texts "1 day" has no comma
    // but "2 days," does; 0x0107AC01 is 17280001 hundredths, two days and 0.01 s.
    struct Case {
        uint8_t type;
        const char* value;
        const char* text;
    } cases[] = {
        {QUMP_BOOL8, "02", "true"},
        {QUMP_BOOL8, "00", "false"},
        {QUMP_BOOL16, "0001", "true"},
        {QUMP_BOOL32, "00000000", "false"},
        {QUMP_INT8, "80", "-128"},
        {QUMP_UINT8, "FF", "255"},
        {QUMP_INT16, "FFFE", "-2"},
        {QUMP_UINT16, "FFFE", "65534"},
        {QUMP_INT32, "80000000", "-2147483648"},
        {QUMP_UINT32, "FFFFFFFF", "4294967295"},
        {QUMP_DOUBLE, "000000003FF00000", "1"},
        {QUMP_DOUBLE, "00000000C0040000", "-2.5"},
        {QUMP_DATETIME, "000000003FE00000", "1899/12/30 12:00:00 pm"},
        {QUMP_TIMETICKS, "0083D600", "1 day 0:00:00.00"},
        {QUMP_TIMETICKS, "00000064", "0:00:01.00"},
        {QUMP_TIMETICKS, "0107AC01", "2 days, 0:00:00.01"},
        {QUMP_IPADDRESS, "C0A80001", "192.168.0.1"},
        {QUMP_MACADDRESS, "00a0b1c2d3e4", "00A0B1C2D3E4"},
        {QUMP_OCTETSTR, "0FFE", "0FFE"},
        {QUMP_BITSTR, "", ""},
        {QUMP_DISPLAYSTR, "41420043", "AB"},
        {QUMP_DISPLAYSTR, "", ""},
    };
    for (const Case& c : cases) {
        const Bytes item = Item(9, Hex(c.value));
        // The old text makes the empty cases meaningful: an item without a value must overwrite it
        // with an empty string.
        std::string text = "old";
        // The result is the whole item's size, even where the text stops early, so that a caller
        // can step to the next item.
        EXPECT_EQ(DecodeQUMPVariable(9, c.type, text, item.data(), item.size()), static_cast<int>(item.size()))
            << c.value;
        EXPECT_EQ(text, c.text) << int(c.type) << " " << c.value;
    }
}

TEST(QUMPCodec, DecodesTheRecordFields) {
    // The record has a fixed 58-byte layout, and the zero fill ends its text fields. The bytes at
    // 0 and 50 are signed (0xFE is -2, 0x85 is -123), while those at 56 and 57 print as 6 and 200,
    // the latter being unsigned. The fields are joined by single spaces.
    Bytes v(58, 0);
    v[0] = 0xFE;
    std::memcpy(&v[1], "Lobby", 5);
    for (int i = 0; i < 6; ++i) v[34 + i] = static_cast<uint8_t>(0xA0 + i);
    std::memcpy(&v[40], "WPA2", 4);
    v[50] = 0x85;
    std::memcpy(&v[51], "11g", 3);
    v[56] = 6;
    v[57] = 200;
    const Bytes item = Item(3, v);
    std::string text;
    EXPECT_EQ(DecodeQUMPVariable(3, QUMP_RECORD, text, item.data(), item.size()), 61);
    EXPECT_EQ(text, "-2 Lobby A0A1A2A3A4A5 WPA2 -123 11g 6 200");
}

TEST(QUMPCodec, DecoderRejectsBadItemsAndKeepsTheValue) {
    // Besides the identifier, the length must fit the type (a bool8 item is exactly 4 long), be at
    // least the 3 header bytes, and stay inside the bytes received. Doubles that are NaN and dates
    // out of range give a code here, not an exception.
    struct Case {
        const char* what;
        uint8_t type;
        const char* item;  // bytes as received, up to the end of the datagram
        int code;
    } cases[] = {
        {"other identifier", QUMP_UINT8, "08000401", -1005},
        {"bool8 of length field 5", QUMP_BOOL8, "0900050101", -1013},
        {"item past the datagram", QUMP_DISPLAYSTR, "0900084142", -1013},
        {"text length below its header", QUMP_DISPLAYSTR, "090002", -1013},
        {"octetstr length zero", QUMP_OCTETSTR, "090000", -1013},
        {"header cut short", QUMP_UINT8, "0900", -1013},
        {"nothing left", QUMP_UINT8, "", -1013},
        {"double NaN", QUMP_DOUBLE, "09000B000000007FF80000", -1013},
        {"datetime beyond year 9999", QUMP_DATETIME, "09000B000000007FE00000", -1013},
        {"unknown type", 0, "090003", -1007},
    };
    for (const Case& c : cases) {
        const Bytes item = Hex(c.item);
        std::string text = "kept";
        EXPECT_EQ(DecodeQUMPVariable(9, c.type, text, item.data(), item.size()), c.code) << c.what;
        EXPECT_EQ(text, "kept") << c.what;
    }
    // Group 2, identifier 0x0012, length 7 (6 + 1), value 0x0A. The last two calls change first
    // the group and then the identifier: both must match, whatever the plain identifier in the
    // first argument says.
    const Bytes extended = Hex("FF02001200070A");
    std::string text = "kept";
    EXPECT_EQ(DecodeQUMPVariable(0x12, QUMP_UINT8, text, extended.data(), extended.size(), 2, 0x0012), 7);
    EXPECT_EQ(text, "10");
    EXPECT_EQ(DecodeQUMPVariable(0x12, QUMP_UINT8, text, extended.data(), extended.size(), 3, 0x0012), -1005);
    EXPECT_EQ(DecodeQUMPVariable(0x12, QUMP_UINT8, text, extended.data(), extended.size(), 2, 0x0013), -1005);
}

const _OptionItem ModeNames[] = {{1, "Auto"}, {2, "Manual"}, {0, nullptr}};
KsOptionList Modes(ModeNames, KsOptionList::Numeric, false);

// One row for each kind of access, so every operation has something to leave out. The last column
// is the starting value, which a SET sends if nothing changes it. The row with a null name ends
// the table.
const _QUMPVar Table[] = {
    {12, "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, "3"},
    {40, "Mode", QUMP_UINT8, QUMP_READWRITE, &Modes, nullptr, "2"},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

TEST(QUMPCodec, BodiesTakeReadableVariablesForGetAndWritableOnesForSet) {
    KsQUMPVarList list(Table);
    std::vector<uint8_t> body;
    // A GET asks with empty items of 3 bytes each, in table order; the write-only Action is left
    // out.
    EXPECT_EQ(BuildQUMPBody(list, QUMP_GET, body), 6);
    EXPECT_EQ(HexOf(body),
              "0C0003"
              "280003");
    body.clear();
    EXPECT_EQ(BuildQUMPBody(list, QUMP_SET, body), 8);
    EXPECT_EQ(HexOf(body),
              "05000403"
              "28000402");
    body.clear();
    // A discover has no body, which is a success of length 0 and not an error; operation 4 is
    // unknown to the builder.
    EXPECT_EQ(BuildQUMPBody(list, QUMP_DISCOVER, body), 0);
    EXPECT_EQ(BuildQUMPBody(list, 4, body), -1006);
    list.Var(2)->Type = 0;  // no type of its own: cannot be set
    // Action stands before Mode and could be encoded by itself, yet the body ends empty: a failure
    // leaves no partial request behind.
    EXPECT_EQ(BuildQUMPBody(list, QUMP_SET, body), -1007);
    EXPECT_TRUE(body.empty());
}

TEST(QUMPCodec, ReplyBodyFillsReadableValuesThroughTheirOptionLists) {
    KsQUMPVarList list(Table);
    Bytes body = Item(12, Hex("322E3530"));
    const Bytes mode = Item(40, {1});
    body.insert(body.end(), mode.begin(), mode.end());
    body.push_back(0x99);  // bytes after the last expected item are ignored
    // 7 bytes for the version and 4 for the mode make 11; no item is expected for Action, and the
    // extra byte is not counted.
    EXPECT_EQ(ParseQUMPBody(list, QUMP_GET, body.data(), body.size()), 11);
    EXPECT_EQ(list.Var(0)->Value, "2.50");
    EXPECT_EQ(list.Var(1)->Value, "3");  // write-only: untouched
    EXPECT_EQ(list.Var(2)->Value, "Auto");

    // The first failing item stops the walk; earlier values keep their new texts.
    KsQUMPVarList partial(Table);
    Bytes cut = Item(12, Hex("41"));
    // This item claims 9 bytes but only 4 are there.
    cut.insert(cut.end(), {40, 0x00, 0x09, 0x01});
    EXPECT_EQ(ParseQUMPBody(partial, QUMP_GET, cut.data(), cut.size()), -1013);
    EXPECT_EQ(partial.Var(0)->Value, "A");
    EXPECT_EQ(partial.Var(2)->Value, "2");
}

const _QUMPResponseVar ChannelRows[] = {
    {102, "Channel", QUMP_OCTETSTR, nullptr, nullptr},
    {103, "Count", QUMP_UINT8, nullptr, nullptr},
    {0, nullptr, 0, nullptr, nullptr},
};
// Shared by the table below; each variable list works on its own copy, so parsed values must be
// read through the list's SubList.
KsQUMPResponseVarList Channels(ChannelRows);
const _QUMPVar ChannelTable[] = {
    {102, "Channellist", QUMP_INT32, QUMP_READONLY, nullptr, &Channels, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

TEST(QUMPCodec, VariableWithSubListIsAskedByItsIdAndAnsweredByItsItems) {
    KsQUMPVarList list(ChannelTable);
    std::vector<uint8_t> body;
    // Only the variable's own identifier, 102 or 0x66, is asked for; Count gets no item although
    // the reply brings one.
    EXPECT_EQ(BuildQUMPBody(list, QUMP_GET, body), 3);
    EXPECT_EQ(HexOf(body), "660003");
    Bytes reply = Item(102, Hex("0FFE"));
    const Bytes count = Item(103, {11});
    reply.insert(reply.end(), count.begin(), count.end());
    // The rows of the sub-list decide how the reply is read, not the variable's own QUMP_INT32: 5
    // bytes as an octet string and 4 as a uint8 make 9.
    EXPECT_EQ(ParseQUMPBody(list, QUMP_GET, reply.data(), reply.size()), 9);
    EXPECT_EQ(list.Var(0)->SubList->Item(0)->Value, "0FFE");
    EXPECT_EQ(list.Var(0)->SubList->Item(1)->Value, "11");
    EXPECT_EQ(Channels.Item(0)->Value, "");  // the table's own sub-list is untouched
}

const _QUMPVarEx TableEx[] = {
    {QUMPExId(0, 12), "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
    {QUMPExId(1, 0x0203), "Power", QUMP_UINT16, QUMP_READWRITE, nullptr, nullptr, "258"},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

TEST(QUMPCodec, ExtendedListsUsePlainItemsForGroupZero) {
    KsQUMPVarListEx list(TableEx);
    std::vector<uint8_t> body;
    // Group 0 takes the 3-byte header and group 1 the 6-byte one, which gives 9 in a single body.
    EXPECT_EQ(BuildQUMPBodyEx(list, QUMP_GET, body), 9);
    EXPECT_EQ(HexOf(body),
              "0C0003"
              "FF0102030006");
    body.clear();
    EXPECT_EQ(BuildQUMPBodyEx(list, QUMP_SET, body), 8);
    EXPECT_EQ(HexOf(body), "FF01020300080102");
    Bytes reply = Item(12, Hex("41"));
    const Bytes power = Hex("FF010203000800FF");
    reply.insert(reply.end(), power.begin(), power.end());
    EXPECT_EQ(ParseQUMPBodyEx(list, QUMP_GET, reply.data(), reply.size()), 12);
    EXPECT_EQ(list.Var(0)->Value, "A");
    EXPECT_EQ(list.Var(1)->Value, "255");
}

TEST(QUMPCodec, ReplyHeaderChecks) {
    std::vector<uint8_t> reply;
    const Bytes body = Item(12, {});
    ASSERT_EQ(BuildQUMPDatagram(QUMP_GET, 9, AllDevices, "", body, reply), 39);
    // The status is the low half of this byte, which a request sends as 0x10; 0x11 therefore reads
    // as status 1.
    reply[10] = 0x11;
    QUMPReplyHeader header;
    ASSERT_TRUE(ReadQUMPReplyHeader(reply.data(), reply.size(), header));
    EXPECT_EQ(header.Seq, 9);
    EXPECT_EQ(header.Status, 1);
    EXPECT_EQ(OctetStr(header.Mac, 6).ToHexText(), "FFFFFFFFFFFF");

    // One byte short of the 36-byte header. The next two checks keep the header whole but make the
    // received size differ from its length field of 39, by 38 and by 40 bytes.
    EXPECT_FALSE(ReadQUMPReplyHeader(reply.data(), 35, header));
    EXPECT_FALSE(ReadQUMPReplyHeader(reply.data(), reply.size() - 1, header));  // total length one more
    reply.push_back(0);
    EXPECT_FALSE(ReadQUMPReplyHeader(reply.data(), reply.size(), header));  // one less
    // Back to the right size first, so that the changed fourth byte is the only reason left for
    // the refusal.
    reply.pop_back();
    reply[3] = 0x39;
    EXPECT_FALSE(ReadQUMPReplyHeader(reply.data(), reply.size(), header));
}

TEST(QUMPCodec, StatusResults) {
    // Index is the status: 0 is success, 1 to 6 have codes of their own, and 7 to 15 share -1015.
    // Sixteen entries cover all values of the four-bit field.
    const int expected[16] = {0,     -1011, -1012, -1006, -1025, -1026, -1027, -1015,
                              -1015, -1015, -1015, -1015, -1015, -1015, -1015, -1015};
    for (uint8_t status = 0; status < 16; ++status) EXPECT_EQ(QUMPStatusResult(status), expected[status]);
}

}  // namespace
