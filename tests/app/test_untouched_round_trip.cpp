// A read and an Apply with no edit give the device back what it held: over both editors and every
// kind of simulated device (each country, plain, character-coded and enciphered texts, both
// multi-SSID pages of the older firmware), read through the main window as a person does, Apply
// pressed at once, and what the device holds afterwards compared with what it held before, key by
// key. The few deliberate rewrites are listed below, each with its reason.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ApConfig.h"
#include "ApStore.h"
#include "Config_VNX_7350.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

// The values a write rewrites on purpose, in their case only, with the reason. `Older`: only the
// editor for firmware below 2.50 does it.
struct Rewrite {
    const char* Key;
    bool Older;
    const char* Reason;
};
const Rewrite CaseRewrites[] = {
    {"snmp_status", false, "the SNMP switch is written in the case its editor's list shows it"},
    {"80211g_channel_scan", true, "the older firmware's writer keeps the shown text, capitals included"},
    {"80211a_wep64_key", false, "a WEP key is shown, and so written, in upper-case hex digits"},
    {"80211a_wep128_key", false, "a WEP key is shown, and so written, in upper-case hex digits"},
    {"80211g_wep64_key", false, "a WEP key is shown, and so written, in upper-case hex digits"},
    {"80211g_wep128_key", false, "a WEP key is shown, and so written, in upper-case hex digits"},
};

// Keys written twice on purpose: compared by the values they take, once each.
const Rewrite TwiceWritten[] = {
    {"80211g_MSSID_supported", false,
     "first on top, before the key lines the device reads by it, and among the capabilities as reported"},
};

// The values as compared: in upper case where the write rewrites only the case.
std::string Compared(const std::string& key, const std::string& value, bool older) {
    for (const Rewrite& r : CaseRewrites) {
        if (key == r.Key && (older || !r.Older)) return UpperCase(value);
    }
    return value;
}

// Every key whose values differ, "key: before -> after".
std::vector<std::string> Differences(const KeyValues& before, const KeyValues& after, bool older) {
    std::set<std::string> keys;
    for (const auto& [key, values] : before) keys.insert(key);
    for (const auto& [key, values] : after) keys.insert(key);
    auto joined = [older](const KeyValues& kv, const std::string& key) {
        const auto found = kv.find(key);
        if (found == kv.end()) return std::string("<none>");
        std::vector<std::string> values = found->second;
        for (const Rewrite& r : TwiceWritten) {
            if (key == r.Key) values.erase(std::unique(values.begin(), values.end()), values.end());
        }
        std::string text;
        for (const std::string& v : values) text += (text.empty() ? "" : " | ") + Compared(key, v, older);
        return text;
    };
    std::vector<std::string> differences;
    for (const std::string& key : keys) {
        const std::string was = joined(before, key);
        const std::string is = joined(after, key);
        if (was != is) differences.push_back(key + ": " + was + " -> " + is);
    }
    return differences;
}

struct Variant {
    bool Older;
    std::string Mssid;  // the older firmware's multi-SSID page
    std::string Country;
    bool UseAscii;
    bool Enciphered;
    bool RateControl;  // the rates set one by one
};

std::string NameOf(const Variant& v) {
    return std::string(v.Older ? "older, multi-SSID page " + v.Mssid : "newer") + ", " + v.Country +
           (v.UseAscii ? ", USEASCII" : "") + (v.Enciphered ? ", enciphered" : "") +
           (v.RateControl ? ", rate control" : "");
}

// Every country of the simulated devices under each page kind, the four encodings in turn, the
// rates set one by one or not.
std::vector<Variant> Variants(bool older, const std::string& mssid) {
    const char* countries[] = {"us", "eu", "fr", "jp", "au", "tw", "sg", "ca"};
    std::vector<Variant> variants;
    int i = 0;
    for (const char* country : countries) {
        variants.push_back({older, mssid, country, (i & 1) != 0, (i & 2) != 0, (i & 4) != 0});
        ++i;
    }
    return variants;
}

class UntouchedRoundTripTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        NoAddressDelay();
    }

    // The device of the variant at 127.0.0.<host> read and applied with no edit; the keys whose
    // values changed.
    std::vector<std::string> ReadAndApply(const Variant& v, int host) {
        for (int i = 0; i < Main->DeviceListView->Items()->Count(); ++i) Row(i)->SetSelected(false);
        apsim::DeviceSettings s = SettingsOf(host);
        s.Country = v.Country;
        s.UseAscii = v.UseAscii;
        s.Enciphered = v.Enciphered;
        s.MssidVersion = v.Mssid;
        s.Firmware = v.Older ? "V2.45" + v.Country : "V2.50" + v.Country;
        s.Config = v.Older ? apsim::OlderWholeConfiguration(s) : apsim::WholeConfiguration(s);
        if (v.RateControl) s.Config = apsim::WithKeyValues(s.Config, {{"80211g_data_control_status", "enable"}});
        TListItem* row = AddSimulated(s, s.Firmware, true);

        const std::string before = DeviceOf(host).Settings().Config;
        // A person looks at every page before pressing Apply, changing nothing.
        TEditorFormBase* editor = v.Older ? static_cast<TEditorFormBase*>(Older) : Newer;
        ApplyWhenOpened(editor->BtnWriteConfig, [editor] {
            TPageControl* pages = editor->PageConfig;
            for (int i = 0; i < pages->PageCount(); ++i) {
                if (pages->Pages(i)->TabVisible()) pages->UserSelectPage(pages->Pages(i));
            }
        });
        Main->TB_ConfigUpdate->UserClick();
        EXPECT_EQ(GetDeviceStatus(row), "OK") << NameOf(v);
        EXPECT_EQ(DeviceOf(host).Actions().back(), 1) << NameOf(v) << ": not written";
        EXPECT_TRUE(Boxes().empty()) << NameOf(v) << ": " << Boxes()[0];
        return Differences(KeyValuesOf(before, {.Flags = true}),
                           KeyValuesOf(DeviceOf(host).Settings().Config, {.Flags = true}), v.Older);
    }

    void RoundTrips(const std::vector<Variant>& variants) {
        int host = 20;
        for (const Variant& v : variants) {
            EXPECT_EQ(ReadAndApply(v, host++), std::vector<std::string>{}) << NameOf(v);
        }
    }
};

TEST_F(UntouchedRoundTripTest, TheNewerEditorGivesEveryDeviceBackWhatItHeld) { RoundTrips(Variants(false, "2")); }

TEST_F(UntouchedRoundTripTest, TheOlderEditorGivesEveryDeviceOfTheThreeSsidPageBackWhatItHeld) {
    RoundTrips(Variants(true, "1"));
}

TEST_F(UntouchedRoundTripTest, TheOlderEditorGivesEveryDeviceOfTheVlanPageBackWhatItHeld) {
    RoundTrips(Variants(true, "2"));
}

}  // namespace
