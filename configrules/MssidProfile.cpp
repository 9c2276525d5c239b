/*
 * Builds the para value of a profile, either from the page's fields or by taking an old value
 * apart and joining its kept pieces with new ones. Rebuilding leaves the stored SSID in its device
 * coding and just puts the quotes back, whereas text from a page goes through CharCoded first. The
 * rebuilding functions differ mainly in how they carry the VLAN id over: as a bare word, or as
 * OldTail's text with its own leading blank. The remaining functions give the pages their choices
 * and input checks.
 */
#include "MssidProfile.h"

#include "ConfigText.h"
#include "SecurityRules.h"
#include "SysUtils.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The value from its last blank on, that blank included ("" without a blank).
std::string OldTail(const std::string& para) {
    // The VLAN id comes last in each layout, so blanks inside a quoted SSID or pass phrase do no
    // harm: 'enable "a b" open disable 3' gives " 3".
    const size_t lastBlank = para.rfind(' ');
    return lastBlank == std::string::npos ? std::string() : para.substr(lastBlank);
}

}  // namespace

std::string BuildMssidPara(const MssidProfileFields& f, bool useAscii) {
    // The SSID is trimmed before coding; the pass phrase below is coded as typed, since its blanks
    // count.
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
    // "Open System/Shared Key" ends here too, as it matches none of the tests above.
    return "enable";
}

std::string MssidKeyToDevice(const std::string& keyEditText, bool asciiEntry) {
    std::string key = Trim(keyEditText);
    if (asciiEntry) key = Trim(AsciiKeyToHex(key));
    return WepKeyToDevice(key);
}

std::string MssidStoredSsid(const std::string& para) { return ReadMssidPara(para, false).Ssid; }

std::string MssidParaWithoutSecurity(const std::string& oldPara, MssidVlanTail tail) {
    // SSID "lab" with VLAN id 3 ends in "disable 3" for OneBlank and in "disable  3", with two
    // blanks, for OldTail.
    return "enable " + Quoted(MssidStoredSsid(oldPara)) + " open disable " +
           (tail == MssidVlanTail::OldTail ? OldTail(oldPara) : TextAfterLastBlank(oldPara));
}

std::string MssidParaWithoutEap(const std::string& oldPara) {
    const size_t open = oldPara.find('"');
    const size_t close = open == std::string::npos ? std::string::npos : oldPara.find('"', open + 1);
    std::string ssid;
    // With no closing quote the SSID runs to the end of the value; with no quote at all it stays
    // empty.
    if (open != std::string::npos)
        ssid = oldPara.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    return "enable " + Quoted(ssid) + " open disable " + OldTail(oldPara);
}

std::string MssidParaWithKey(const std::string& oldPara, const std::string& keySize, const std::string& deviceKey) {
    // Passing false leaves character codes undecoded, so the SSID can be written back without
    // coding it again.
    const MssidPara p = ReadMssidPara(oldPara, false);
    return "enable " + Quoted(p.Ssid) + " " + p.SecurityToken + " enable " + p.KeyIndex + " " + keySize + " " +
           deviceKey + " " + p.VlanId;
}

int MssidNumberOfCaption(const std::string& caption) {
    // back() on an empty string is undefined, so this test must come first.
    if (caption.empty()) return -1;
    const char last = caption.back();
    // Only one digit is read: a caption ending in "12" would give 2.
    return last >= '0' && last <= '9' ? last - '0' : -1;
}

bool IsMssidWepSecurity(const std::string& security) { return security == "Open" || security == "Shared"; }

std::vector<std::string> MssidSecurityItems(bool primaryEntry, bool primaryUsesEap) {
    std::vector<std::string> items = {"None", "Open", "Shared"};
    if (primaryEntry) items.emplace_back("Open System/Shared Key");
    if (primaryUsesEap) {
        items.insert(items.end(), {"WPA-PSK", "WPA-EAP", "WPA2-PSK", "WPA2-EAP", "WPA-Auto-PSK", "WPA-Auto-EAP"});
    } else {
        items.insert(items.end(), {"WPA-PSK", "WPA2-PSK", "WPA-Auto-PSK"});
    }
    return items;
}

std::string MssidSsidProblem(const std::string& ssid) {
    if (!ssid.empty() && ssid[0] == ' ') return "The first character of SSID can't be blank.";
    if (!IsAscii(ssid)) return "Invalid valud in secondary SSID.";
    return "";
}

bool IsMssidVlanId(const std::string& text) {
    int id = -1;
    // The range is tested only after the conversion succeeds; 0 and 4095 are refused.
    return DecimalToInt(text, id) && id >= 1 && id <= 4094;
}

std::optional<MssidRowSecurity> MssidRowWithPrimarySecurity(const std::string& oldPara, const MssidPrimarySecurity& p,
                                                            bool useAscii) {
    const std::string head = "enable " + Quoted(MssidStoredSsid(oldPara)) + " ";
    const std::string tail = OldTail(oldPara);
    const std::string none = head + "open disable " + tail;
    const std::string& a = p.AuthType;
    if ((a == "Open" && p.WepStatus == "Disable") || a == "Open System/Shared Key") return {{"None", "0", none}};
    if ((a == "Open" && p.WepStatus == "Enable") || a == "Shared") {
        const std::string word = a == "Open" ? "open" : "shared";
        // The tail follows the key directly because it brings its own blank; the other two layouts
        // add one more.
        return {
            {p.Shown, p.KeyIndex, head + word + " enable " + p.KeyIndex + " " + p.KeySize + " " + p.DeviceKey + tail}};
    }
    if (IsPskAuthType(a)) {
        return {{p.Shown, "0",
                 head + LowerCase(p.Shown) + " enable " + LowerCase(p.Cipher) + " " +
                     Quoted(CharCoded(p.PassPhrase, useAscii)) + " " + tail}};
    }
    return std::nullopt;
}
