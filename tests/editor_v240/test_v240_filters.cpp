// The Filters page of the editor for older firmware: each radio's access-control list (add, delete,
// pick, type) through the page's own controls, and the mode that shows or hides the list.
#include "ExtCtrls.h"
#include "Mask.h"
#include "V240PageFixture.h"

using namespace vantrel::test;

namespace {

struct Acl {
    const char* Radio;
    TComboBox* Mode;
    TPanel* Panel;
    TListBox* List;
    TMaskEdit* Mac;
    TButton* Add;
    TButton* Del;
};

class V240FiltersTest : public V240PageTest {
protected:
    std::vector<Acl> Both() const {
        TVNX_7350V240& f = *Form;
        return {{"802.11a", f.CBox11aAclMode, f.Panel11aAclMac, f.LB11aAclMac, f.Ed11aAclMac, f.Btn11aAclMacAdd,
                 f.Btn11aAclMacDel},
                {"802.11g", f.CBox11bAclMode, f.Panel11gAclMac, f.LB11bAclMac, f.Ed11bAclMac, f.Btn11bAclMacAdd,
                 f.Btn11bAclMacDel}};
    }
    // A person types the address (the edit's change handler runs) and presses the button.
    static void Type(const Acl& acl, const std::string& mac) {
        acl.Mac->SetText(mac);
        if (acl.Mac->OnChange) acl.Mac->OnChange(acl.Mac);
    }
};

TEST_F(V240FiltersTest, EachListTakesAddressesOnceUpTo256AndDeletesTheTypedOne) {
    for (const Acl& acl : Both()) {
        SCOPED_TRACE(acl.Radio);
        Pick(acl.Mode, acl.Mode->Items()->Strings(1));  // accept
        Reveal(acl.Add);
        // Nothing typed and the zero address add nothing, without a word.
        Type(acl, "");
        acl.Add->UserClick();
        Type(acl, "00:00:00:00:00:00");
        acl.Add->UserClick();
        EXPECT_EQ(acl.List->Items()->Count(), 0);
        for (int i = 0; i < 256; ++i) {
            char mac[18];
            std::snprintf(mac, sizeof mac, "00:A0:C5:00:%02X:%02X", i / 256, i % 256);
            Type(acl, mac);
            acl.Add->UserClick();
        }
        EXPECT_EQ(acl.List->Items()->Count(), 256);
        EXPECT_EQ(acl.List->ItemIndex(), 255);  // the address added last is selected
        // A listed address is not added again, even with the list full; a new one is refused.
        Type(acl, "00:A0:C5:00:00:07");
        acl.Add->UserClick();
        EXPECT_TRUE(Shown().empty());
        Type(acl, "00:A0:C5:00:01:00");
        acl.Add->UserClick();
        EXPECT_EQ(Shown(), Texts{"Only 256 Mac addresses is available!"});
        EXPECT_EQ(acl.List->Items()->Count(), 256);

        // Typing selects the listed row, or none.
        Type(acl, "00:A0:C5:00:00:07");
        EXPECT_EQ(acl.List->ItemIndex(), 7);
        Type(acl, "00:A0:C5:00:09:09");
        EXPECT_EQ(acl.List->ItemIndex(), -1);
        // A click on a row shows it in the edit.
        acl.List->SetItemIndex(3);
        ASSERT_TRUE(acl.List->OnClick);
        acl.List->OnClick(acl.List);
        EXPECT_EQ(acl.Mac->Text(), "00:A0:C5:00:00:03");
        // Del removes the typed address, not the selected row, and empties the edit.
        Type(acl, "00:A0:C5:00:00:05");
        acl.List->SetItemIndex(0);
        acl.Del->UserClick();
        EXPECT_EQ(acl.List->Items()->Count(), 255);
        EXPECT_EQ(acl.List->Items()->IndexOf("00:A0:C5:00:00:05"), -1);
        EXPECT_EQ(acl.List->Items()->Strings(0), "00:A0:C5:00:00:00");
        // An address that is not listed deletes nothing.
        Type(acl, "00:A0:C5:00:09:09");
        acl.Del->UserClick();
        EXPECT_EQ(acl.List->Items()->Count(), 255);
    }
}

TEST_F(V240FiltersTest, TheModeShowsTheListForAcceptAndRejectInItsOwnListsCase) {
    struct Case {
        int Radio;  // 0: 802.11a, 1: 802.11g
        const char* Mode;
        bool Listed;
    };
    const Case cases[] = {
        {0, "accept", true}, {0, "reject", true}, {0, "disable", false}, {0, "", false},
        {1, "Accept", true}, {1, "Reject", true}, {1, "Disable", false}, {1, "", false},
    };
    for (const Case& c : cases) {
        const Acl acl = Both()[c.Radio];
        acl.List->Items()->Clear();
        acl.List->Items()->Add("00:A0:C5:00:00:01");
        if (*c.Mode) {
            Pick(acl.Mode, c.Mode);
        } else {
            acl.Mode->SetItemIndex(-1);
            acl.Mode->OnChange(acl.Mode);
        }
        EXPECT_EQ(acl.Panel->Visible(), c.Listed) << acl.Radio << " " << c.Mode;
        EXPECT_EQ(acl.List->Enabled(), c.Listed) << acl.Radio << " " << c.Mode;
        EXPECT_EQ(acl.List->Items()->Count(), 1) << "the rows stay";
    }
    // Both handlers run for the view after a load as well.
    Form->CBox11aAclMode->SetItemIndex(Form->CBox11aAclMode->Items()->IndexOf("reject"));
    Form->CBox11aAclModeChange(Form->CBox11aAclMode);
    EXPECT_TRUE(Form->Panel11aAclMac->Visible());
}

}  // namespace
