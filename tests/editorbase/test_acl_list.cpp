// An access-control list on bare controls: what Add, Del and the mode do to the list.
#include <cstdio>
#include <string>
#include <vector>

#include "AclList.h"
#include "GuiTest.h"

using vantrel::test::GuiTest;

namespace {

// A test changes these controls directly, hands them to one Acl function in the struct that Acl()
// builds, and reads the outcome back from the same controls.
class AclListTest : public GuiTest {
protected:
    // Members are initialised in declaration order, so Panel must stay declared before Mac, which
    // is added with it. The three items give the mode its indexes 0 to 2.
    AclListTest() : Mode(Add<TComboBox>()), Panel(Add<TPanel>()), List(Add<TListBox>()), Mac(Add<TMaskEdit>(Panel)) {
        Mode->Items()->SetCommaText("Disable,Accept,Reject");
    }
    AclListControls Acl() const { return {Mode, Panel, List, Mac, "Accept", "Reject"}; }
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        for (int i = 0; i < List->Items()->Count(); ++i) out.push_back(List->Items()->Strings(i));
        return out;
    }
    void Type(const std::string& text) const { Mac->SetText(text); }

    TComboBox* Mode;
    TPanel* Panel;
    TListBox* List;
    TMaskEdit* Mac;
};

TEST_F(AclListTest, AddTakesOnlyANewWholeNonZeroAddress) {
    Type("00:A0:C5:11:22:33");
    AclAddMac(Acl());
    EXPECT_EQ(Listed(), std::vector<std::string>{"00:A0:C5:11:22:33"});
    EXPECT_EQ(List->ItemIndex(), 0);
    // In turn: nothing typed, all zeros, the listed address, the same in lower case (the
    // comparison ignores case), five bytes, dashes, a digit that is not hexadecimal, and seven
    // bytes. None of them brings up a message either, as the check after the loop shows.
    for (const char* refused : {"", "00:00:00:00:00:00", "00:A0:C5:11:22:33", "00:a0:c5:11:22:33", "00:A0:C5:11:22",
                                "00-A0-C5-11-22-33", "0G:A0:C5:11:22:33", "00:A0:C5:11:22:33:44"}) {
        Type(refused);
        AclAddMac(Acl());
        EXPECT_EQ(Listed().size(), 1u) << refused;
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(AclListTest, TheTwoHundredAndFiftySeventhAddressIsRefusedWithAMessage) {
    for (int i = 1; i <= 256; ++i) {
        char mac[18];
        // Splitting i over the last two bytes keeps all 256 addresses distinct: 1 gives 00:01 and
        // 256 gives 01:00. None equals the address typed later, so only the full list can refuse
        // it.
        std::snprintf(mac, sizeof mac, "00:A0:C5:00:%02X:%02X", i / 256, i % 256);
        List->Items()->Add(mac);
    }
    Type("00:A0:C5:11:22:33");
    AclAddMac(Acl());
    EXPECT_EQ(List->Items()->Count(), 256);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Only 256 Mac addresses is available!"});
}

TEST_F(AclListTest, DelRemovesTheTypedAddressWhateverIsSelected) {
    for (const char* mac : {"00:A0:C5:00:00:01", "00:A0:C5:00:00:02", "00:A0:C5:00:00:03"}) List->Items()->Add(mac);
    // Row 0 is selected while the third address is typed, so deleting by selection would remove
    // the wrong one.
    List->SetItemIndex(0);
    Type("00:A0:C5:00:00:03");
    AclDeleteMac(Acl());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"00:A0:C5:00:00:01", "00:A0:C5:00:00:02"}));
    EXPECT_EQ(Mac->Text(), "");
    // An address not listed deletes nothing and keeps what was typed.
    Type("00:A0:C5:00:00:09");
    AclDeleteMac(Acl());
    EXPECT_EQ(Listed().size(), 2u);
    EXPECT_EQ(Mac->Text(), "00:A0:C5:00:00:09");
}

TEST_F(AclListTest, TheModeShowsThePanelAndEnablesTheListOnlyForAcceptOrReject) {
    struct Case {
        int mode;
        bool listed;
    } cases[] = {{0, false}, {1, true}, {2, true}, {0, false}};
    // Mode 0 comes again at the end to show that the controls are also switched back off.
    for (const Case& c : cases) {
        Mode->SetItemIndex(c.mode);
        AclFollowMode(Acl());
        EXPECT_EQ(Panel->Visible(), c.listed) << c.mode;
        EXPECT_EQ(List->Enabled(), c.listed) << c.mode;
    }
}

TEST_F(AclListTest, SelectingAndTypingFollowEachOther) {
    for (const char* mac : {"00:A0:C5:00:00:01", "00:A0:C5:00:00:02"}) List->Items()->Add(mac);
    List->SetItemIndex(1);
    AclShowSelectedMac(Acl());
    EXPECT_EQ(Mac->Text(), "00:A0:C5:00:00:02");
    Type("00:A0:C5:00:00:01");
    AclSelectTypedMac(Acl());
    EXPECT_EQ(List->ItemIndex(), 0);
    Type("00:A0:C5:00:00:07");
    AclSelectTypedMac(Acl());
    // With no matching row the old selection is dropped, not left on a different address.
    EXPECT_EQ(List->ItemIndex(), -1);
}

}  // namespace
