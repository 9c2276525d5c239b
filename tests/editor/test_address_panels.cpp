// The address panels of both editors as a person leaves their octets, after a read of a simulated
// device whose unset servers and ranges read 0.0.0.0: a first octet left empty or "0" is refused
// in every panel that takes an address, 0.0.0.0 passes only as a whole and only where it means no
// address, and Apply writes no pool start or server in network 0. A field whose check put back its
// last valid value keeps the value the check takes, and the writer writes what the field shows.
#include <type_traits>

#include "ApConfig.h"
#include "BothEditors.h"
#include "KsEditConstraint.h"
#include "KsEditConstraintExt.h"
#include "Lists.h"
#include "SysUtils.h"

using namespace vantrel::test;

namespace {

using Texts = std::vector<std::string>;

const char* const FirstOctetRule = " Please enter a number between 1 and 223!";

template <class Editor>
class AddressPanelTest : public Editor {
protected:
    static constexpr bool Newer = std::is_same_v<Editor, NewerEditor>;

    // The simulated device's whole configuration as a read brings it.
    void ReadWhole() {
        apsim::DeviceSettings s;
        s.Ip = "192.168.1.2";
        s.Firmware = Editor::Firmware;
        this->Dir.Write("whole.RD", Editor::WholeText(s));
        ASSERT_EQ(this->F()->LoadConfigFile(this->Dir.File("whole.RD")), 0);
        this->Shown();
    }

    // Every panel of the form whose octets take an address (the first from 1 to 223).
    std::vector<TPanel*> AddressPanels() const {
        std::vector<TPanel*> panels;
        TList* items = this->F()->Constraints->Items;
        for (int i = 0; i < items->Count(); ++i) {
            const auto* r = static_cast<const _EditConstraint_s*>(items->Items(i));
            auto* panel = dynamic_cast<TPanel*>(r->Edit->Parent());
            if (panel && r->Edit->Tag() == 0 && r->Max == 223) panels.push_back(panel);
        }
        return panels;
    }

    // The control where a person can reach it: its page in front, it, its parts and its
    // containers shown and open.
    static void Open(TControl* control) {
        if (auto* parent = dynamic_cast<TWinControl*>(control)) {
            for (int i = 0; i < parent->ControlCount(); ++i) parent->Controls(i)->SetEnabled(true);
        }
        for (TControl* c = control; c; c = c->Parent()) {
            if (dynamic_cast<TForm*>(c)) break;
            if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl()) {
                sheet->SetTabVisible(true);
                sheet->PageControl()->SetActivePage(sheet);
            }
            c->SetVisible(true);
            c->SetEnabled(true);
        }
    }

    static TEdit* Octet(TPanel* panel, int tag) {
        for (int i = 0; i < panel->ControlCount(); ++i) {
            if (auto* e = dynamic_cast<TEdit*>(panel->Controls(i)); e && e->Tag() == tag) return e;
        }
        return nullptr;
    }

    // The value of the writer's line of the key ("" without one).
    std::string WrittenValue(const std::string& key) {
        for (const std::string& line : this->Save()) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos && Trim(line.substr(0, equals)) == key) return line.substr(equals + 1);
        }
        return "";
    }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(AddressPanelTest, Editors);

// Left empty or "0", the first octet of any address is refused with the panel's rule and takes
// back the octet it was entered with; the address stays whole.
TYPED_TEST(AddressPanelTest, EveryAddressPanelRefusesAFirstOctetLeftEmptyOrZero) {
    this->ReadWhole();
    auto* f = this->F();
    const std::vector<TPanel*> panels = this->AddressPanels();
    ASSERT_GE(panels.size(), 10u);
    for (TPanel* panel : panels) {
        for (const char* typed : {"", "0"}) {
            SCOPED_TRACE(panel->Name() + " first octet \"" + typed + "\"");
            this->Open(panel);
            KsEditConstraintExt::SetPanelText(panel, "192.168.1.100");
            TEdit* first = this->Octet(panel, 0);
            first->SetFocus();
            first->SetText(typed);
            this->Octet(panel, 1)->SetFocus();
            EXPECT_EQ(this->Shown(), Texts{FirstOctetRule});
            EXPECT_EQ(f->ActiveControl(), first);
            EXPECT_EQ(first->Text(), "192");
            EXPECT_EQ(panel->Caption(), "192.168.1.100");
            this->Octet(panel, 1)->SetFocus();  // left as put back: taken
            EXPECT_EQ(f->ActiveControl(), this->Octet(panel, 1));
            EXPECT_EQ(panel->Caption(), "192.168.1.100");
            EXPECT_EQ(this->Shown(), Texts{});
        }
    }
}

// What the read left at 0.0.0.0 (or empty) is no address: every octet is left without a word. An
// address entered in part is checked octet by octet, the first octet too, whichever octet was
// typed in.
TYPED_TEST(AddressPanelTest, NoAddressPassesOnlyAsAWhole) {
    this->ReadWhole();
    auto* f = this->F();
    std::vector<TPanel*> unset;
    for (TPanel* panel : this->AddressPanels()) {
        if (panel->Caption() == "0.0.0.0" || panel->Caption().empty()) unset.push_back(panel);
    }
    ASSERT_FALSE(unset.empty());
    for (TPanel* panel : unset) {
        SCOPED_TRACE(panel->Name() + " read as \"" + panel->Caption() + "\"");
        this->Open(panel);
        for (int k = 0; k < 4; ++k) this->Octet(panel, k)->SetFocus();
        f->BtnWriteConfig->SetFocus();
        EXPECT_EQ(this->Shown(), Texts{});
        EXPECT_EQ(panel->Caption(), "0.0.0.0");

        TEdit* last = this->Octet(panel, 3);
        last->SetFocus();
        last->SetText("5");
        this->Octet(panel, 2)->SetFocus();
        EXPECT_EQ(this->Shown(), Texts{FirstOctetRule});
        EXPECT_EQ(f->ActiveControl(), this->Octet(panel, 0));
        KsEditConstraintExt::SetPanelText(panel, "0.0.0.0");
        f->BtnWriteConfig->SetFocus();
        this->Shown();
    }
}

// Apply refuses a pool start or a server that its panel refuses, even when a field let go of it
// (its text put there as it stands): the panel's rule, its page in front, the first octet focused.
TYPED_TEST(AddressPanelTest, ApplyWritesNoPoolStartOrServerInNetworkZero) {
    auto* f = this->F();
    struct Case {
        const char* What;
        TPanel* Panel;
        std::function<void()> TurnOn;
        TTabSheet* Page;
        const char* Accepted;
    };
    const Case cases[] = {
        {"the dynamic pool's start", f->DynaIP, [&] { this->Pick(f->CBoxDHCPSvrControl, "Enable"); }, f->TabShtDHCP,
         "192.168.1.100"},
        {"the log server", f->PSyslogIP, [&] { f->ChkRemoteSyslogStatus->SetChecked(true); }, f->TabShtLog,
         "192.168.1.5"},
    };
    for (const Case& c : cases) {
        for (const char* refused : {"0.168.1.100", "224.1.1.1", "0.0.0.5"}) {
            SCOPED_TRACE(std::string(c.What) + " " + refused);
            this->ReadWhole();
            ASSERT_TRUE(c.Page->TabVisible());
            c.TurnOn();
            KsEditConstraintExt::SetPanelText(c.Panel, c.Accepted);
            f->PageConfig->SetActivePage(f->TabShtComm);
            this->Shown();
            ASSERT_TRUE(f->RunApplySteps()) << this->Shown()[0];

            this->ReadWhole();
            c.TurnOn();
            KsEditConstraintExt::SetPanelText(c.Panel, refused);
            f->PageConfig->SetActivePage(f->TabShtComm);
            this->Shown();
            EXPECT_FALSE(f->RunApplySteps());
            EXPECT_EQ(this->Shown(), Texts{FirstOctetRule});
            EXPECT_EQ(f->PageConfig->ActivePage(), c.Page);
            EXPECT_EQ(f->ActiveControl(), this->Octet(c.Panel, 0));
            f->BtnWriteConfig->SetFocus();
            this->Shown();
        }
    }
}

// The VLAN ID's check puts back its last valid value in place of a refused one: that value, left
// as it stands or typed again, is kept, and the writer writes what the field shows.
TYPED_TEST(AddressPanelTest, AVlanIdTheCheckPutBackIsKept) {
    auto* f = this->F();
    for (bool retype : {true, false}) {
        SCOPED_TRACE(retype ? "typed again" : "left as put back");
        this->ReadWhole();
        f->Chk11gVLanStatus->SetChecked(true);
        this->Open(f->EdVlanID);
        TEdit* other = f->Ed11aGroupID1;
        ASSERT_EQ(f->EdVlanID->Text(), "1");
        f->EdVlanID->SetFocus();
        other->SetFocus();  // 1 taken: the check's last valid value
        f->EdVlanID->SetFocus();
        f->EdVlanID->SetText("");
        other->SetFocus();  // nothing entered, nothing checked
        f->EdVlanID->SetFocus();
        f->EdVlanID->UserType("0");
        other->SetFocus();
        EXPECT_EQ(this->Shown().size(), 1u);
        ASSERT_EQ(f->ActiveControl(), f->EdVlanID);
        EXPECT_EQ(f->EdVlanID->Text(), "1");
        if (retype) {
            f->EdVlanID->SetText("");
            f->EdVlanID->UserType("1");
        }
        other->SetFocus();
        EXPECT_EQ(f->ActiveControl(), other);
        EXPECT_EQ(f->EdVlanID->Text(), "1");
        EXPECT_EQ(this->WrittenValue("80211g_master_vlan_id"), "1");
        EXPECT_EQ(this->Shown(), Texts{});
    }
}

}  // namespace
