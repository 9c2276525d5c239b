// The DHCP Server page: the static pool's Add, Edit and Del with their checks (the address-in-use
// test by an echo that a scripted socket answers, never sent anywhere), the dynamic pool's line and
// checks when its fields are left, the server and client switches, and the checks before a write.
#include <cstdio>
#include <cstring>
#include <deque>
#include <set>

#include "DhcpPageSteps.h"
#include "DhcpPool.h"
#include "IcmpSocket.h"
#include "KsEditConstraintExt.h"
#include "KsNet.h"
#include "PageFixture.h"
#include "ScriptedEcho.h"
#include "StaticPool.h"

using namespace vantrel::test;

namespace {

// An entry line of the static pool for the host on 192.168.1.x and the MAC address's last byte.
std::string Entry(const std::string& ip, const std::string& macEnd = "01", const std::string& gateway = "192.168.1.254",
                  const std::string& mask = "255.255.255.0", const std::string& domain = "lan") {
    // Single spaces part the fields and only the domain name is quoted, so a name with a space in
    // it stays one field. The MAC address's first five bytes are fixed: two entries made with the
    // same macEnd belong to the same client, which decides whether Add replaces a row and whether
    // Edit finds a duplicate.
    return ip + " " + mask + " " + gateway + " 192.168.1.253 0.0.0.0 \"" + domain + "\" 00:A0:C5:00:00:" + macEnd +
           " enable";
}

class DhcpTest : public DhcpPageSteps<PageTest> {
protected:
    void SetUp() override {
        DhcpPageSteps::SetUp();
        // The row is kept because its selection matters: the checks compare with the device's own
        // address only while it is selected, and two tests unselect it to show that.
        DeviceRow = Device();  // 192.168.1.2, selected
        // A pool of 50 addresses from 192.168.1.100 on.
        Pool("192.168.1.100", "50");
        // Mask, gateway and lease are all valid here, so a case that spoils one field fails for
        // that field alone. The "as set up" case of the last test relies on this.
        KsEditConstraintExt::SetPanelText(Form->DynaSubMask, "255.255.255.0");
        KsEditConstraintExt::SetPanelText(Form->DynaGateway, "192.168.1.254");
        Form->EdLeaseTime->SetText("86400");
        Form->CBoxDHCPSvrControl->SetItemIndex(0);  // Enable
        // Called for its effect: Shown hands over the messages gathered so far and empties the
        // list, so a test sees only those it causes itself.
        Shown();
    }
};

// Add and Edit share this text. The checks on the dynamic pool and before a write word the same
// conflict from the pool's side, with texts of their own.
const char* const OutOfPool = "Static IP should be out of the Dynamic IP range  !";
// Given both for an address that answers the echo and for the device's own address, so the message
// alone does not tell which check refused. The list of pinged addresses does.
const char* const InUse = "This IP address exist. Please choose another!";

// The pool is half open: a start of .100 with 50 addresses ends at .149, and .150 is already free.
// A size of 0 holds nothing, not even the start, and an address that cannot be read is in no pool.
TEST(DhcpPoolRule, APoolOfStartSAndSizeRHoldsSToSPlusRMinusOne) {
    struct Case {
        const char* Start;
        int Range;
        const char* Address;
        bool In;
    };
    // The last rows guard the arithmetic and the parsing. A start of .250 with 255 addresses runs
    // past .255 and must still hold .255, and 100 + 2147483647 does not fit a 32-bit int, so the
    // answer must not hang on such a sum. "1e2" must not be read as 100 by a lenient number
    // parser.
    const Case cases[] = {
        {"192.168.1.100", 50, "192.168.1.100", true},
        {"192.168.1.100", 50, "192.168.1.149", true},
        {"192.168.1.100", 50, "192.168.1.150", false},
        {"192.168.1.100", 50, "192.168.1.99", false},
        {"192.168.1.100", 50, "192.168.2.120", false},
        {"192.168.1.100", 0, "192.168.1.100", false},
        {"192.168.1.10", 5, "192.168.1.15", false},
        {"192.168.1.10", 5, "192.168.1.14", true},
        {"192.168.1.250", 255, "192.168.1.255", true},
        {"192.168.1.100", 50, "", false},
        {"", 50, "192.168.1.120", false},
        {"192.168.1.x", 50, "192.168.1.120", false},
        {"192.168.1.100", 50, "192.168.1.1e2", false},
        {"192.168.1.100", 2147483647, "192.168.1.200", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InDynamicPool(c.Start, c.Range, c.Address), c.In) << c.Start << " " << c.Range << " " << c.Address;
    // Only plain decimal digits count. "$10", a hexadecimal number to the VCL's own conversions,
    // and the empty text both give 0, which as a size means a pool that holds nothing.
    EXPECT_EQ(PoolNumber("12"), 12);
    EXPECT_EQ(PoolNumber("$10"), 0);
    EXPECT_EQ(PoolNumber(""), 0);
}

TEST_F(DhcpTest, AddChecksAnEntryAgainstThePageTheDeviceAndTheNetwork) {
    struct Case {
        std::string Entry;
        std::string Message;  // "" : added
    };
    const Case cases[] = {
        {Entry("192.168.1.149", "10"), OutOfPool},
        {Entry("192.168.1.100", "11"), OutOfPool},
        {Entry("192.168.1.150", "12"), ""},  // the first address after the pool
        {Entry("192.168.1.99", "13"), ""},
        {Entry("192.168.2.120", "14"), ""},  // another network
        {Entry("192.168.1.150", "15"), "This IP Address exist in Static IP Table. Please choose another!"},
        {Entry("192.168.1.77", "16"), InUse},  // answers an echo
        {Entry("192.168.1.2", "17"), InUse},   // the device's own address
        {Entry("192.168.1.20", "18", "192.168.1.254", "255.0.255.0"), "Mask is invalid. Please try again!"},
        {Entry("192.168.1.20", "19", "0.0.0.0"), "Invalid Gateway!Please input again!"},
        {Entry("192.168.1.20", "1A", "192.168.1.254", "255.255.255.0", "l\xE4n"), "Invalid value in Domain Name."},
        {"192.168.1.20 255.255.255.0 192.168.1.254 0.0.0.0 0.0.0.0 \"\" 00:00:00:00:00:00 enable",
         "Mac Address should not be 00:00:00:00:00:00!"},
    };
    for (const Case& c : cases) {
        // Counted anew for each case, so that an accepted entry must add exactly one row and a
        // refused one none, whatever the earlier cases left in the table.
        const size_t before = Rows().size();
        Add(c.Entry);
        EXPECT_EQ(Shown(), c.Message.empty() ? Texts{} : Texts{c.Message}) << c.Entry;
        EXPECT_EQ(Rows().size(), before + (c.Message.empty() ? 1 : 0)) << c.Entry;
    }
    // Addresses that passed the checks before the echo were pinged, and never the device's own.
    std::vector<std::string> pinged;
    // Runs of the same address are folded into one, so the number of tries per address does not
    // matter. The second use of .150 comes after other addresses and would show up again, which
    // proves that a duplicate is refused before the echo. The cases on .20 follow each other
    // directly and fold together, so the list does not tell which of them pinged.
    for (const std::string& p : Pinged) {
        if (pinged.empty() || pinged.back() != p) pinged.push_back(p);
    }
    EXPECT_EQ(pinged, (std::vector<std::string>{"192.168.1.149", "192.168.1.100", "192.168.1.150", "192.168.1.99",
                                                "192.168.2.120", "192.168.1.77", "192.168.1.20"}));
    // The first accepted case became row 0. A row has the MAC address as its caption, and its
    // subitem 1 is the status shown as ON while subitem 2 keeps the whole entry line, which is
    // what gets written.
    TListItem* row = Form->LVStaticPool->Items()->Item(0);
    EXPECT_EQ(row->SubItems()->Strings(2), Entry("192.168.1.150", "12"));
    EXPECT_EQ(row->Caption(), "00:A0:C5:00:00:12");
    EXPECT_EQ(row->SubItems()->Strings(1), "ON");
}

// A domain name the entry's quotes cannot carry as it is (a double quote, a control character) is
// refused when the dialog's OK is pressed: the dialog stays open with a message, and its Cancel
// leaves the table as it was. Under USEASCII the name travels as character codes: the same name
// is taken and its entry reads back field by field.
TEST_F(DhcpTest, ADomainNameTheEntrysQuotesCannotCarryIsRefusedAtOk) {
    const char* const refusal = "Invalid value in Domain Name: a double quote or a control character cannot be stored.";
    struct Case {
        const char* Domain;
        bool UseAscii;
        bool Taken;
    };
    // A space is harmless inside the quotes, a tab counts as a control character, and a double
    // quote is refused only while the name is stored as plain text. The last case is the same name
    // as the first with the flag turned on.
    const Case cases[] = {
        {"corp\"lan", false, false}, {"\"", false, false},      {"corp\tlan", false, false},
        {"corp lan", false, true},   {"corp\"lan", true, true},
    };
    // Gives each case a MAC ending of its own, from "20" to "24". The buffer holds two hexadecimal
    // digits and the closing null, so the counter must stay at or below 0xFF.
    int n = 0x20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Domain);
        Form->State.UseAsciiCodes = c.UseAscii;
        // Emptied for each case so that the row count below is simply 1 or 0 and the entry read
        // back is row 0.
        Form->LVStaticPool->Items()->Clear();
        char macEnd[3];
        std::snprintf(macEnd, sizeof macEnd, "%02X", n++);
        bool openAfterOk = false;
        // The dialog is modal, so its script has to be queued before the click that opens it and
        // runs inside that click. This is why it may capture the loop's locals by reference.
        ScriptedDialogs().QueueModal([&](TForm& form) {
            auto& dialog = dynamic_cast<TStaticPoolForm&>(form);
            dialog.SetEntry(Entry("192.168.1.30", macEnd));
            dialog.DomainName->SetText(c.Domain);
            dialog.BtnOK->UserClick();
            // mrNone means OK did not close the dialog. Cancel must then be pressed, or the modal
            // dialog would have no result to end with.
            openAfterOk = dialog.ModalResult() == mrNone;
            if (openAfterOk) dialog.BtnCancel->UserClick();
        });
        Reveal(Form->BtnStaticPoolAdd);
        Form->BtnStaticPoolAdd->UserClick();
        EXPECT_EQ(openAfterOk, !c.Taken);
        EXPECT_EQ(Shown(), c.Taken ? Texts{} : Texts{refusal});
        // A fatal check, because row 0 is read below for an accepted name and would not exist if
        // the add had failed.
        ASSERT_EQ(Rows().size(), c.Taken ? 1u : 0u);
        if (!c.Taken) continue;
        // The entry reads back as it was made.
        const std::string entry = Form->LVStaticPool->Items()->Item(0)->SubItems()->Strings(2);
        // The entry must be read with the same flag it was written under, since the quoted part
        // holds either the name or its character codes. GetEntry giving the identical line shows
        // that opening and confirming an entry does not alter it.
        TStaticPoolForm back(nullptr, entry, c.UseAscii);
        EXPECT_EQ(back.DomainName->Text(), c.Domain);
        EXPECT_EQ(back.EdMac->Text(), std::string("00:A0:C5:00:00:") + macEnd);
        EXPECT_EQ(back.CBoxStatus->Text(), "ON");
        EXPECT_EQ(back.GetEntry(), entry);
    }
    Form->State.UseAsciiCodes = false;
}

// The writer sends every static entry as the table holds it, a double quote in a domain name
// included (the name runs to the entry's last quote, so the entry reads back as it was); one that
// no line can carry (a list given past the dialog) fails the write instead of being left out.
TEST_F(DhcpTest, TheWriterSendsEveryStaticEntryWholeOrFails) {
    const std::string good = Entry("192.168.1.30", "01");
    const std::string quoted = Entry("192.168.1.31", "02", "192.168.1.254", "255.255.255.0", "corp\"lan");
    // The line break inside the name would cut the entry in two, and the second half would stand
    // in the file as a line of its own beginning with ip=10.0.0.1.
    const std::string broken = Entry("192.168.1.32", "03", "192.168.1.254", "255.255.255.0", "corp\r\nip=10.0.0.1");
    // Puts a row straight into the table, past the dialog and its checks. Caption and first two
    // subitems are mere placeholders: the expected lines show that the writer takes only the third
    // subitem, the entry.
    const auto addRow = [this](const std::string& entry) {
        TListItem* row = Form->LVStaticPool->Items()->Add();
        row->SetCaption("mac");
        for (const std::string& sub : {std::string("ip"), std::string("ON"), entry}) row->SubItems()->Add(sub);
    };
    addRow(good);
    addRow(quoted);
    Form->ChkStaticPool->SetChecked(true);
    ASSERT_TRUE(Form->LVStaticPool->Enabled());
    std::vector<std::string> written;
    for (const std::string& line : Save(DeviceRow)) {
        if (line.rfind("dhcps_static_entry", 0) == 0) written.push_back(line);
    }
    // The clear line has to come first, before the entries in table order. Its word and seven
    // zeros fill the same eight fields as an entry.
    EXPECT_EQ(written, (std::vector<std::string>{"dhcps_static_entry =clear 0 0 0 0 0 0 0",
                                                 "dhcps_static_entry =" + good, "dhcps_static_entry =" + quoted}));
    addRow(broken);
    // The two good rows are still in the table, so this shows that one bad entry fails the whole
    // write and leaves no partial file behind.
    EXPECT_EQ(Form->SaveConfigFile(DeviceRow, Dir.File("broken.WR")), -1);
    EXPECT_FALSE(FileExists(Dir.File("broken.WR")));
}

TEST_F(DhcpTest, AddReplacesTheRowOfTheSameMacAndCancelChangesNothing) {
    Add(Entry("192.168.1.151", "01"));
    Add(Entry("192.168.1.160", "02"));
    // The MAC ending 01 is in the table already, so this takes over row 0 in place, with the new
    // address .170, and .160 stays second. The next call passes false to leave the dialog by
    // Cancel.
    Add(Entry("192.168.1.170", "01"));
    Add(Entry("192.168.1.180", "03"), false);
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"00:A0:C5:00:00:01 192.168.1.170 ON", "00:A0:C5:00:00:02 192.168.1.160 ON"}));
    EXPECT_TRUE(Shown().empty());
    // With the dynamic pool unticked any address of it will do.
    Form->ChkDynaPool->SetChecked(false);
    // .120 lies in the pool of .100 to .149 and would be refused while the pool is ticked.
    Add(Entry("192.168.1.120", "04"));
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(DhcpTest, WithoutASelectedDeviceTheOwnAddressIsNotCompared) {
    DeviceRow->SetSelected(false);
    Add(Entry("192.168.1.2", "05"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Rows(), std::vector<std::string>{"00:A0:C5:00:00:05 192.168.1.2 ON"});
    // The static entry on .2 has to go first: the pool set next runs from .1 to .10 and would be
    // refused for covering it, which would hide what is tested here.
    Form->LVStaticPool->Items()->Clear();
    // Nor when the dynamic pool is left or checked before a write.
    Pool("192.168.1.1", "10");
    Form->DynaPollExit(Form->DynaIP);
    EXPECT_TRUE(Form->ApplyDhcpServerChecks());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Key("dhcps_dynamic_entry").substr(0, 32), "dhcps_dynamic_entry=192.168.1.1 ");
}

TEST_F(DhcpTest, EditChecksTheEntryAgainstTheOtherRowsWithoutAnEcho) {
    Add(Entry("192.168.1.10", "01"));
    Add(Entry("192.168.1.11", "02"));
    // The two adds above sent echoes of their own, so the list is emptied to let the later check
    // speak for Edit alone.
    Pinged.clear();
    struct Case {
        std::string Entry;
        std::string Message;
    };
    // All cases edit row 0, whose MAC ending is 01, the default of Entry: a row is not a duplicate
    // of itself. Ending 02 belongs to the other row and is refused. The accepted .77 answers an
    // echo and has no gateway, both of which Add would refuse. The last case may change the MAC
    // address too, because 03 is free.
    const Case cases[] = {
        {Entry("192.168.1.100"), OutOfPool},  // the pool's first address belongs to it
        {Entry("192.168.1.149"), OutOfPool},
        {Entry("192.168.1.11"), "This IP Address exist in Static IP Table, please choose another!"},
        {Entry("192.168.1.12", "02"), "This MAC Address exist in Static IP Table, please choose another!"},
        {Entry("192.168.1.12", "01", "255.255.255.255"),
         "Wrong Format!! Currect input like:xxx.xxx.xxx.xxx(xxx=0~255)"},
        {Entry("192.168.1.12", "01", "192.168.1.254", "0.255.0.0"), "Mask is invalid. Please try again!"},
        {Entry("192.168.1.77", "01", "0.0.0.0"), ""},  // no echo and no gateway check
        {Entry("192.168.1.150", "03"), ""},
    };
    for (const Case& c : cases) {
        Edit(0, c.Entry);
        EXPECT_EQ(Shown(), c.Message.empty() ? Texts{} : Texts{c.Message}) << c.Entry;
    }
    EXPECT_TRUE(Pinged.empty());
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"00:A0:C5:00:00:03 192.168.1.150 ON", "00:A0:C5:00:00:02 192.168.1.11 ON"}));
    // Without a selected row nothing opens; Del removes the selected row only.
    Form->LVStaticPool->ClearSelection();
    Form->BtnStaticPoolEdit->UserClick();
    Form->BtnStaticPoolDel->UserClick();
    EXPECT_EQ(Rows().size(), 2u);
    Form->LVStaticPool->SetSelected(Form->LVStaticPool->Items()->Item(0));
    Form->BtnStaticPoolDel->UserClick();
    EXPECT_EQ(Rows(), std::vector<std::string>{"00:A0:C5:00:00:02 192.168.1.11 ON"});
}

TEST_F(DhcpTest, LeavingAPoolFieldRebuildsTheLineAndRefusesWhatIsOutOfBounds) {
    KsEditConstraintExt::SetPanelText(Form->DynaDNS, "");
    KsEditConstraintExt::SetPanelText(Form->DynaWins, "");
    Form->EdDynaDomainName->SetText("lab net");
    Form->CBoxDynaStatus->SetItemIndex(0);
    Form->DynaPollExit(Form->CBoxDynaStatus);
    const std::string accepted =
        "dhcps_dynamic_entry=192.168.1.100 255.255.255.0 192.168.1.254 50 86400 0.0.0.0 0.0.0.0 \"lab net\" enable";
    EXPECT_EQ(Key("dhcps_dynamic_entry"), accepted);
    EXPECT_EQ(Form->DynaDNS->Caption(), "0.0.0.0");
    EXPECT_TRUE(Shown().empty());

    struct Case {
        TEdit* Field;
        const char* Typed;
        const char* Message;
        const char* Reset;
    };
    const Case cases[] = {
        {Form->EdDynaRange, "0", "Valid value: 1 ~ 255", "1"},
        {Form->EdDynaRange, "256", "Valid value: 1 ~ 255", "1"},
        {Form->EdDynaRange, "x", "Valid value: 1 ~ 255", "1"},
        {Form->EdLeaseTime, "59", "Valid value: 60 ~ 31536000", "60"},
        {Form->EdLeaseTime, "31536001", "Valid value: 60 ~ 31536000", "60"},
        {Form->EdDynaDomainName, "caf\xE9", "Invalid value in Domain Name.", ""},
        // A double quote would end the quoted name early.
        {Form->EdDynaDomainName, "corp\"lan", "Invalid value in Domain Name.", ""},
    };
    for (const Case& c : cases) {
        // The value is put back at the end of each round. Otherwise the reset value would stay in
        // the field and the next accepted line would no longer match.
        const std::string before = c.Field->Text();
        c.Field->SetText(c.Typed);
        Form->DynaPollExit(c.Field);
        EXPECT_EQ(Shown(), Texts{c.Message}) << c.Typed;
        EXPECT_EQ(c.Field->Text(), c.Reset) << c.Typed;
        // The key map keeps the line accepted last; the hidden line never holds the refused value.
        EXPECT_EQ(Key("dhcps_dynamic_entry"), accepted) << c.Typed;
        // The spaces around the value make it match a whole field only: a bare "0" would be found
        // inside 0.0.0.0.
        EXPECT_EQ(Form->EdDynaPool->Text().find(std::string(" ") + c.Typed + " "), std::string::npos) << c.Typed;
        c.Field->SetText(before);
    }
    // Entering a range or lease that is no number gives the first valid value.
    Form->EdDynaRange->SetText("0");
    Form->EdDynaRangeEnter(Form->EdDynaRange);
    EXPECT_EQ(Form->EdDynaRange->Text(), "1");
    Form->EdLeaseTime->SetText("abc");
    Form->EdLeaseTimeEnter(Form->EdLeaseTime);
    EXPECT_EQ(Form->EdLeaseTime->Text(), "60");
    // The domain name travels as character codes under USEASCII.
    Form->State.UseAsciiCodes = true;
    // Each character becomes its three-digit decimal code and a space: a is 097 and b is 098, so
    // the quoted part ends in a space.
    Form->EdDynaDomainName->SetText("ab");
    Form->DynaPollExit(Form->EdDynaDomainName);
    EXPECT_EQ(Key("dhcps_dynamic_entry"),
              "dhcps_dynamic_entry=192.168.1.100 255.255.255.0 192.168.1.254 1 60 0.0.0.0 0.0.0.0 \"097 098 \" enable");
}

TEST_F(DhcpTest, ANewPoolMustLeaveOutTheDeviceAndTheStaticEntries) {
    Add(Entry("192.168.1.40", "01"));
    const std::string before = Key("dhcps_dynamic_entry");
    struct Case {
        const char* Start;
        const char* Range;
        const char* Message;
    };
    // With the device on .2 and a static entry on .40, .1 with 5 addresses covers the device, and
    // .30 with 11 reaches .40 exactly, while 10 stop at .39. The refused .30 comes before the
    // accepted one, so the key cannot already hold that start.
    const Case cases[] = {
        {"192.168.1.1", "5", "The range of Dynamic IP Address included AP's IP. Please input afresh!"},
        {"192.168.1.2", "1", "The range of Dynamic IP Address included AP's IP. Please input afresh!"},
        {"192.168.1.30", "11", "The range of Dynamic IP Address shoulen't included Static IP Address"},
        {"192.168.1.30", "10", ""},  // ends just before the static entry
        {"192.168.1.41", "20", ""},
    };
    for (const Case& c : cases) {
        Pool(c.Start, c.Range);
        Form->DynaPollExit(Form->DynaIP);
        EXPECT_EQ(Shown(), *c.Message ? Texts{c.Message} : Texts{}) << c.Start << "+" << c.Range;
        const bool updated = Key("dhcps_dynamic_entry").find(std::string("=") + c.Start + " ") != std::string::npos;
        EXPECT_EQ(updated, !*c.Message) << c.Start << "+" << c.Range;
    }
    EXPECT_NE(Key("dhcps_dynamic_entry"), before);
}

TEST_F(DhcpTest, TheServerAndClientSwitchesGovernTheirControls) {
    Pick(Form->CBoxDHCPSvrControl, "Disable");
    for (TCheckBox* box : {Form->ChkDynaPool, Form->ChkStaticPool}) {
        EXPECT_FALSE(box->Checked()) << box->Name();
        EXPECT_FALSE(box->Enabled()) << box->Name();
    }
    EXPECT_FALSE(Form->LVStaticPool->Enabled());
    EXPECT_FALSE(Form->EdLeaseTime->Enabled());
    Pick(Form->CBoxDHCPSvrControl, "Enable");
    for (TCheckBox* box : {Form->ChkDynaPool, Form->ChkStaticPool}) {
        EXPECT_TRUE(box->Checked()) << box->Name();
        EXPECT_TRUE(box->Enabled()) << box->Name();
    }
    EXPECT_TRUE(Form->LVStaticPool->Enabled());

    // Ticked beforehand so that enabling the client has a tick to remove. Disabling it later opens
    // the box again but does not bring the tick back.
    Form->ChkIP->SetChecked(true);
    Pick(Form->CBoxDhcpCliStatus, "Enable");
    EXPECT_TRUE(Form->State.DhcpClientEnabled);
    EXPECT_FALSE(Form->ChkIP->Checked());
    EXPECT_FALSE(Form->PanelIP->Enabled());
    for (TControl* c : {static_cast<TControl*>(Form->ChkIP), static_cast<TControl*>(Form->LabelGateway),
                        static_cast<TControl*>(Form->LabelIPMask)}) {
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }
    Pick(Form->CBoxDhcpCliStatus, "Disable");
    EXPECT_FALSE(Form->State.DhcpClientEnabled);
    for (TControl* c : {static_cast<TControl*>(Form->ChkIP), static_cast<TControl*>(Form->LabelGateway),
                        static_cast<TControl*>(Form->LabelIPMask)}) {
        EXPECT_TRUE(c->Enabled()) << c->Name();
    }
    EXPECT_FALSE(Form->ChkIP->Checked());
    // One configuration for several devices keeps the address fields shut.
    Form->SetMultipleDeviceConfigMode();
    // Disable is picked again after each change of mode so that the switch applies its rule under
    // the new mode. The gateway label opens in both modes, the address box and the mask label only
    // for a single device.
    Pick(Form->CBoxDhcpCliStatus, "Disable");
    EXPECT_FALSE(Form->ChkIP->Enabled());
    EXPECT_FALSE(Form->LabelIPMask->Enabled());
    EXPECT_TRUE(Form->LabelGateway->Enabled());
    Form->SetDeviceConfigMode();
    Pick(Form->CBoxDhcpCliStatus, "Disable");
    EXPECT_TRUE(Form->ChkIP->Enabled());
}

TEST_F(DhcpTest, TheChecksBeforeAWrite) {
    struct Case {
        const char* What;
        // The steps capture only this and look up Form and DeviceRow when they run, so they work
        // on what the case's own SetUp prepared and not on what existed when the table was built.
        std::function<void()> Set;
        std::string Message;  // "" : passes
        bool OnPage;
    };
    const std::vector<Case> cases = {
        {"as set up", [this] {}, "", false},
        {"no start", [this] { Pool("0.0.0.0", "50"); }, "DHCP Dynamic IP can't be 0.0.0.0 . Please input IP value! ",
         true},
        {"bad mask", [this] { KsEditConstraintExt::SetPanelText(Form->DynaSubMask, "255.0.255.0"); },
         "DHCP Dynamic Mask is invalid. Please try to input again! ", true},
        {"bad mask, server off",
         [this] {
             Form->CBoxDHCPSvrControl->SetItemIndex(1);
             KsEditConstraintExt::SetPanelText(Form->DynaSubMask, "255.0.255.0");
         },
         "", false},
        {"no gateway", [this] { KsEditConstraintExt::SetPanelText(Form->DynaGateway, "0.0.0.0"); }, "Invalid Gateway!",
         false},
        {"a start in network 0", [this] { Pool("0.168.1.100", "50"); }, " Please enter a number between 1 and 223!",
         true},
        {"a start past 223", [this] { Pool("224.168.1.100", "50"); }, " Please enter a number between 1 and 223!",
         true},
        {"a gateway in network 0", [this] { KsEditConstraintExt::SetPanelText(Form->DynaGateway, "0.168.1.254"); },
         "Invalid Gateway!", false},
        {"a gateway never entered", [this] { KsEditConstraintExt::SetPanelText(Form->DynaGateway, ""); }, "", false},
        {"a name server in network 0", [this] { KsEditConstraintExt::SetPanelText(Form->DynaDNS, "0.1.1.1"); },
         " Please enter a number between 1 and 223!", true},
        {"no WINS server", [this] { KsEditConstraintExt::SetPanelText(Form->DynaWins, "0.0.0.0"); }, "", false},
        {"lease 59", [this] { Form->EdLeaseTime->SetText("59"); }, "Valid value: 60 ~ 31536000", true},
        {"lease too long", [this] { Form->EdLeaseTime->SetText("31536001"); }, "Valid value: 60 ~ 31536000", true},
        {"lease no number", [this] { Form->EdLeaseTime->SetText("1h"); }, "Valid value: 60 ~ 31536000", true},
        {"lease 60", [this] { Form->EdLeaseTime->SetText("60"); }, "", false},
        {"lease 31536000", [this] { Form->EdLeaseTime->SetText("31536000"); }, "", false},
        {"covers the device", [this] { Pool("192.168.1.1", "2"); }, "The range of Dynamic IP Address cover AP's IP",
         true},
        {"ends before the device", [this] { Pool("192.168.1.1", "1"); }, "", false},
        {"no device row",
         [this] {
             Pool("192.168.1.1", "2");
             DeviceRow->SetSelected(false);
         },
         "", false},
        {"covers a static entry",
         [this] {
             // The static entry has to be added while the pool still starts at .100. Only then is
             // the pool moved to .51 with 10 addresses, whose last is .60; in the other order Add
             // would refuse the entry. The next case starts at .50 and ends at .59, just short of
             // it.
             Add(Entry("192.168.1.60", "01"));
             Pool("192.168.1.51", "10");
         },
         "The range of Dynamic IP Address shoulen't included Static IP Address!", false},
        {"ends before a static entry",
         [this] {
             Add(Entry("192.168.1.60", "01"));
             Pool("192.168.1.50", "10");
         },
         "", false},
        {"pool unticked",
         [this] {
             // A lease of 59 and a pool over the device would each be refused, but an unticked
             // pool is not checked at all.
             Form->EdLeaseTime->SetText("59");
             Pool("192.168.1.1", "5");
             Form->ChkDynaPool->SetChecked(false);
         },
         "", false},
    };
    for (const Case& c : cases) {
        // Set-up and tear-down run for every case, so no case works with the values or static rows
        // of the one before.
        SetUp();
        Form->Show();
        c.Set();
        // Another page is brought to the front first, so finding the DHCP page active afterwards
        // proves that the check turned to it. The gateway and static entry refusals leave the page
        // where it is.
        Form->PageConfig->SetActivePage(Form->TabShtComm);
        Shown();
        EXPECT_EQ(Form->ApplyDhcpServerChecks(), c.Message.empty()) << c.What;
        EXPECT_EQ(Shown(), c.Message.empty() ? Texts{} : Texts{c.Message}) << c.What;
        EXPECT_EQ(Form->PageConfig->ActivePage() == Form->TabShtDHCP, c.OnPage) << c.What;
        // The lease falls back to 60 whichever way it was wrong, even for 31536001, and the field
        // gets the focus so that the user can correct it.
        if (c.Message == "Valid value: 60 ~ 31536000") {
            EXPECT_EQ(Form->EdLeaseTime->Text(), "60") << c.What;
            EXPECT_EQ(Form->ActiveControl(), Form->EdLeaseTime) << c.What;
        }
        TearDown();
    }
}

}  // namespace
