// A multi-SSID profile's para value: every layout built from the fields, read back into the same
// fields and built again to the same text; and the two rewrites the shared key slots make.
#include <gtest/gtest.h>

#include <optional>

#include "MssidProfile.h"

namespace {

TEST(MssidProfile, EveryLayoutIsBuiltReadBackAndBuiltAgainTheSame) {
    struct Case {
        MssidProfileFields Fields;
        bool UseAscii;
        const char* Para;
    };
    const Case cases[] = {
        {{"Lab", "None", "1", "64", "", "Auto", "", "12"}, false, "enable \"Lab\" open disable 12"},
        {{"Lab", "Open", "2", "64", "0x01 0x02 0x03 0x04 0x05", "Auto", "", "12"},
         false,
         "enable \"Lab\" open enable 2 64 0x01 0x02 0x03 0x04 0x05 12"},
        {{"two words", "Shared", "4", "128", "0x61 0x62 0x63 0x64 0x65 0x66 0x67 0x68 0x69 0x6A 0x6B 0x6C 0x6D", "Auto",
          "", "1"},
         false,
         "enable \"two words\" shared enable 4 128 0x61 0x62 0x63 0x64 0x65 0x66 0x67 0x68 0x69 0x6A 0x6B 0x6C 0x6D 1"},
        {{"Lab", "WPA2-PSK", "1", "64", "", "TKIP", "secret pass", "7"},
         false,
         "enable \"Lab\" wpa2-psk enable tkip \"secret pass\" 7"},
        {{"AB", "WPA-Auto-PSK", "1", "64", "", "AES", "p", "1"},
         true,
         "enable \"065 066 \" wpa-auto-psk enable aes \"112 \" 1"},
        {{"Lab", "WPA-EAP", "1", "64", "", "Auto", "", "4094"}, false, "enable \"Lab\" wpa-eap enable auto 4094"},
        {{"Lab", "WPA-Auto-EAP", "1", "64", "", "AES", "", "5"}, false, "enable \"Lab\" wpa-auto-eap enable aes 5"},
    };
    for (const Case& c : cases) {
        const std::string para = BuildMssidPara(c.Fields, c.UseAscii);
        EXPECT_EQ(para, c.Para);
        const MssidPara read = ReadMssidPara(para, c.UseAscii);
        EXPECT_EQ(read.Ssid, c.Fields.Ssid) << para;
        EXPECT_EQ(read.Security, c.Fields.Security) << para;
        EXPECT_EQ(read.VlanId, c.Fields.VlanId) << para;
        MssidProfileFields again = c.Fields;
        again.Ssid = read.Ssid;
        again.Security = read.Security;
        again.VlanId = read.VlanId;
        if (IsMssidWepSecurity(read.Security)) {
            again.KeyIndex = read.KeyIndex;
            again.KeySize = read.KeySize;
            again.Key = read.Key;
        }
        if (read.Security.find("WPA") == 0) {
            again.Cipher = read.Cipher;
            again.PassPhrase = read.PassPhrase;
        }
        EXPECT_EQ(BuildMssidPara(again, c.UseAscii), para);
    }
    // A security outside the layouts.
    EXPECT_EQ(BuildMssidPara({"Lab", "Open System/Shared Key", "1", "64", "", "", "", "1"}, false), "enable");
}

TEST(MssidProfile, KeysInDeviceFormFromEitherEntry) {
    EXPECT_EQ(MssidKeyToDevice("01 02 03 04 05", false), "0x01 0x02 0x03 0x04 0x05");
    EXPECT_EQ(MssidKeyToDevice(" 0A 0B 0C 0D 0E ", false), "0x0A 0x0B 0x0C 0x0D 0x0E");
    // ASCII entry: each character as its hex code.
    EXPECT_EQ(MssidKeyToDevice("a b c d e", true), "0x61 0x62 0x63 0x64 0x65");
}

TEST(MssidProfile, RewritesKeepTheStoredSsidAndTheVlanId) {
    // WPA takes the slot: no security, the SSID as stored (codes not decoded), the same VLAN id,
    // after one blank or (the older firmware's editor) after the old value's tail and so two.
    const struct {
        const char* Old;
        MssidVlanTail Tail;
        const char* Expected;
    } freed[] = {
        {"enable \"Lab\" open enable 2 64 0x01 0x02 0x03 0x04 0x05 12", MssidVlanTail::OneBlank,
         "enable \"Lab\" open disable 12"},
        {"enable \"065 066 \" shared enable 3 64 0x01 0x02 0x03 0x04 0x05 1", MssidVlanTail::OneBlank,
         "enable \"065 066 \" open disable 1"},
        {"enable \"Lab\" open enable 2 64 0x01 0x02 0x03 0x04 0x05 12", MssidVlanTail::OldTail,
         "enable \"Lab\" open disable  12"},
        {"enable \"065 066 \" shared enable 3 64 0x01 0x02 0x03 0x04 0x05 1", MssidVlanTail::OldTail,
         "enable \"065 066 \" open disable  1"},
    };
    for (const auto& f : freed) EXPECT_EQ(MssidParaWithoutSecurity(f.Old, f.Tail), f.Expected) << f.Old;
    // The slot's key changes: size and key replaced, the rest kept. The old key may hold any
    // characters: it is what stands between the size and the VLAN id.
    EXPECT_EQ(MssidParaWithKey("enable \"Lab\" shared enable 2 64 0xAA 0xBB 0xCC 0xDD 0xEE 12", "128",
                               "0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0A 0x0B 0x0C 0x0D"),
              "enable \"Lab\" shared enable 2 128 0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0A 0x0B 0x0C 0x0D 12");
    EXPECT_EQ(MssidParaWithKey("enable \"Lab\" open enable 1 64 junk-no-x 7", "64", "0x01 0x02 0x03 0x04 0x05"),
              "enable \"Lab\" open enable 1 64 0x01 0x02 0x03 0x04 0x05 7");
    EXPECT_EQ(ReadMssidPara("enable \"Lab\" open enable 1 64 junk-no-x 7", false).Key, "junk-no-x");
}

TEST(MssidProfile, RewritesOfTruncatedValuesStayWithinThem) {
    for (const char* cut :
         {"", "enable", "enable \"", "enable \"Lab", "enable \"Lab\" open", "enable \"Lab\" open enable 2"}) {
        for (MssidVlanTail tail : {MssidVlanTail::OneBlank, MssidVlanTail::OldTail}) {
            const std::string none = MssidParaWithoutSecurity(cut, tail);
            EXPECT_EQ(none.rfind("enable \"", 0), 0u) << cut;
        }
        const std::string keyed = MssidParaWithKey(cut, "64", "0x01");
        EXPECT_EQ(keyed.rfind("enable \"", 0), 0u) << cut;
    }
}

TEST(MssidProfile, ProfileNumbers) {
    EXPECT_EQ(MssidNumberOfCaption("MSSID5"), 5);
    EXPECT_EQ(MssidNumberOfCaption("Primary-SSID"), -1);
    EXPECT_EQ(MssidNumberOfCaption(""), -1);
}

// Under "WDS with AP" a profile takes the primary SSID's security, its SSID as stored and its
// VLAN id kept with the old value's tail: two blanks before it without security and after a pass
// phrase, one after a key.
TEST(MssidProfile, AProfileTakesThePrimarysSecurity) {
    const std::string old = "enable \"065 066 \" wpa-psk enable aes \"pass\" 9";
    struct Case {
        const char* Auth;
        const char* Wep;
        const char* Shown;
        std::optional<MssidRowSecurity> Expected;
    };
    const Case cases[] = {
        {"Open", "Disable", "None", MssidRowSecurity{"None", "0", "enable \"065 066 \" open disable  9"}},
        {"Open System/Shared Key", "Enable", "None",
         MssidRowSecurity{"None", "0", "enable \"065 066 \" open disable  9"}},
        {"Open", "Enable", "Open",
         MssidRowSecurity{"Open", "1", "enable \"065 066 \" open enable 1 64 0x01 0x02 0x03 0x04 0x05 9"}},
        {"Shared", "Disable", "Shared",
         MssidRowSecurity{"Shared", "1", "enable \"065 066 \" shared enable 1 64 0x01 0x02 0x03 0x04 0x05 9"}},
        {"WPA2-PSK", "Disable", "WPA2-PSK",
         MssidRowSecurity{"WPA2-PSK", "0", "enable \"065 066 \" wpa2-psk enable tkip \"112 049 \"  9"}},
        {"WPA-EAP", "Disable", "WPA-EAP", std::nullopt},
        {"Open", "", "Open", std::nullopt},
    };
    for (const Case& c : cases) {
        const MssidPrimarySecurity p{c.Auth, c.Wep, c.Shown, "1", "64", "0x01 0x02 0x03 0x04 0x05", "TKIP", "p1"};
        const auto row = MssidRowWithPrimarySecurity(old, p, true);
        ASSERT_EQ(row.has_value(), c.Expected.has_value()) << c.Auth;
        if (!row) continue;
        EXPECT_EQ(row->Encryption, c.Expected->Encryption) << c.Auth;
        EXPECT_EQ(row->KeyIndex, c.Expected->KeyIndex) << c.Auth;
        EXPECT_EQ(row->Value, c.Expected->Value) << c.Auth;
    }
}

}  // namespace
