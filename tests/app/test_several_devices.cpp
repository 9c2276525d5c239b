// One configuration written to several devices at once, through the main window against
// simulated devices on loopback: what describes one device alone (its address, its name, its
// channel and turbo option lists, which follow its country) stays each device's own, in the
// editors of both firmware generations.
#include <string>
#include <vector>

#include "ApConfig.h"
#include "Config_VNX_7350.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

class SeveralDevicesTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
    }
};

// The lines a device holds about its own channels.
const char* const OwnListKeys[] = {"80211a_channel_option", "80211a_static_turbo_option", "80211a_dynamic_turbo_option",
                                   "80211g_channel_option", "80211g_channellist",         "Country"};

TEST_F(SeveralDevicesTest, EachDeviceKeepsItsOwnChannelAndTurboLists) {
    int host = 20;
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older firmware" : "firmware 2.50");
        Main->DeviceListView->ClearSelection();
        ScriptedDialogs().Reset();
        // The first device (whose configuration is read) of the country with turbo lists, the
        // others of countries with other channels and none.
        std::vector<int> hosts;
        std::vector<std::string> before;
        std::vector<TListItem*> rows;
        for (const char* country : {"us", "eu", "fr"}) {
            apsim::DeviceSettings s = SettingsOf(host);
            s.Country = country;
            s.Firmware = older ? "V2.45us" : "V2.50us";
            s.Config = older ? apsim::OlderWholeConfiguration(s) : apsim::WholeConfiguration(s);
            rows.push_back(AddSimulated(s, s.Firmware, true));
            hosts.push_back(host++);
            before.push_back(s.Config);
        }
        ApplyWhenOpened(older ? Older->BtnWriteConfig : Newer->BtnWriteConfig, {});
        Main->TB_ConfigUpdate->UserClick();

        ASSERT_EQ(Modals(), std::vector<std::string>{older ? "VNX_7350V240" : "Config_VNX_7350"});
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
        for (size_t i = 0; i < hosts.size(); ++i) {
            SCOPED_TRACE("device " + std::to_string(i + 1));
            EXPECT_EQ(GetDeviceStatus(rows[i]), "OK");
            const apsim::Device& device = DeviceOf(hosts[i]);
            EXPECT_GT(device.State().Fetches, 0);
            const std::string& after = device.Settings().Config;
            for (const char* key : OwnListKeys) EXPECT_EQ(LineValue(after, key), LineValue(before[i], key)) << key;
            for (const char* key : {"ip", "device_name"}) {
                EXPECT_EQ(LineValue(after, key), LineValue(before[i], key)) << key;
            }
            // Nothing of them was written.
            const std::string written = WrittenText(hosts[i]);
            for (const char* key : OwnListKeys) EXPECT_EQ(LineValue(written, key), "<none>") << key;
        }
        ScriptedDialogs().Reset();
    }
}

}  // namespace
