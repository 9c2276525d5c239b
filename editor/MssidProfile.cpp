/*
 * Builds and rewrites the one-line text that describes an SSID entry: "enable", the quoted SSID,
 * the security words, any key or cipher fields, and the VLAN id last. One function composes the
 * line from separate fields, while others take a stored line and re-emit it with its security or
 * key replaced, carrying SSID and VLAN over. Writers and readers depend on the same field order,
 * so a change to one layout has to be made in all of them.
 */
#include "MssidProfile.h"

#include "ConfigText.h"
#include "SecurityRules.h"
#include "SysUtils.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string BuildMssidPara(const MssidProfileFields& f, bool useAscii) {
    const std::string ssid = Quoted(CharCoded(Trim(f.Ssid), useAscii));
    const std::string head = "enable " + ssid + " ";
    const std::string& s = f.Security;
    if (s == "None") return head + "open disable " + f.VlanId;
    if (IsMssidWepSecurity(s)) {
        return head + LowerCase(s) + " enable " + f.KeyIndex + " " + f.KeySize + " " + f.Key + " " + f.VlanId;
    }
    if (IsPskAuthType(s)) {
        return head + LowerCase(s) + " enable " + LowerCase(f.Cipher) + " " +
               Quoted(CharCoded(f.PassPhrase, useAscii)) + " " + f.VlanId;
    }
    if (IsEapAuthType(s)) return head + LowerCase(s) + " enable " + LowerCase(f.Cipher) + " " + f.VlanId;
    // A security value outside the groups above yields the bare word, without SSID or VLAN id.
    return "enable";
}

std::string MssidKeyToDevice(const std::string& keyEditText, bool asciiEntry) {
    std::string key = Trim(keyEditText);
    // ASCII entry becomes hex first, so WepKeyToDevice gets the same form for both entry modes.
    if (asciiEntry) key = Trim(AsciiKeyToHex(key));
    return WepKeyToDevice(key);
}

std::string MssidStoredSsid(const std::string& para) { return ReadMssidPara(para, false).Ssid; }

// The VLAN id survives because it is the last word: a line ending in "shared enable 2 128 KEY 7"
// comes back ending in "open disable 7".
std::string MssidParaWithoutSecurity(const std::string& oldPara) {
    return "enable " + Quoted(MssidStoredSsid(oldPara)) + " open disable " + TextAfterLastBlank(oldPara);
}

std::string MssidParaWithoutEap(const std::string& oldPara) {
    const size_t open = oldPara.find('"');
    const size_t close = open == std::string::npos ? std::string::npos : oldPara.find('"', open + 1);
    std::string ssid;
    // With no closing quote, the rest of the line is taken as the SSID; with no quote at all it
    // stays empty.
    if (open != std::string::npos) ssid = oldPara.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    const size_t lastBlank = oldPara.rfind(' ');
    const std::string tail = lastBlank == std::string::npos ? std::string() : oldPara.substr(lastBlank);
    return "enable " + Quoted(ssid) + " open disable " + tail;
}

std::string MssidParaWithKey(const std::string& oldPara, const std::string& keySize, const std::string& deviceKey) {
    const MssidPara p = ReadMssidPara(oldPara, false);
    return "enable " + Quoted(p.Ssid) + " " + p.SecurityToken + " enable " + p.KeyIndex + " " + keySize + " " +
           deviceKey + " " + p.VlanId;
}

int MssidNumberOfCaption(const std::string& caption) {
    if (caption.empty()) return -1;
    const char last = caption.back();
    // Only the final character counts, so a caption ending in "3" gives 3 and one ending in a
    // letter gives -1.
    return last >= '0' && last <= '9' ? last - '0' : -1;
}

bool IsMssidWepSecurity(const std::string& security) { return security == "Open" || security == "Shared"; }
