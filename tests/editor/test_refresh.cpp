// A read in both editors derives every page from the values read and from what this editor knows
// of its device: the page shown when it starts makes no difference, and neither does what the
// other editor read.
#include <memory>

#include "BothEditors.h"

using namespace vantrel::test;

namespace {

template <class Editor>
class RefreshTest : public Editor {};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(RefreshTest, Editors);

// A WPA-PSK primary with two guest SSIDs of multi-SSID version 1 on, on a device with every
// monitor page.
const std::vector<std::string> Configuration = {
    "80211g_ap_mode=normal",
    "80211g_auth_type=wpa-psk",
    "80211g_MSSID_supported=enable",
    "80211g_mssid_version=1",
    "sys_log_supported=enable",
    "rogue_ap_supported=enable",
    "80211g_client_info=enable",
    "80211g_secondary1_individual_state=enable",
    "80211g_secondary2_individual_state=enable",
};

TYPED_TEST(RefreshTest, AReadFromAnyPageShowsWhatAReadFromTheGeneralPageShows) {
    auto* f = this->F();
    ASSERT_EQ(this->Load(Configuration), 0);
    f->PageConfig->UserSelectPage(f->TabShtComm);
    ASSERT_EQ(this->Load(Configuration), 0);
    const std::vector<std::string> general = FormState(f);
    std::vector<TTabSheet*> pages;
    for (int i = 0; i < f->PageConfig->PageCount(); ++i) {
        if (f->PageConfig->Pages(i)->TabVisible()) pages.push_back(f->PageConfig->Pages(i));
    }
    for (TTabSheet* offered : {f->TabShtMultiSSID, f->TabShtClientInfo, f->TabShtLog, f->TabShtRogueAP})
        ASSERT_TRUE(offered->TabVisible()) << offered->Caption();
    for (TTabSheet* page : pages) {
        f->PageConfig->UserSelectPage(page);
        ASSERT_EQ(f->PageConfig->ActivePage(), page) << page->Caption();
        ASSERT_EQ(this->Load(Configuration), 0);
        EXPECT_EQ(Differences(general, FormState(f)), std::vector<std::string>{}) << "read from " << page->Caption();
        EXPECT_EQ(f->PageConfig->ActivePage(), page) << page->Caption();
        this->Shown();
    }
}

TYPED_TEST(RefreshTest, EachEditorKeepsItsOwnMemoryOfTheDevicesFirmware) {
    const std::vector<std::string> lines = {"80211g_ap_mode=normal", "80211g_auth_type=wpa-psk"};
    ASSERT_EQ(this->Load(lines), 0);
    // Without a selected row a read goes by the firmware this editor read last.
    this->DeviceRow->SetSelected(false);
    ASSERT_EQ(this->Load(lines), 0);
    const std::vector<std::string> before = FormState(this->F());

    // The other editor reads a device of other firmware.
    SetDeviceField(this->DeviceRow, "F/W Version", TypeParam::OtherFirmware);
    this->DeviceRow->SetSelected(true);
    {
        std::unique_ptr<typename TypeParam::OtherFormType> other(MakeForm<typename TypeParam::OtherFormType>(nullptr));
        this->Dir.Write("other.RD", ConfigText(lines));
        ASSERT_EQ(other->LoadConfigFile(this->Dir.File("other.RD")), 0);
    }
    this->DeviceRow->SetSelected(false);
    ASSERT_EQ(this->Load(lines), 0);
    EXPECT_EQ(Differences(before, FormState(this->F())), std::vector<std::string>{});
}

}  // namespace
