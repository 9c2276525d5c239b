// What the General page's boxes and fields govern in a write, through the main window against
// simulated devices, in what the devices hold afterwards: the Device Name box keeps a device's
// name out of every write while it is unticked (one device, a paste, a paste onto several rows,
// a file opened, several devices), each editor window opens with the name and address boxes as a
// freshly started program has them, and the newer editor's two views of the administrator ranges
// (General's first range, the Admin page's list) are one set of ranges that the device receives.
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "ApConfig.h"
#include "Config_VNX_7350.h"
#include "KsEditConstraintExt.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

struct NewerEditor {
    using Form = TConfig_VNX_7350;
};
struct OlderEditor {
    using Form = TVNX_7350V240;
};

template <class Editor>
class GovernedWritesTest : public WorkflowTest {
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
    // A simulated device of the editor's firmware named "AP <host>" and its row, not selected.
    TListItem* Device(int host) {
        TListItem* row = IsNewer ? WholeDevice(host) : OlderDevice(host);
        row->SetSelected(false);
        return row;
    }
    void ApplyOnOpen(std::function<void()> edit) const { ApplyWhenOpened(Form()->BtnWriteConfig, std::move(edit)); }
    void Only(TListItem* row) const {
        Main->DeviceListView->ClearSelection();
        row->SetSelected(true);
    }
    // CopyCFG on the source, PasteCFG on the first target with the other targets selected too;
    // the edit once the editor opens, then Apply (or Exit).
    void Paste(TListItem* source, const std::vector<TListItem*>& targets, std::function<void()> edit,
               bool apply = true) const {
        Only(source);
        Main->CopyCFG1->UserClick();
        Only(targets[0]);
        for (TListItem* more : targets) more->SetSelected(true);
        if (apply) {
            ApplyOnOpen(std::move(edit));
        } else {
            ScriptedDialogs().QueueModal([edit](TForm& form) {
                Application->ProcessMessages();
                edit();
                form.SetModalResult(mrCancel);
            });
        }
        Main->PasteCFG1->UserClick();
    }
    void Tick(TCheckBox* box, bool ticked) const {
        if (box->Checked() != ticked) box->UserClick();
        ASSERT_EQ(box->Checked(), ticked) << box->Name();
    }
    static std::string Held(const apsim::Device& device, const std::string& key) {
        return Trim(LineValue(device.Settings().Config, key));
    }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(GovernedWritesTest, Editors);

// With the Device Name box unticked no write names a device: the one configured (whatever the
// name field shows), a paste's target, the rows after it, a device that takes an opened file, and
// several devices at once each keep their name, in the device and in its row.
TYPED_TEST(GovernedWritesTest, TheDeviceNameBoxUntickedKeepsEveryDevicesName) {
    auto* f = this->Form();
    auto* main = this->Main;
    const auto untickName = [&] { this->Tick(f->ChkDeviceName, false); };
    ForceDirectories(this->Dir.Path() + "Config");
    const std::string dcf = this->Dir.Path() + "Config/other.dcf";

    struct Case {
        const char* Flow;
        std::vector<int> Hosts;  // the first is the source where the flow has one
        size_t Kept;             // the devices from this one on keep their names
        std::function<void(const std::vector<TListItem*>&)> Run;
    };
    const std::vector<Case> cases = {
        {"one device, a new name typed, then unticked",
         {11},
         0,
         [&](const std::vector<TListItem*>& rows) {
             this->Only(rows[0]);
             this->ApplyOnOpen([&] {
                 this->TypeInto(f->EdDeviceName, "Renamed", f->BtnWriteConfig);
                 untickName();
             });
             main->TB_ConfigUpdate->UserClick();
         }},
        {"a paste",
         {21, 22},
         1,
         [&](const std::vector<TListItem*>& rows) { this->Paste(rows[0], {rows[1]}, untickName); }},
        {"a paste onto two rows",
         {31, 32, 33},
         1,
         [&](const std::vector<TListItem*>& rows) {
             this->Paste(rows[0], {rows[1], rows[2]}, untickName);
         }},
        {"a file saved from another device, opened",
         {41, 42},
         1,
         [&](const std::vector<TListItem*>& rows) {
             this->Only(rows[0]);
             ScriptedDialogs().QueueModal([&](TForm& form) {
                 Application->ProcessMessages();
                 ScriptedDialogs().QueueFile(dcf);
                 f->BtnSaveConfig->UserClick();
                 form.SetModalResult(mrCancel);
             });
             main->TB_ConfigUpdate->UserClick();
             ASSERT_TRUE(FileExists(dcf));
             this->Only(rows[1]);
             this->ApplyOnOpen([&] {
                 ScriptedDialogs().QueueFile(dcf);
                 f->BtnOpenConfig->UserClick();
                 untickName();
             });
             main->TB_ConfigUpdate->UserClick();
         }},
        {"several devices",
         {51, 52},
         0,
         [&](const std::vector<TListItem*>& rows) {
             this->Only(rows[0]);
             rows[1]->SetSelected(true);
             this->ApplyOnOpen({});
             main->TB_ConfigUpdate->UserClick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flow);
        std::vector<TListItem*> rows;
        for (int host : c.Hosts) rows.push_back(this->Device(host));
        c.Run(rows);
        for (size_t i = c.Kept; i < rows.size(); ++i) {
            const int host = c.Hosts[i];
            TListItem* row = rows[i];
            const apsim::Device& device = this->DeviceOf(host);
            const std::string written = this->WrittenText(host);
            EXPECT_EQ(this->LineValue(written, "device_name"), "<none>") << host;
            EXPECT_TRUE(this->Holds(device, written)) << host;
            EXPECT_EQ(this->Held(device, "device_name"), "\"AP " + std::to_string(host) + "\"") << host;
            EXPECT_EQ(GetDeviceStatus(row), "OK") << host;
            EXPECT_EQ(GetDeviceField(row, "Device Name"), "AP " + std::to_string(host)) << host;
        }
        EXPECT_TRUE(this->Boxes().empty()) << this->Boxes()[0];
        ScriptedDialogs().Reset();
    }
}

// The boxes a user set in one window do not reach the next: after a paste whose window had the
// address ticked and the name unticked, the next device opens with the name ticked and the address not,
// and its write carries its name but no address; after several devices (both boxes unticked and
// shut) one device opens with the name ticked again.
TYPED_TEST(GovernedWritesTest, EachWindowOpensWithTheBoxesOfAFreshProgram) {
    auto* f = this->Form();
    auto* main = this->Main;
    TListItem* source = this->Device(61);
    TListItem* target = this->Device(62);
    TListItem* next = this->Device(63);

    // (A loopback address is no address Apply lets a device take: the window is left by Exit.)
    this->Paste(
        source, {target},
        [&] {
            this->Tick(f->ChkIP, true);
            this->Tick(f->ChkDeviceName, false);
        },
        false);
    ASSERT_EQ(GetDeviceStatus(target), "OK");

    struct Opened {
        bool Name = false;
        bool Address = true;
    };
    const auto opened = [&](Opened& into) {
        return [&into, f] {
            into.Name = f->ChkDeviceName->Checked() && f->EdDeviceName->Enabled();
            into.Address = f->ChkIP->Checked() || f->PanelIP->Enabled();
        };
    };
    Opened afterPaste;
    this->Only(next);
    const auto look = opened(afterPaste);
    this->ApplyOnOpen([&] {
        look();
        this->TypeInto(f->EdDeviceName, "Stairs", f->BtnWriteConfig);
    });
    main->TB_ConfigUpdate->UserClick();
    EXPECT_TRUE(afterPaste.Name);
    EXPECT_FALSE(afterPaste.Address);
    const std::string written = this->WrittenText(63);
    for (const char* address : {"ip", "mask", "gateway"}) EXPECT_EQ(this->LineValue(written, address), "<none>");
    EXPECT_TRUE(this->Holds(this->DeviceOf(63), written));
    EXPECT_EQ(this->Held(this->DeviceOf(63), "device_name"), "\"Stairs\"");
    EXPECT_EQ(this->DeviceOf(63).Settings().Ip, "127.0.0.63");
    EXPECT_EQ(GetDeviceField(next, "Device Name"), "Stairs");

    // Several devices, then one.
    TListItem* other = this->Device(64);
    this->Only(next);
    other->SetSelected(true);
    this->ApplyOnOpen({});
    main->TB_ConfigUpdate->UserClick();
    Opened afterSeveral;
    this->Only(other);
    this->ApplyOnOpen(opened(afterSeveral));
    main->TB_ConfigUpdate->UserClick();
    EXPECT_TRUE(afterSeveral.Name);
    EXPECT_FALSE(afterSeveral.Address);
    EXPECT_EQ(GetDeviceStatus(other), "OK");
    EXPECT_TRUE(this->Boxes().empty()) << this->Boxes()[0];
}

// ---- The administrator ranges of the newer editor: the General page's first range and the
// Admin page's list ----

class AdminRangesTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        NoAddressDelay();
    }

    static std::string Shown(const TConfig_VNX_7350* f) {
        return f->PanelAdminIP1->Caption() + " " + f->PanelAdminIP2->Caption();
    }
    static std::vector<std::string> EditorRows(TListView* view) {
        std::vector<std::string> rows;
        for (int i = 0; i < view->Items()->Count(); ++i) {
            TListItem* r = view->Items()->Item(i);
            rows.push_back(r->Caption() + ":" + r->SubItems()->Strings(0) + "-" + r->SubItems()->Strings(1));
        }
        return rows;
    }
};

// An edit of the first range on the General page, of the list on the Admin page, or of both in
// turn, reaches the device as made; the two pages show the same ranges afterwards. An edit on the
// General page that is no range stops Apply with the Add button's message, and the device keeps
// its ranges.
TEST_F(AdminRangesTest, AnEditOnEitherPageReachesTheDevice) {
    const std::string two = "192.168.3.1 192.168.3.9 192.168.4.1 192.168.4.9 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0";
    const std::string none = "0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0";
    TConfig_VNX_7350* f = Newer;
    const auto addOnAdmin = [f](const std::string& from, const std::string& to) {
        Reveal(f->BtnLimitIpAdd);
        if (!f->ChkLimitIp->Checked()) f->ChkLimitIp->UserClick();
        KsEditConstraintExt::SetPanelText(f->PanelFromIp, from);
        KsEditConstraintExt::SetPanelText(f->PanelToIp, to);
        f->BtnLimitIpAdd->UserClick();
    };
    struct Case {
        const char* Edit;
        std::string Before;  // the device's ranges
        std::function<void()> Run;
        std::string After;  // "": refused, the device keeps Before
        std::string Message;
    };
    const std::vector<Case> cases = {
        {"General: the first range's end", two,
         [&] { TypeAddress(f->PanelAdminIP2, "192.168.3.20", f->BtnWriteConfig); },
         "192.168.3.1 192.168.3.20 192.168.4.1 192.168.4.9 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0", ""},
        {"General: a first range on a device without one", none,
         [&] {
             TypeAddress(f->PanelAdminIP1, "192.168.8.1", f->BtnWriteConfig);
             TypeAddress(f->PanelAdminIP2, "192.168.8.2", f->BtnWriteConfig);
         },
         "192.168.8.1 192.168.8.2 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0", ""},
        {"General: the first range emptied (no field left)", two,
         [&] {
             KsEditConstraintExt::SetPanelText(f->PanelAdminIP1, "0.0.0.0");
             KsEditConstraintExt::SetPanelText(f->PanelAdminIP2, "0.0.0.0");
         },
         "192.168.4.1 192.168.4.9 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0", ""},
        {"General's whole range set from code (no field left), then a range added on Admin", two,
         [&] {
             KsEditConstraintExt::SetPanelText(f->PanelAdminIP1, "192.168.5.1");
             KsEditConstraintExt::SetPanelText(f->PanelAdminIP2, "192.168.5.5");
             addOnAdmin("192.168.6.1", "192.168.6.9");
         },
         "192.168.5.1 192.168.5.5 192.168.4.1 192.168.4.9 192.168.6.1 192.168.6.9 0.0.0.0 0.0.0.0", ""},
        {"Admin: the first range deleted", two,
         [&] {
             Reveal(f->LVLimitAdminIP);
             f->LVLimitAdminIP->SetSelected(f->LVLimitAdminIP->Items()->Item(0));
             f->BtnLimitIpDel->UserClick();
         },
         "192.168.4.1 192.168.4.9 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0", ""},
        {"Admin: a first range added to a device without one", none, [&] { addOnAdmin("192.168.7.1", "192.168.7.9"); },
         "192.168.7.1 192.168.7.9 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0", ""},
        {"General: an end in another network", two,
         [&] { TypeAddress(f->PanelAdminIP2, "192.168.9.20", f->BtnWriteConfig); }, "",
         "The Two IP Address is not in the same subnet!\nPlease check..."},
    };
    int host = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edit);
        ++host;
        TListItem* row = WholeDevice(host);
        Main->DeviceListView->ClearSelection();
        row->SetSelected(true);
        apsim::Device& device = DeviceOf(host);
        std::string& config = device.Settings().Config;
        const std::string held = "ip_filter_admin_ip=" + Trim(LineValue(config, "ip_filter_admin_ip"));
        config.replace(config.find(held), held.size(), "ip_filter_admin_ip=" + c.Before);
        const std::string before = config;
        ApplyWhenOpened(c.Run);
        Main->TB_ConfigUpdate->UserClick();
        if (c.After.empty()) {
            EXPECT_EQ(Boxes(), std::vector<std::string>{Plain(c.Message)});
            EXPECT_EQ(config, before);
        } else {
            EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
            EXPECT_EQ(GetDeviceStatus(row), "OK");
            EXPECT_TRUE(Holds(device, WrittenText(host)));
            EXPECT_EQ(Trim(LineValue(config, "ip_filter_admin_ip")), c.After);
            // Both pages show what the device now holds.
            std::vector<std::string> ranges;
            std::istringstream words(c.After);
            std::string from, to;
            while (words >> from >> to && from != "0.0.0.0") {
                ranges.push_back(std::to_string(ranges.size() + 1) + ":" + from + "-" + to);
            }
            EXPECT_EQ(EditorRows(f->LVLimitAdminIP), ranges);
            EXPECT_EQ(Shown(f), c.After.substr(0, c.After.find(' ', c.After.find(' ') + 1)));
        }
        ScriptedDialogs().Reset();
    }
}

}  // namespace
