// The access-control MAC lists of both editors' Filters page: an address is taken whole from its
// mask edit, the places not typed reading "0", by Add, Del and the selection that typing makes,
// so a list holds, and the writer writes, six pairs only.
#include <algorithm>

#include "BothEditors.h"

using namespace vantrel::test;

namespace {

template <class Editor>
class AccessListTest : public Editor {
protected:
    struct Acl {
        const char* Radio;
        TCheckBox* Group;
        TComboBox* Mode;
        const char* Accept;
        TListBox* List;
        TMaskEdit* Mac;
        TButton* Add;
        TButton* Del;
        const char* Line;  // the writer's line of an entry, up to the address
    };
    std::vector<Acl> Both() const {
        auto* f = this->F();
        return {{"802.11a", f->Chk11aAclMode, f->CBox11aAclMode, "accept", f->LB11aAclMac, f->Ed11aAclMac,
                 f->Btn11aAclMacAdd, f->Btn11aAclMacDel, "80211a_acl_mac_add ="},
                {"802.11g", f->Chk11bAclMode, f->CBox11bAclMode, "Accept", f->LB11bAclMac, f->Ed11bAclMac,
                 f->Btn11bAclMacAdd, f->Btn11bAclMacDel, "80211g_acl_mac_add ="}};
    }
    // A person empties the edit and types the digits (its change handler runs as it changes).
    static void Type(const Acl& acl, const std::string& digits) {
        acl.Mac->SetText("");
        acl.Mac->UserType(digits);
    }
    static std::vector<std::string> Listed(const TListBox* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->Items()->Count(); ++i) items.push_back(list->Items()->Strings(i));
        return items;
    }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(AccessListTest, Editors);

TYPED_TEST(AccessListTest, AddressesAreTakenWholeAsTheEditShowsThem) {
    using Texts = std::vector<std::string>;
    ASSERT_EQ(this->Load({"80211g_ap_mode=normal"}), 0);
    for (const auto& acl : this->Both()) {
        SCOPED_TRACE(acl.Radio);
        acl.Group->SetChecked(true);
        this->Pick(acl.Mode, acl.Accept);
        this->Reveal(acl.Mac);
        ASSERT_TRUE(acl.Add->EnabledInParents());
        const struct {
            const char* Typed;
            const char* Listed;
        } cases[] = {
            {"00a0c5", "00:A0:C5:00:00:00"},
            {"00a0c5001", "00:A0:C5:00:10:00"},
            {"00a0c5000001", "00:A0:C5:00:00:01"},
        };
        for (const auto& c : cases) {
            this->Type(acl, c.Typed);
            EXPECT_EQ(acl.Mac->EditText(), c.Listed);
            acl.Add->UserClick();
        }
        EXPECT_EQ(this->Listed(acl.List), (Texts{"00:A0:C5:00:00:00", "00:A0:C5:00:10:00", "00:A0:C5:00:00:01"}));

        // Typing a listed address in part selects it, and Del takes it.
        this->Type(acl, "00a0c5001");
        EXPECT_EQ(acl.List->ItemIndex(), 1);
        this->Type(acl, "00a0c5");
        EXPECT_EQ(acl.List->ItemIndex(), 0);
        acl.Del->UserClick();
        EXPECT_EQ(this->Listed(acl.List), (Texts{"00:A0:C5:00:10:00", "00:A0:C5:00:00:01"}));

        // An edit that holds anything but six pairs (its text put past the mask) adds nothing.
        acl.Mac->SetEditText("00:A0:C5");
        acl.Add->UserClick();
        EXPECT_EQ(acl.List->Items()->Count(), 2);
        EXPECT_EQ(this->Shown(), Texts{});
    }
    std::vector<std::string> written;
    for (const std::string& line : this->Save()) {
        if (line.find("_acl_mac_add") != std::string::npos) written.push_back(line);
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (Texts{"80211a_acl_mac_add =00:A0:C5:00:00:01", "80211a_acl_mac_add =00:A0:C5:00:10:00",
                              "80211g_acl_mac_add =00:A0:C5:00:00:01", "80211g_acl_mac_add =00:A0:C5:00:10:00"}));
}

// A file's entries are taken as they stand only when they are whole addresses: a damaged one is
// left out of the list and so never written back to a device.
TYPED_TEST(AccessListTest, DamagedEntriesOfAFileAreLeftOut) {
    using Texts = std::vector<std::string>;
    ASSERT_EQ(this->Load({"80211g_ap_mode=normal", "80211a_acl_mode=accept", "80211a_acl_mac_add=00:A0:C5",
                          "80211a_acl_mac_add=00:a0:c5:00:00:01", "80211g_acl_mac_add=00:A0:C5:00:1",
                          "80211g_acl_mac_add=zz:A0:C5:00:00:02", "80211g_acl_mac_add=00:A0:C5:00:00:03"}),
              0);
    const auto both = this->Both();
    EXPECT_EQ(this->Listed(both[0].List), Texts{"00:a0:c5:00:00:01"});
    EXPECT_EQ(this->Listed(both[1].List), Texts{"00:A0:C5:00:00:03"});
}

}  // namespace
