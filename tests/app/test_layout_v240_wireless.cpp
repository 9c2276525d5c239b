// The Wireless and AP Mode pages of the editor for firmware below 2.50 in each state that shows
// other controls: the AP Mode page in each mode of both radios (root AP by MAC address and by
// SSID, with the site survey), the Wireless page with XR shown and under each Super G choice.
#include <algorithm>

#include "CmdQueue.h"
#include "EditorLinks.h"
#include "LayoutSupport.h"
#include "Startup.h"
#include "VNX_7350V240.h"

using namespace vantrel::test;

namespace {

TEST_F(LayoutTest, TheOlderEditorsWirelessAndApModePagesInEveryState) {
    [[maybe_unused]] volatile auto linksTheProgram = &CreateStartupForms;
    const TResObject root = ResourceOf("TVNX_7350V240");
    ASSERT_FALSE(root.ClassName.empty());
    auto* f = MakeForm<TVNX_7350V240>(nullptr);
    f->Show();
    QWidget* window = Qt->Widget(f);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    auto state = [&](TTabSheet* page, const std::string& name) {
        f->PageConfig->SetActivePage(page);
        SCOPED_TRACE(name);
        for (const std::string& problem : LayoutProblems(f, root)) ADD_FAILURE() << problem;
        Save(window, "TVNX_7350V240-" + page->Name() + "-" + name);
    };

    const int major = f->State.RowFirmware.FirmwareMajor;
    const std::string country = CountryId;
    f->State.DeviceCapabilities.Set(Capability::SiteSurveySupported, true);
    CountryId = "us";

    // The AP Mode page in each mode of both radios, side by side; a client finds its root AP by
    // MAC address on firmware 1 and by SSID on firmware 2.
    for (int firmware : {1, 2}) {
        f->State.RowFirmware.FirmwareMajor = firmware;
        for (int i = 0; i < f->CBox11gAPMode->Items()->Count() && i < f->CBox11aAPMode->Items()->Count(); ++i) {
            const std::string mode = f->CBox11gAPMode->Items()->Strings(i);
            if (firmware == 1 && mode != "AP Client") continue;
            Pick(f->CBox11gAPMode, mode);
            Pick(f->CBox11aAPMode, f->CBox11aAPMode->Items()->Strings(i));
            std::string name = mode;
            std::replace(name.begin(), name.end(), ' ', '_');
            state(f->TabShtAPMode, name + (firmware == 1 ? "-Firmware1" : ""));
        }
    }
    Pick(f->CBox11gAPMode, "Access Point");

    // The Wireless page: XR shown as a device with XR has it, each Super G choice.
    for (TControl* c : std::initializer_list<TControl*>{f->LbgXR, f->CBox11gXR}) c->SetVisible(true);
    f->Chk11gWireless->SetChecked(true);
    for (const char* superG : {"Disable", "Super G with Dynamic Turbo"}) {
        Pick(f->CBox11gSuperG, superG);
        std::string name = superG;
        std::replace(name.begin(), name.end(), ' ', '_');
        state(f->TabShtWireless, name);
    }
    Pick(f->CBox11gSuperG, "Disable");
    Pick(f->CBox11gRateControl, "Enable");
    for (const std::string& problem : DataRateProblems(*f)) ADD_FAILURE() << problem;
    state(f->TabShtWireless, "RateControl");
    // A device without data-rate control: the group goes.
    f->GBox11gDateRate->SetVisible(false);
    state(f->TabShtWireless, "NoRateControl");

    f->State.RowFirmware.FirmwareMajor = major;
    CountryId = country;
    f->Hide();
    f->Free();
}

}  // namespace
