/*
 * Exercises a form that keeps its settings as "key=value" lines in a table and binds each line to
 * a control. Binding appends an empty line, ExitControl carries a control's value into the table,
 * and PutValueToControl carries the line's value back to the control. Both directions depend on
 * the binding having been made first, and the tests address lines by the order of binding. The
 * remaining tests cover reading one value straight from a file, the global list that forms enter
 * and leave by themselves, and check boxes that enable or disable groups of controls.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes.h"
#include "ConfigForm.h"
#include "ExtCtrls.h"
#include "KsChkGroups.h"
#include "KsEditConstraintExt.h"
#include "Lists.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestSupport.h"

using vantrel::test::TempDir;

namespace {

// Adds nothing to TEdit but a class of its own. The form refuses it even though it is a TEdit,
// which shows that controls are matched by exact class and not by inheritance.
class TDerivedEdit : public TEdit {
public:
    using TEdit::TEdit;
};

// Creates a control with the parent passed both to its constructor and to SetParent. The tests
// never delete what they get from here.
template <class T>
T* Make(TWinControl* parent, const std::string& name) {
    auto* control = new T(parent);
    control->SetName(name);
    control->SetParent(parent);
    return control;
}

// A form with one bound control of each kind, as a derived form's creation handler binds them.
class TKeyForm : public TConfig_Form {
public:
    // The order of the Register calls fixes the line numbers that the tests use with SetString:
    // name 0, key 1, mode 2, ip 3, mask 4. EdOther stays unbound on purpose, to serve as the
    // control the table knows nothing about.
    TKeyForm() : TConfig_Form(nullptr) {
        Name = Make<TEdit>(this, "EdName");
        Key = Make<TMaskEdit>(this, "EdKey");
        Mode = Make<TComboBox>(this, "CBoxMode");
        Mode->Items()->Add("Enable");
        Mode->Items()->Add("Disable");
        Ip = Make<TPanel>(this, "PanelIP");
        Mask = Make<TPanel>(this, "PanelMask");
        Other = Make<TEdit>(this, "EdOther");
        RegisterEdit("name=", Name, 0);
        RegisterKeyEdit("key=", Key, ' ', 5);
        RegisterCombo("mode=", Mode);
        RegisterIPPanel("ip=", Ip, true);
        RegisterMaskPanel("mask=", Mask);
    }
    TEdit* Name;
    TMaskEdit* Key;
    TComboBox* Mode;
    TPanel* Ip;
    TPanel* Mask;
    TEdit* Other;
};

std::string Line(const TConfig_Form& form, const std::string& name) {
    const int i = form.IndexOfKey(name);
    return i < 0 ? "<none>" : form.KeyTable->Strings(i);
}

// Finds one of the edits inside an address panel by its tag, where 0 is the leftmost octet and 3
// the last. Children of other classes are skipped, and the result is null if no edit has that tag.
TEdit* Octet(TPanel* panel, int tag) {
    for (int i = 0; i < panel->ControlCount(); ++i) {
        if (auto* e = dynamic_cast<TEdit*>(panel->Controls(i)); e && e->Tag() == tag) return e;
    }
    return nullptr;
}

}  // namespace

TEST(KeyMap, BindingAppendsEmptyLinesInOrderAndSetsUpTheControls) {
    TKeyForm form;
    ASSERT_EQ(form.KeyTable->Count(), 5);
    EXPECT_EQ(form.KeyTable->Text(), "name=\r\nkey=\r\nmode=\r\nip=\r\nmask=\r\n");
    EXPECT_EQ(form.IndexOfControl(form.Mode), 2);
    EXPECT_EQ(form.IndexOfControl(form.Other), -1);
    // Keys are looked up without the equals sign and without regard to letter case.
    EXPECT_EQ(form.IndexOfKey("MODE"), 2);
    EXPECT_EQ(form.Mode->Style(), csDropDownList);
    EXPECT_EQ(form.Name->MaxLength(), 0);
    // Five groups with a blank between them become five pairs. The leading > turns letters into
    // upper case, and the 1 keeps the blanks as part of the text.
    EXPECT_EQ(form.Key->EditMask(), ">aa aa aa aa aa;1;0");
    EXPECT_NE(Octet(form.Ip, 3), nullptr);
    EXPECT_NE(Octet(form.Mask, 0), nullptr);
    for (TWinControl* c : {static_cast<TWinControl*>(form.Name), static_cast<TWinControl*>(form.Key),
                           static_cast<TWinControl*>(form.Mode), static_cast<TWinControl*>(form.Ip)}) {
        EXPECT_TRUE(static_cast<bool>(c->OnExit)) << c->Name();
    }
}

TEST(KeyMap, ExitControlWritesEachKindsValue) {
    TKeyForm form;
    // The value holds an equals sign itself; only the first one in a line separates key from
    // value.
    form.Name->SetText("lab=1");
    form.ExitControl(form.Name);
    // Typed in lower case without blanks; the mask supplies both, so the line receives "A1 B2 C3
    // D4 E5".
    form.Key->UserType("a1b2c3d4e5");
    form.ExitControl(form.Key);
    // The line receives the text of the selected item, "Disable", and not its index.
    form.Mode->SetItemIndex(1);
    form.ExitControl(form.Mode);
    form.Constraints->SetPanelText(form.Ip, "192.168.0.50");
    form.ExitControl(form.Ip);
    EXPECT_EQ(Line(form, "name"), "name=lab=1");
    EXPECT_EQ(Line(form, "key"), "key=A1 B2 C3 D4 E5");
    EXPECT_EQ(Line(form, "mode"), "mode=Disable");
    EXPECT_EQ(Line(form, "ip"), "ip=192.168.0.50");

    // An unbound control changes nothing.
    const std::string before = form.KeyTable->Text();
    form.ExitControl(form.Other);
    EXPECT_EQ(form.KeyTable->Text(), before);
}

// ExitControl is not called directly here: moving the focus away fires the OnExit handler that the
// binding installed, and that handler updates the line.
TEST(KeyMap, LeavingABoundControlUpdatesItsLine) {
    TKeyForm form;
    form.Show();
    form.Name->SetFocus();
    form.Name->UserType("ap-1");
    form.Other->SetFocus();
    EXPECT_EQ(Line(form, "name"), "name=ap-1");
}

// Binding installs its handler only where none is set. Leaving this edit therefore runs the test's
// own handler once and the line stays "own=", until ExitControl is called explicitly. The limit of
// 4 given to RegisterEdit cuts the typed "abcdef" to "abcd".
TEST(KeyMap, AControlWithItsOwnExitHandlerKeepsIt) {
    TConfig_Form form(nullptr);
    auto* edit = Make<TEdit>(&form, "EdOwn");
    auto* other = Make<TEdit>(&form, "EdOther");
    int exits = 0;
    edit->OnExit = [&](TObject*) { ++exits; };
    form.RegisterEdit("own=", edit, 4);
    EXPECT_EQ(edit->MaxLength(), 4);
    form.Show();
    edit->SetFocus();
    edit->UserType("abcdef");
    EXPECT_EQ(edit->Text(), "abcd");
    other->SetFocus();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(form.KeyTable->Strings(0), "own=");
    form.ExitControl(edit);
    EXPECT_EQ(form.KeyTable->Strings(0), "own=abcd");
}

TEST(KeyMap, PutValueToControlFillsEachKind) {
    TKeyForm form;
    form.KeyTable->SetString(0, "name=ap 1");
    form.KeyTable->SetString(1, "key=0A 0B 0C 0D 0E");
    form.KeyTable->SetString(2, "mode=disable");
    form.KeyTable->SetString(3, "ip=10.1.5");
    form.KeyTable->SetString(4, "mask=255.0");
    // The unbound edit is in the list too: filling it must simply do nothing, without an
    // exception.
    for (TControl* c :
         {static_cast<TControl*>(form.Name), static_cast<TControl*>(form.Key), static_cast<TControl*>(form.Mode),
          static_cast<TControl*>(form.Ip), static_cast<TControl*>(form.Mask), static_cast<TControl*>(form.Other)}) {
        form.PutValueToControl(c);
    }
    EXPECT_EQ(form.Name->Text(), "ap 1");
    // The key is checked by a round trip, writing the edit back to its line.
    form.ExitControl(form.Key);
    EXPECT_EQ(Line(form, "key"), "key=0A 0B 0C 0D 0E");
    EXPECT_EQ(form.Mode->ItemIndex(), 1);  // letter case ignored
    EXPECT_EQ(form.Ip->Caption(), "10.1.5");
    // With fewer than four parts, the last part goes to the last octet and the others fill from
    // the left. So "10.1.5" leaves the third octet empty, and "255.0" leaves the two in the middle
    // empty. The panel's caption still keeps the text as it was given.
    const std::string ipOctets[4] = {"10", "1", "", "5"};
    const std::string maskOctets[4] = {"255", "", "", "0"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Octet(form.Ip, k)->Text(), ipOctets[k]) << k;
        EXPECT_EQ(Octet(form.Mask, k)->Text(), maskOctets[k]) << k;
    }
    EXPECT_EQ(form.Mask->Caption(), "255.0");
}

TEST(KeyMap, AKeyEditTakesItsValueVerbatimAndGivesItBack) {
    // Hex pairs in a key edit of single characters (an ASCII key turned into hex), a shorter
    // key, and a key that fits the mask: each reaches the edit as it is and goes back unchanged.
    TKeyForm form;
    form.Constraints->SetHexMode(false);
    // Binding already gave this edit a mask of pairs, so the mask is set again once the mode has
    // changed.
    form.Constraints->SetKeyMask(form.Key, ' ', 5);
    // The first value has 15 characters where a key such as "a b c d e" needs only 9, so it would
    // not survive being fitted to the mask.
    for (const std::string value : {"61 62 63 64 65 ", "0A 0B", "a b c d e"}) {
        form.KeyTable->SetString(1, "key=" + value);
        form.PutValueToControl(form.Key);
        EXPECT_EQ(form.Key->RawText(), value);
        EXPECT_EQ(form.Key->EditText(), value);
        // Emptied first, so the last check passes only if ExitControl really writes the value
        // back.
        form.KeyTable->SetString(1, "key=");
        form.ExitControl(form.Key);
        EXPECT_EQ(Line(form, "key"), "key=" + value);
    }
}

TEST(KeyMap, ComboValueThatIsNoItemLeavesNoSelection) {
    TKeyForm form;
    // Starts from a real selection, so the -1 below must come from PutValueToControl clearing it.
    form.Mode->SetItemIndex(0);
    form.KeyTable->SetString(2, "mode=sometimes");
    form.PutValueToControl(form.Mode);
    EXPECT_EQ(form.Mode->ItemIndex(), -1);
    EXPECT_EQ(form.Mode->Text(), "");
    // With nothing selected the combo's text is empty, so leaving it replaces "sometimes" with an
    // empty value.
    form.ExitControl(form.Mode);
    EXPECT_EQ(Line(form, "mode"), "mode=");
}

TEST(KeyMap, FirstLineOfAKeyBoundTwiceGivesTheValue) {
    TConfig_Form form(nullptr);
    auto* a = Make<TEdit>(&form, "EdA");
    auto* b = Make<TEdit>(&form, "EdB");
    form.RegisterEdit("ssid=", a, 0);
    form.RegisterEdit("ssid=", b, 0);
    ASSERT_EQ(form.KeyTable->Count(), 2);
    form.KeyTable->SetString(0, "ssid=first");
    form.KeyTable->SetString(1, "SSID=second");
    form.PutValueToControl(b);
    EXPECT_EQ(b->Text(), "first");
}

// Both directions throw for a class they do not know, and they do so before changing anything: the
// line and the edit's text are the same afterwards.
TEST(KeyMap, UnknownControlClassIsRefusedAndTheLineKept) {
    TConfig_Form form(nullptr);
    auto* derived = Make<TDerivedEdit>(&form, "EdDerived");
    form.RegisterEdit("x=", derived, 0);
    form.KeyTable->SetString(0, "x=kept");
    derived->SetText("new");
    try {
        form.ExitControl(derived);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Unknown Control class!");
    }
    EXPECT_THROW(form.PutValueToControl(derived), Exception);
    EXPECT_EQ(form.KeyTable->Strings(0), "x=kept");
    EXPECT_EQ(derived->Text(), "new");
}

// Blanks around keys and values are dropped, as are enclosing quotes, and the first of two equal
// keys wins. An absent key, a line without an equals sign, an empty value and a missing file all
// give an empty string, so a caller cannot tell them apart.
TEST(KeyMap, GetFileValue) {
    TempDir dir;
    dir.Write("cfg",
              "VNX-7350AP\r\n SSID = \"abc\" \r\nempty=\"\"\r\nip=10.0.0.1\r\nip=10.0.0.2\r\nnoequals\r\n"
              "q=\"\r\neq = a=b\r\n");
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"ssid", "abc"}, {" Ssid ", "abc"}, {"empty", ""}, {"ip", "10.0.0.1"},
        {"mask", ""},    {"noequals", ""},  {"q", ""},     {"eq", "a=b"},
    };
    for (const Case& c : cases) EXPECT_EQ(TConfig_Form::GetFileValue(dir.File("cfg"), c.key), c.value) << c.key;
    EXPECT_EQ(TConfig_Form::GetFileValue(dir.File("missing"), "ip"), "");
}

// The constructor enters a form in the list and the destructor takes it out, so unregistering it
// again returns -1. Freeing the list sets the pointer to null but leaves the forms alive, since b
// is deleted afterwards. Both that deletion and a second free must cope with the null list.
TEST(ConfigFormList, FormsRegisterThemselves) {
    auto* a = new TConfig_Form(nullptr);
    auto* b = new TConfig_Form(nullptr);
    ASSERT_NE(ConfigForms, nullptr);
    EXPECT_GE(ConfigForms->IndexOf(a), 0);
    EXPECT_GE(ConfigForms->IndexOf(b), 0);
    delete a;
    EXPECT_EQ(ConfigForms->IndexOf(a), -1);
    EXPECT_EQ(UnregisterConfigForm(a), -1);
    FreeConfigFormList();
    EXPECT_EQ(ConfigForms, nullptr);
    delete b;  // a form that outlives the list goes quietly
    FreeConfigFormList();
}

// The base form has no device behind it, so its load and save operations return -1 whatever they
// are given. The two setters return nothing and need only be callable.
TEST(ConfigFormList, BaseOperationsReportFailure) {
    TConfig_Form form(nullptr);
    TConfig_Form* current = &form;
    EXPECT_EQ(current->LoadConfigFile("x"), -1);
    EXPECT_EQ(current->SaveConfigFile(nullptr, "x"), -1);
    EXPECT_EQ(current->LoadSiteSurveyFile("x"), -1);
    EXPECT_EQ(current->LoadRogueApListFile("x"), -1);
    EXPECT_EQ(current->LoadApListFile("x"), -1);
    EXPECT_EQ(current->LoadClientInfoFile("x"), -1);
    EXPECT_EQ(current->LoadLogFile("x"), -1);
    current->SetDeviceConfigMode();
    current->SetChannelList("1,6,11");
    EXPECT_FALSE(form.CipheredConfig);
    EXPECT_EQ(form.ConfigListBox, nullptr);
}

TEST(CheckGroups, BoxesEnableTheirVisibleControls) {
    TConfig_Form form(nullptr);
    auto* box = Make<TCheckBox>(&form, "ChkA");
    auto* edit = Make<TEdit>(&form, "EdA");
    auto* hidden = Make<TEdit>(&form, "EdHidden");
    auto* panel = Make<TPanel>(&form, "PanelA");
    // A panel in a group brings along the controls it holds when the group is made. This edit
    // follows the box, while EdLater, added to the same panel afterwards, does not.
    auto* inPanel = Make<TEdit>(panel, "EdInPanel");
    hidden->SetVisible(false);
    form.CheckGroups->AddGroup(box, {edit, hidden, panel});
    auto* later = Make<TEdit>(panel, "EdLater");  // not in the group
    EXPECT_TRUE(edit->Enabled());                 // making a group changes nothing

    // The box starts unchecked, so two clicks are needed to reach an unchecked state through a
    // change.
    box->UserClick();  // checked
    box->UserClick();  // unchecked
    EXPECT_FALSE(edit->Enabled());
    EXPECT_FALSE(panel->Enabled());
    EXPECT_FALSE(inPanel->Enabled());
    EXPECT_TRUE(hidden->Enabled());
    EXPECT_TRUE(later->Enabled());

    form.CheckAllGroups();
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(edit->Enabled());
    EXPECT_TRUE(inPanel->Enabled());
}

TEST(CheckGroups, BulkOperationsSkipHiddenAndDisabledBoxesButRefreshTheRest) {
    TConfig_Form form(nullptr);
    auto* a = Make<TCheckBox>(&form, "ChkA");
    auto* b = Make<TCheckBox>(&form, "ChkB");
    auto* c = Make<TCheckBox>(&form, "ChkC");
    auto* ea = Make<TEdit>(&form, "EdA");
    auto* eb = Make<TEdit>(&form, "EdB");
    auto* ec = Make<TEdit>(&form, "EdC");
    form.CheckGroups->AddGroup(a, {ea});
    form.CheckGroups->AddGroup(b, {eb});
    // The null ends the list, so ea does not belong to c's group and is governed by a alone.
    form.CheckGroups->AddGroup(c, {ec, nullptr, ea});  // nullptr ends the controls
    b->SetEnabled(false);
    c->SetVisible(false);
    a->SetChecked(true);
    ea->SetEnabled(false);  // out of step with its checked box
    // b is disabled and c hidden, so both are passed over. That is why b stays unchecked here, and
    // why eb and ec are still enabled after UncheckAllGroups.
    form.CheckAllGroups();  // a does not change, yet its group is refreshed
    EXPECT_TRUE(ea->Enabled());
    EXPECT_FALSE(b->Checked());
    form.UncheckAllGroups();
    EXPECT_FALSE(a->Checked());
    EXPECT_FALSE(ea->Enabled());
    EXPECT_TRUE(eb->Enabled());
    EXPECT_TRUE(ec->Enabled());

    // A box that belongs to no group does nothing here.
    auto* loose = Make<TCheckBox>(&form, "ChkLoose");
    form.CheckGroups->GroupBoxClick(loose);
    EXPECT_EQ(form.CheckGroups->Count(), 3);
    form.CheckGroups->Clear();
    EXPECT_EQ(form.CheckGroups->Count(), 0);
}
