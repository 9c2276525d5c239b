// Form resources: the text format, loading a form from it (components, properties, the loaded
// pass, members and handlers), and the faults it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormLoader.h"
#include "Gui.h"

namespace {

// A form whose members and handlers a resource binds, written by hand as the generated code would.
class TSampleForm : public TForm {
public:
    // With no owner given, the form belongs to whoever made it, so the tests below end with Free.
    explicit TSampleForm(TComponent* owner = nullptr) : TForm(owner) {}

    // Each member starts as null and is filled by the load through Bindings, under the same name
    // as the component in the resource. Null therefore means "not loaded", which the fault test
    // relies on for Edit.
    TPageControl* Pages = nullptr;
    TTabSheet* SheetA = nullptr;
    TTabSheet* SheetB = nullptr;
    TCheckBox* Check = nullptr;
    TComboBox* Combo = nullptr;
    TEdit* Edit = nullptr;
    TListView* List = nullptr;
    TPopupMenu* Menu = nullptr;
    TMenuItem* ItemCopy = nullptr;
    TTimer* Clock = nullptr;
    TButton* Ok = nullptr;

    // Handlers append here in the order they run, so one comparison checks both which events fired
    // and their order.
    std::vector<std::string> Log;
    bool HandlersSeenOnCreate = false;

    void FormCreate(TObject*) {
        Log.push_back("create");
        // Check is tested for null first because it is dereferenced next. The flag turns true only
        // if the events of all three controls were bound before the creation handler ran.
        HandlersSeenOnCreate = Check && Check->OnClick && Edit->OnChange && Ok->OnClick;
    }
    void CheckClick(TObject*) { Log.push_back("check click"); }
    void EditChange(TObject*) { Log.push_back("edit change"); }
    void OkClick(TObject*) { Log.push_back("ok click"); }
    // The key arrives by reference and a shift state follows it, unlike the plain TObject*
    // handlers. The fault case that assigns EditKeyDown to OnClick depends on this difference.
    void EditKeyDown(TObject*, uint16_t& key, TShiftState) { Log.push_back("key " + std::to_string(key)); }

    // Ties the names a resource may use to this object's members and methods. The result refers
    // back to this form, so it must be built from the same form that is passed to the load and
    // must not be used after that form is freed. A new component or handler in a resource needs
    // its line here, otherwise the load reports it as missing.
    TFormBindings Bindings() {
        TFormBindings b;
        b.Member("Pages", Pages);
        b.Member("SheetA", SheetA);
        b.Member("SheetB", SheetB);
        b.Member("Check", Check);
        b.Member("Combo", Combo);
        b.Member("Edit", Edit);
        b.Member("List", List);
        b.Member("Menu", Menu);
        b.Member("ItemCopy", ItemCopy);
        b.Member("Clock", Clock);
        b.Member("Ok", Ok);
        // The string is what the resource writes on the right of an event, as in OnCreate =
        // FormCreate. The method's parameters matter too: they have to suit the event it is
        // assigned to.
        b.Handler("FormCreate", this, &TSampleForm::FormCreate);
        b.Handler("CheckClick", this, &TSampleForm::CheckClick);
        b.Handler("EditChange", this, &TSampleForm::EditChange);
        b.Handler("OkClick", this, &TSampleForm::OkClick);
        b.Handler("EditKeyDown", this, &TSampleForm::EditKeyDown);
        return b;
    }
};

// The order of the text is part of the test. ActivePage names SheetB and PopupMenu names Menu
// before either is declared, ItemIndex stands before the items it indexes, and Check comes before
// Edit although its TabOrder is the higher one. Tidying this order would leave the matching checks
// below with nothing to prove.
const char* const Sample = R"(// a sample form
object Sample: TSampleForm
  Caption = 'It''s a '#65'B' +
    'C'
  ClientWidth = 300
  ClientHeight = 200
  BorderIcons = [biSystemMenu, biMinimize]
  OnCreate = FormCreate
  object Pages: TPageControl
    Left = 0
    Top = 0
    Width = 300
    Height = 150
    ActivePage = SheetB
    object SheetA: TTabSheet
      Caption = 'First'
      object Check: TCheckBox
        Left = 8
        Top = 8
        Width = 120
        Caption = 'Enabled'
        Checked = True
        Font.Style = [fsBold]
        OnClick = CheckClick
        TabOrder = 1
      end
      object Edit: TEdit
        Left = 8
        Top = 32
        Text = 'initial'
        MaxLength = -0
        OnChange = EditChange
        OnKeyDown = EditKeyDown
        TabOrder = 0
      end
    end
    object SheetB: TTabSheet
      Caption = 'Second'
      object Combo: TComboBox
        Left = 8
        Top = 8
        ItemIndex = 1
        Style = csDropDownList
        Items.Strings = (
          'HEX'
          'ASCII')
      end
      object List: TListView
        Left = 8
        Top = 40
        ViewStyle = vsReport
        PopupMenu = Menu
        Columns = <
          item
            Caption = 'SSID'
            Width = 80
          end
          item
            Caption = 'Channel'
          end>
      end
    end
  end
  object Ok: TButton
    Left = 8
    Top = 160
    Caption = 'OK'
    ModalResult = mrOk
    Default = True
    OnClick = OkClick
  end
  object Menu: TPopupMenu
    object ItemCopy: TMenuItem
      Caption = 'Copy'
    end
  end
  object Clock: TTimer
    Enabled = False
    Interval = 250
  end
end
)";

TEST(FormResourceTest, LoadsComponentsPropertiesAndBindings) {
    auto* form = new TSampleForm;
    LoadFormResource(form, Sample, "sample.form", form->Bindings());

    EXPECT_EQ(form->Name(), "Sample");
    // A doubled quote gives one quote, #65 is the character A, and the plus sign joins the next
    // line: "It's a " + "A" + "B" + "C".
    EXPECT_EQ(form->Caption(), "It's a ABC");
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->BorderIcons(), biSystemMenu | biMinimize);

    // Members and nesting: sheets on their page control, controls on their sheet, menu items in
    // their menu, everything owned by the form.
    ASSERT_NE(form->Check, nullptr);
    EXPECT_EQ(form->Check->Parent(), form->SheetA);
    EXPECT_EQ(form->Check->Owner(), form);
    EXPECT_EQ(form->Pages->PageCount(), 2);
    // The reference is written ahead of the sheet it names, so it can only be resolved once SheetB
    // exists.
    EXPECT_EQ(form->Pages->ActivePage(), form->SheetB);
    EXPECT_EQ(form->Menu->Items()->Count(), 1);
    EXPECT_EQ(form->Menu->Items()->Items(0), form->ItemCopy);
    // Another forward reference, this time to a component declared outside the list's own parents,
    // near the end of the resource.
    EXPECT_EQ(form->List->PopupMenu(), form->Menu);
    EXPECT_FALSE(form->Clock->Enabled());
    EXPECT_EQ(form->Clock->Interval(), 250u);

    // Values of every kind.
    EXPECT_TRUE(form->Check->Checked());
    // The dotted name Font.Style reaches through the control to a property of its font.
    EXPECT_EQ(form->Check->Font()->Style(), fsBold);
    EXPECT_EQ(form->Edit->Text(), "initial");
    EXPECT_EQ(form->Combo->Items()->Count(), 2);
    EXPECT_EQ(form->Combo->ItemIndex(), 1);  // set after its items, though written before them
    // The text follows from the index: item 1 of HEX, ASCII.
    EXPECT_EQ(form->Combo->Text(), "ASCII");
    // An ASSERT, because the next lines read column 0 and must not run on an empty list.
    ASSERT_EQ(form->List->Columns()->Count(), 2);
    EXPECT_EQ(form->List->Columns()->Items(0)->Caption(), "SSID");
    EXPECT_EQ(form->List->Columns()->Items(0)->Width(), 80);
    EXPECT_EQ(form->Ok->ModalResult(), mrOk);
    // Tab order as the resource gives it, not as the controls were made.
    ASSERT_EQ(form->SheetA->TabList().size(), 2u);
    // Edit has TabOrder 0 and Check has 1, so Edit leads although it was declared second.
    EXPECT_EQ(form->SheetA->TabList()[0], form->Edit);

    // Nothing fired while loading; the creation handler runs after it and sees the handlers.
    EXPECT_TRUE(form->Log.empty());
    // Loading binds OnCreate without calling it, so the test fires it here and expects exactly one
    // "create".
    form->DoCreate();
    EXPECT_EQ(form->Log, std::vector<std::string>{"create"});
    EXPECT_TRUE(form->HandlersSeenOnCreate);
    // Check and Edit sit on SheetA while the resource left SheetB active, so their page is turned
    // up before they are used.
    form->Pages->SetActivePage(form->SheetA);
    form->Check->UserClick();
    form->Edit->UserType("x");
    // The handler takes the key by reference, so it needs a variable rather than a constant. VK_F2
    // is 113, the number expected in the log.
    uint16_t key = VK_F2;
    form->Edit->OnKeyDown(form->Edit, key, {});
    form->Ok->Click();
    EXPECT_EQ(form->Log, (std::vector<std::string>{"create", "check click", "edit change", "key 113", "ok click"}));
    form->Free();
}

// Each fault names the file, the line and (where there is one) the class and property.
TEST(FormResourceTest, FaultsSayWhereAndWhatAndLeaveNoComponents) {
    const std::string head = "object Sample: TSampleForm\n";
    struct Case {
        std::string Body;
        std::string Message;
    };
    const Case cases[] = {
        {"  object Edit: TEdit\n    MaxLenght = 4\n  end\nend\n", "f.form:3: TEdit.MaxLenght: unknown property"},
        {"  object Edit: TEdit\n  end\n  object Ok: TButton\n    OnClick = OkClik\n  end\nend\n",
         "f.form:5: TButton.OnClick: the form has no handler OkClik"},
        {"  object Edit: TButton\n  end\nend\n",
         "f.form:2: TButton Edit: the form's member Edit is a TEdit, not a TButton"},
        {"  object Edit: TEditt\n  end\nend\n", "f.form:2: TEditt: unknown class"},
        {"  object Stray: TEdit\n  end\nend\n", "f.form:2: TEdit Stray: the form has no member Stray"},
        {"  object Edit: TEdit\n    Align = alTopp\n  end\nend\n", "f.form:3: TEdit.Align: unknown value alTopp"},
        {"  object Edit: TEdit\n    Width = 'wide'\n  end\nend\n",
         "f.form:3: TEdit.Width: a number is expected, not 'wide'"},
        {"  object Edit: TEdit\n    Visible = Yes\n  end\nend\n",
         "f.form:3: TEdit.Visible: True or False is expected, not Yes"},
        {"  object Edit: TEdit\n    OnClick = EditKeyDown\n  end\nend\n",
         "f.form:3: TEdit.OnClick: handler EditKeyDown does not take the parameters of OnClick"},
        {"  object Edit: TEdit\n    PopupMenu = Edit\n  end\nend\n",
         "f.form:3: TEdit.PopupMenu: Edit is not a TPopupMenu"},
        {"  object Edit: TEdit\n    Text = 'x'\n", "f.form:4: missing \"end\" of object Edit (opened at line 2)"},
        {"  object Edit: TEdit\n    Text = 'x\n  end\nend\n", "f.form:3: unterminated string"},
        {"  object Edit: TEdit\n  end\n  object Edit: TEdit\n  end\nend\n",
         "f.form:4: TEdit Edit: the form has a component Edit already"},
        {"  object Menu: TPopupMenu\n    object Check: TCheckBox\n    end\n  end\nend\n",
         "f.form:3: TCheckBox Check: a control needs a windowed control around it"},
        {"  object Ok: TTabSheet\n  end\nend\n", "f.form:2: TTabSheet Ok: a tab sheet belongs in a page control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Body);
        // A fresh form for each case, so that nothing bound by an earlier one can hide a failed
        // cleanup.
        auto* form = new TSampleForm;
        try {
            LoadFormResource(form, head + c.Body, "f.form", form->Bindings());
            ADD_FAILURE() << "loaded";
        } catch (const EFormResourceError& e) {
            // Only the start is compared, so a message may say more after the expected words. One
            // that is too short still fails, since substr then returns less than Message.
            EXPECT_EQ(std::string(e.what()).substr(0, c.Message.size()), c.Message);
        }
        EXPECT_EQ(form->ComponentCount(), 0);
        EXPECT_EQ(form->Edit, nullptr);
        EXPECT_FALSE(form->OnCreate);
        // The exception leaves the form itself alive, and it is still the caller's to free.
        form->Free();
    }
}

TEST(FormResourceTest, AResourceIsForItsOwnFormClass) {
    auto* form = new TForm(nullptr);
    // Both loads pass empty bindings, so it is the Design mode of the second that lets a plain
    // TForm take the resource. The same form is used again, which means a refused load must leave
    // it fit for another.
    EXPECT_THROW(LoadFormResource(form, "object A: TSampleForm\nend\n", "a.form", TFormBindings{}), EFormResourceError);
    // Without bindings (looking at a resource) any form takes it, and events are only checked.
    LoadFormResource(form, "object A: TSampleForm\n  OnCreate = Missing\n  object B: TEdit\n  end\nend\n", "a.form",
                     TFormBindings{}, TLoadMode::Design);
    // B has no member to be bound to, so it can only be found by name.
    EXPECT_NE(form->FindComponent("B"), nullptr);
    form->Free();
}

// A form inheriting another's resource: the base's components with the derived's changes, its
// additions where the derived places them, and the base's children reordered when it names them.
TEST(FormResourceTest, AnInheritedFormChangesAndAddsToItsBase) {
    // The line "placed Combo" creates nothing by itself. It names a component and its class that
    // an inheriting form has to create, at a place of its own choosing.
    static const TFormResource base{"base.form", R"(object Base: TBaseForm
  Caption = 'Base'
  ClientWidth = 300
  object Pages: TPageControl
    Width = 300
    object SheetA: TTabSheet
      Caption = 'First'
      object Check: TCheckBox
        Left = 8
        Caption = 'Enabled'
        OnClick = CheckClick
      end
    end
    object SheetB: TTabSheet
      Caption = 'Second'
    end
  end
  object Ok: TButton
    Caption = 'OK'
    OnClick = OkClick
  end
  placed Combo: TComboBox
end
)"};
    // Here "inherited" changes a component the base already has, and "object" adds one. SheetB is
    // named before SheetA to force the reordering. The last field points to the base, which must
    // therefore outlive this resource.
    static const TFormResource derived{"derived.form", R"(inherited Sample: TSampleForm
  ClientWidth = 320
  inherited Pages: TPageControl
    inherited SheetB: TTabSheet
      object Combo: TComboBox
        Left = 4
      end
    end
    inherited SheetA: TTabSheet
      inherited Check: TCheckBox
        Left = 12
      end
      object Edit: TEdit
        OnChange = EditChange
      end
    end
  end
end
)",
                                       &base};
    // Merges the two texts without touching a form. The root takes the derived class, not
    // TBaseForm.
    const TResObject tree = FormResourceTree(derived);
    EXPECT_EQ(tree.ClassName, "TSampleForm");
    auto* form = new TSampleForm;
    LoadFormResource(form, derived, form->Bindings());
    EXPECT_EQ(form->Name(), "Sample");
    // The derived form sets no caption, so the base's stays, while its ClientWidth of 320 replaces
    // 300.
    EXPECT_EQ(form->Caption(), "Base");
    EXPECT_EQ(form->ClientWidth(), 320);
    ASSERT_NE(form->Check, nullptr);
    EXPECT_EQ(form->Check->Left(), 12);
    EXPECT_EQ(form->Check->Caption(), "Enabled");
    // The base lists SheetA first. The derived form names SheetB first, which makes it page 0.
    EXPECT_EQ(form->Pages->Pages(0), form->SheetB);
    // Declared as placed at the base's top level, but created inside SheetB, where the derived
    // form puts it.
    EXPECT_EQ(form->Combo->Parent(), form->SheetB);
    // The added edit comes right after the inherited check box it follows.
    EXPECT_EQ(form->Edit->Parent(), form->SheetA);
    EXPECT_EQ(form->SheetA->Controls(1), form->Edit);
    // Check and Ok got their handlers from the base's text and Edit from the derived one, yet all
    // three must reach methods of this one form.
    form->Check->OnClick(form->Check);
    form->Edit->OnChange(form->Edit);
    form->Ok->OnClick(form->Ok);
    EXPECT_EQ(form->Log, (std::vector<std::string>{"check click", "edit change", "ok click"}));
    form->Free();

    struct Case {
        std::string Text;
        std::string Message;
    };
    const Case faults[] = {
        {"object Sample: TSampleForm\nend\n", "d.form:1: a form that inherits another starts with \"inherited\""},
        {"inherited Sample: TSampleForm\n  inherited Check: TCheckBox\n  end\nend\n",
         "d.form:2: TCheckBox Check: the base form has no component Check in Base"},
        {"inherited Sample: TSampleForm\n  inherited Ok: TEdit\n  end\nend\n",
         "d.form:2: TEdit Ok: the base form's Ok is a TButton"},
        // A component the base declares placed is the inheriting form's to create, of its class.
        {"inherited Sample: TSampleForm\nend\n",
         "d.form: the base form's placed component Combo (TComboBox) is not created"},
        {"inherited Sample: TSampleForm\n  object Combo: TEdit\n  end\nend\n",
         "d.form:2: TEdit Combo: the base form places a TComboBox"},
    };
    for (const Case& c : faults) {
        SCOPED_TRACE(c.Text);
        const TFormResource faulty{"d.form", c.Text.c_str(), &base};
        try {
            // The merge alone finds these faults, so no form or bindings are needed.
            FormResourceTree(faulty);
            ADD_FAILURE() << "merged";
        } catch (const EFormResourceError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.Message.size()), c.Message);
        }
    }
    // Without its base, an inherited block is a fault of the resource.
    auto* alone = new TSampleForm;
    // This overload takes bare text and so has no base to look Ok up in.
    EXPECT_THROW(LoadFormResource(alone, "object Sample: TSampleForm\n  inherited Ok: TButton\n  end\nend\n", "a.form",
                                  alone->Bindings()),
                 EFormResourceError);
    EXPECT_EQ(alone->ComponentCount(), 0);
    alone->Free();
}

}  // namespace
