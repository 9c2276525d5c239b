// The AP modes of both radios through both editors, against simulated devices that carry a whole
// configuration: every mode a device can hold is read, shown and written back by Apply, and every
// item of the 802.11a box, chosen, reaches the device. The 802.11g box shows the modes by their
// names, the 802.11a box by the device's own tokens.
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "ApConfig.h"
#include "Config_VNX_7350.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

struct NewerEditor {
    using Form = TConfig_VNX_7350;
    static constexpr const char* Firmware = "V2.50";
};
struct OlderEditor {
    using Form = TVNX_7350V240;
    static constexpr const char* Firmware = "V2.45";
};

// The configuration text with the value of one line replaced (the line must be there).
std::string WithLine(const std::string& text, const std::string& name, const std::string& value) {
    const std::string head = "\r\n" + name + "=";
    const size_t at = text.find(head);
    if (at == std::string::npos) throw std::runtime_error("no line " + name);
    const size_t start = at + head.size();
    const size_t end = text.find("\r\n", start);
    return text.substr(0, start) + value + text.substr(end);
}

template <class Editor>
class ApModeWorkflowTest : public WorkflowTest {
protected:
    static constexpr bool IsNewer = std::is_same_v<typename Editor::Form, TConfig_VNX_7350>;
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        NoAddressDelay();
    }
    typename Editor::Form* Form() const {
        if constexpr (IsNewer) {
            return Newer;
        } else {
            return Older;
        }
    }
    // A device of the editor's firmware whose whole configuration holds these AP modes, what each
    // mode needs and no secondary SSID on, its row the only one selected.
    void ModeDevice(int host, const std::string& mode11a, const std::string& mode11g) {
        apsim::DeviceSettings s;
        s.Mac = MacOf(host);
        s.Ip = "127.0.0." + std::to_string(host);
        s.Netmask = "255.0.0.0";
        s.Name = "AP " + std::to_string(host);
        const std::string whole = IsNewer ? apsim::WholeConfiguration(s) : apsim::OlderWholeConfiguration(s);
        // With a secondary SSID on, the 802.11g radio runs as an access point only: none is on.
        // The bridge modes have a remote AP, the repeater and client modes a root AP.
        std::string config = WithLine(whole, "80211g_multiple_ssid_state", "disable");
        config = WithLine(config, "80211g_root_mac_set", "00:A0:C5:00:00:06");
        if (config.find("80211g_remote_mac_add=") == std::string::npos) {
            config += "80211g_remote_mac_add=00:A0:C5:00:00:04\r\n80211a_remote_mac_add=00:A0:C5:00:00:05\r\n";
        }
        s.Config = WithLine(WithLine(config, "80211a_ap_mode", mode11a), "80211g_ap_mode", mode11g);
        Sim->AddDevice(s);
        Main->DeviceListView->ClearSelection();
        TListItem* row = ListRow(s.Mac, s.Ip);
        SetDeviceField(row, "F/W Version", Editor::Firmware);
        SetDeviceField(row, "Device Name", s.Name);
    }
    // The editor opened on the selected row (a read), the edit made, then Apply.
    void ReadAndApply(std::function<void()> edit) {
        ApplyWhenOpened(Form()->BtnWriteConfig, std::move(edit));
        Main->TB_ConfigUpdate->UserClick();
    }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(ApModeWorkflowTest, Editors);

// Each device holds one mode of each radio; the editor shows them, the 802.11a box is set to the
// next of its items, and Apply writes both: the 802.11g mode as it was read, the 802.11a mode as
// chosen (or as read, when the choice is the same). The device then holds what was written.
TYPED_TEST(ApModeWorkflowTest, EveryApModeOfEachRadioIsShownAndWrittenBack) {
    auto* f = this->Form();
    struct Case {
        const char* Mode11g;  // the device's token
        const char* Shown11g;
        const char* Mode11a;
        const char* Chosen11a;  // the 802.11a item chosen before Apply
    };
    const Case cases[] = {
        {"normal", "Access Point", "normal", "bridge"},    {"bridge", "WDS with AP", "bridge", "mbridge"},
        {"mbridge", "WDS with AP", "mbridge", "repeater"}, {"repeater", "AP Repeater", "repeater", "apclient"},
        {"apclient", "AP Client", "apclient", "normal"},   {"bridge_without_ap", "WDS", "normal", "normal"},
        {"mbridge_without_ap", "WDS", "bridge", "bridge"},
    };
    int host = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Mode11g) + " / " + c.Mode11a);
        this->ModeDevice(host, c.Mode11a, c.Mode11g);
        std::string shown11a = "<not opened>", shown11g;
        std::vector<std::string> items11a;
        this->ReadAndApply([&] {
            shown11a = f->CBox11aAPMode->Text();
            shown11g = f->CBox11gAPMode->Text();
            for (int i = 0; i < f->CBox11aAPMode->Items()->Count(); ++i) {
                items11a.push_back(f->CBox11aAPMode->Items()->Strings(i));
            }
            this->ChooseIn(f->CBox11aAPMode, c.Chosen11a, f->BtnWriteConfig);
        });
        EXPECT_EQ(shown11a, c.Mode11a);
        EXPECT_EQ(shown11g, c.Shown11g);
        EXPECT_EQ(items11a, (std::vector<std::string>{"normal", "bridge", "mbridge", "repeater", "apclient"}));

        const std::string written = this->WrittenText(host);
        EXPECT_EQ(this->LineValue(written, "80211a_ap_mode"), c.Chosen11a);
        EXPECT_EQ(this->LineValue(written, "80211g_ap_mode"), c.Mode11g);
        const std::string held = this->DeviceOf(host).Settings().Config;
        EXPECT_EQ(this->LineValue(held, "80211a_ap_mode"), c.Chosen11a);
        EXPECT_EQ(this->LineValue(held, "80211g_ap_mode"), c.Mode11g);
        EXPECT_EQ(GetDeviceStatus(this->Row(host - 11)), "OK");
        EXPECT_TRUE(this->Boxes().empty()) << this->Boxes()[0];
        ScriptedDialogs().Reset();
        ++host;
    }
}

}  // namespace
