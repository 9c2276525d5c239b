/*
 * Turns one data line of an uploaded list into a row of display texts. The two predicates tell
 * data lines from headings, and the parsers expect lines that passed them. For quoted lines, SSID
 * and BSSID are cut out by position first; a FieldScan then hands out the remaining fields purely
 * by order, so the sequence of Next calls is the line format. Codes pass through text tables on
 * their way into the row.
 */
#include "ListFiles.h"

#include <algorithm>

#include "ConfigText.h"
#include "SysUtils.h"

namespace {

constexpr size_t LineBufferSize = 256;  // a line is read from at most 255 characters

// Blank-separated fields of the kept text from a position on.
class FieldScan {
public:
    // The scan owns its text, so a temporary may be passed. A position at or past the end is
    // allowed: Next then returns "", which is how fields missing from a short line come out.
    FieldScan(std::string text, size_t position) : FText(std::move(text)), FPos(position) {}
    std::string Next() {
        while (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
        if (FPos >= FText.size()) return "";
        const size_t start = FPos;
        while (FPos < FText.size() && FText[FPos] != ' ') ++FPos;
        std::string field = FText.substr(start, FPos - start);
        if (FPos < FText.size()) ++FPos;  // past the blank
        return field;
    }

private:
    std::string FText;
    size_t FPos;
};

std::string Kept(const std::string& line) { return line.substr(0, LineBufferSize - 1); }

// The head of a quoted line: the SSID (as written), the BSSID, and the scan of the fields after.
struct QuotedHead {
    std::string Ssid;
    std::string Bssid;
    size_t Rest = 0;
};

QuotedHead ReadQuotedHead(const std::string& line, const std::string& kept) {
    QuotedHead head;
    const size_t quote = line.find('"');
    const size_t start = quote == std::string::npos ? line.size() : quote + 1;
    size_t close = start < kept.size() ? kept.find('"', start) : std::string::npos;
    if (start < kept.size()) head.Ssid = kept.substr(start, (close == std::string::npos ? kept.size() : close) - start);
    // Without a closing quote in kept, the SSID ends where kept ends; max covers an opening quote
    // beyond that point. The result may lie past the line, so the test below keeps substr from
    // throwing.
    if (close == std::string::npos) close = std::max(start, kept.size());
    const size_t bssid = close + 2;  // past the closing quote and one separator character
    if (bssid < line.size()) head.Bssid = line.substr(bssid, 18);
    head.Rest = bssid + 18;
    return head;
}

// Only the plain decimal form matches: "3" finds texts[3], while "03" or "" comes back unchanged.
// count must not exceed the table's length.
std::string CodeText(const std::string& code, const char* const* texts, int count) {
    for (int i = 0; i < count; ++i) {
        if (code == std::to_string(i)) return texts[i];
    }
    return code;
}

}  // namespace

std::string SecurityText(const std::string& code) {
    static const char* const texts[] = {"OFF",      "WEP",      "WPA-EAP",      "WPA-PSK",
                                        "WPA2-EAP", "WPA2-PSK", "WPA-Auto-EAP", "WPA-Auto-PSK"};
    return CodeText(code, texts, 8);
}

// Not interchangeable with the security codes: "4" is Auto here but WPA2-EAP there.
std::string AuthenticationText(const std::string& code) {
    static const char* const texts[] = {"Open",     "Shared",   "WPA-EAP",      "WPA-PSK",     "Auto",
                                        "WPA2-EAP", "WPA2-PSK", "WPA-Auto-EAP", "WPA-Auto-PSK"};
    return CodeText(code, texts, 9);
}

bool IsQuotedDataLine(const std::string& line) { return line.find('"') != std::string::npos; }

bool IsClientDataLine(const std::string& line) { return line.find("802.11") == std::string::npos; }

ListRow ParseSiteSurveyLine(const std::string& line) {
    const std::string kept = Kept(line);
    const QuotedHead head = ReadQuotedHead(line, kept);
    FieldScan scan(kept, head.Rest);
    const std::string rssi = scan.Next();
    const std::string security = scan.Next();
    const std::string channel = scan.Next();
    const std::string bssType = scan.Next();
    // A line too short to hold this field yields "" and so throws before any row is built.
    const int type = StrToInt(bssType);
    ListRow row;
    row.Caption = DecodeCharCodes(head.Ssid);
    row.SubItems = {head.Bssid, rssi + "%", SecurityText(security), channel,
                    type == 1   ? "Infrastructure"
                    : type == 2 ? "Ad-Hoc"
                                : bssType};
    return row;
}

ListRow ParseApListLine(const std::string& line) {
    const std::string kept = Kept(line);
    const QuotedHead head = ReadQuotedHead(line, kept);
    FieldScan scan(kept, head.Rest);
    const std::string encryption = scan.Next();
    const std::string channel = scan.Next();
    const std::string bssType = scan.Next();
    const std::string band = scan.Next();
    const std::string security = scan.Next();
    const int type = StrToInt(bssType);
    // Bands count from 1 here, so "2" gives bands[1], 802.11b; client lines count from 0 and read
    // "2" as 802.11g.
    const int bandCode = StrToInt(band);
    static const char* const bands[] = {"802.11a", "802.11b", "802.11g"};
    ListRow row;
    row.Caption = DecodeCharCodes(head.Ssid);
    row.SubItems = {head.Bssid,
                    SecurityText(encryption),
                    channel,
                    type == 1   ? "AP-BSS"
                    : type == 2 ? "Ad-Hoc"
                                : bssType,
                    bandCode >= 1 && bandCode <= 3 ? bands[bandCode - 1] : band,
                    SecurityText(security)};
    return row;
}

ListRow ParseClientInfoLine(const std::string& line) {
    FieldScan scan(Kept(line), 0);
    const std::string mac = scan.Next();
    const std::string band = scan.Next();
    const std::string authentication = scan.Next();
    const std::string rssi = scan.Next();
    const std::string power = scan.Next();
    const std::string ssid1 = scan.Next();
    const std::string ssid2 = scan.Next();
    static const char* const bands[] = {"802.11a", "802.11b", "802.11g"};
    int bandCode = -1;
    // The conversion has to come first, as it fills bandCode for the range test that guards the
    // index. A band that is no number becomes Unknown instead of throwing.
    const std::string bandText =
        TryStrToInt(band, bandCode) && bandCode >= 0 && bandCode <= 2 ? bands[bandCode] : "Unknown";
    const int powerCode = StrToInt(power);
    ListRow row;
    row.Caption = mac;
    row.SubItems = {bandText, AuthenticationText(authentication), rssi + "%",
                    powerCode == 0   ? "OFF"
                    : powerCode == 1 ? "On"
                                     : "Unknown",
                    ssid1 + ssid2};
    return row;
}
