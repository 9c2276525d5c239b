/*
 * Builds forms in memory, writes a system.ini whose section holds "Component.Property=value"
 * lines, and checks what LoadComponentProperties changes. A test adds its named components first,
 * then calls Load, then reads the properties back, because a key finds its component by name. The
 * fixture holds the form and the temporary folder that these steps share. Beside the applied
 * values, the tests pin what has to stay as it was: pictures that cannot be loaded, keys of other
 * sections and properties a control does not take.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "Gui.h"
#include "KsInterfaceText.h"
#include "PictureFiles.h"
#include "TestSupport.h"

using vantrel::test::BmpFile;
using vantrel::test::IcoFile;
using vantrel::test::JpegFile;
using vantrel::test::NearColour;

namespace {

// Written as 0xRRGGBB; a pixel read back also carries opaque alpha, hence the 0xFF000000u | Red in
// the checks.
constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Blue = 0x0000FF;

// The form owns what Add creates, directly or through another owner, so freeing the form frees the
// components and a test deletes nothing itself.
class InterfaceTextTest : public ::testing::Test {
protected:
    InterfaceTextTest() : Form(new TForm(nullptr)) { Form->SetName("TestForm"); }
    ~InterfaceTextTest() override { Form->Free(); }

    // Owner and parent both default to the form but are separate: the owner decides whether the
    // loader reaches the component, the parent where a control sits. Menu items and image lists
    // are not controls and have no parent to set, so that call must not even be compiled for them.
    template <class T>
    T* Add(const std::string& name, TComponent* owner = nullptr, TWinControl* parent = nullptr) {
        auto* c = new T(owner ? owner : Form);
        if constexpr (std::is_base_of_v<TControl, T>) c->SetParent(parent ? parent : Form);
        c->SetName(name);
        return c;
    }

    // Writes system.ini with the section's lines and loads it with the bmp folder of the
    // temporary folder (without its trailing "/").
    void Load(const std::string& lines, TComponent* root = nullptr, const std::string& section = "Test Form") {
        // The [Other] section comes first and names the form too, so a loader that ignored section
        // names would give the caption "wrong".
        Dir.Write("system.ini", "[Other]\nTestForm.Caption=wrong\n[" + section + "]\n" + lines);
        LoadComponentProperties(root ? root : Form, Dir.File("system.ini"), section, Dir.Path() + "bmp");
    }

    static std::vector<std::string> Items(const TStrings* items) {
        std::vector<std::string> out;
        for (int i = 0; i < items->Count(); ++i) out.push_back(items->Strings(i));
        return out;
    }

    vantrel::test::TempDir Dir;
    TForm* Form;
};

// One load covers many kinds of component. The starting states are chosen so that a value that was
// applied can be told from one that was left alone.
TEST_F(InterfaceTextTest, AppliesTheSectionToTheRootAndWhatItOwns) {
    auto* label = Add<TLabel>("LabelX");
    label->SetAutoSize(false);  // else the caption sizes it again
    label->SetBounds(10, 20, 30, 13);
    auto* checked = Add<TCheckBox>("CheckBox1");
    auto* unchecked = Add<TCheckBox>("CheckBox2");
    // Starts checked, so that "yes" is seen to clear the box: it does not count as true, whereas
    // "TRUE" and "True" do.
    unchecked->SetChecked(true);
    auto* radio = Add<TRadioButton>("Radio1");
    auto* five = Add<TListBox>("ListBox1");
    // Five items against three captions: the first three are replaced, the empty one included, and
    // "4" and "5" stay.
    for (const char* s : {"1", "2", "3", "4", "5"}) five->Items()->Add(s);
    auto* one = Add<TListBox>("ListBox2");
    // One item against three captions: the list has to grow.
    one->Items()->Add("1");
    auto* blank = Add<TListBox>("ListBox3");
    auto* combo = Add<TComboBox>("Combo1");
    // ItemIndex=1 needs a second item to select.
    combo->Items()->Add("x");
    combo->Items()->Add("y");
    auto* button = Add<TButton>("Button1");
    // The colour keys of a button are expected to have no effect, so its own colours are
    // remembered for the comparison.
    const TColor buttonColour = button->Color();
    const TColor buttonFont = button->Font()->Color();
    auto* edit = Add<TEdit>("Edit1");
    // Not 0, so that the result of "abc" can be told from an untouched position.
    edit->SetLeft(50);
    auto* view = Add<TListView>("ListView1");
    // One column against two captions: the second column has to be added by the load.
    view->Columns()->Add()->SetCaption("c0");
    auto* panel = Add<TPanel>("Panel1");
    auto* inner = Add<TLabel>("Inner", panel, panel);  // owned by the panel, not by the form
    auto* menu = Add<TMenuItem>("Item1");
    auto* pages = Add<TPageControl>("Pages");
    auto* sheet = Add<TTabSheet>("Sheet1");
    sheet->SetPageControl(pages);
    auto* charset = Add<TLabel>("Charset1");
    auto* charset2 = Add<TLabel>("Charset2");
    auto* charset3 = Add<TStaticText>("Charset3");
    // Starts without items, so its two captions have to be in place for ItemIndex=1 to select
    // "off".
    auto* group = Add<TRadioGroup>("Group1");
    auto* tree = Add<TTreeView>("Tree1");

    Load(
        "TestForm.Caption=Settings\n"
        "TestForm.Width=300\n"
        "LabelX.Height=40\n"
        "LabelX.Caption=Hello\n"
        "LabelX.FontCharset=russian\n"
        "LabelX.Color=255\n"
        "LabelX.FontColor=65280\n"
        "LabelX.Hint=a hint\n"
        "CheckBox1.Checked=TRUE\n"
        "CheckBox2.Checked=yes\n"
        "Radio1.Checked=True\n"
        "ListBox1.Captions=a,,b\n"
        "ListBox2.Captions=a,,b\n"
        "ListBox3.Captions=a, b\n"
        "Combo1.ItemIndex=1\n"
        "Button1.Color=255\n"
        "Button1.FontColor=255\n"
        "Button1.Caption=Go\n"
        "Edit1.Left=abc\n"
        "Edit1.Text=typed\n"
        "Edit1.Enabled=false\n"
        "ListView1.Captions=Name,Address\n"
        "Inner.Caption=nested\n"
        "Item1.Caption=&File\n"
        "Item1.Visible=no\n"
        "Item1.Checked=true\n"
        "Sheet1.TabVisible=false\n"
        "Sheet1.Caption=Page\n"
        "Charset1.FontCharset=238\n"
        "Charset2.FontCharset=oem\n"
        "Charset3.FontCharset=300\n"
        "Group1.Captions=on,off\n"
        "Group1.ItemIndex=1\n"
        "Group1.Caption=Mode\n"
        "Tree1.Color=-2147483643\n");

    EXPECT_EQ(Form->Caption(), "Settings");
    EXPECT_EQ(Form->Width(), 300);
    // Only the height is in the section: the top stays at 20 and the bottom becomes 20 + 40 = 60,
    // while left, right and width keep their values.
    EXPECT_EQ(label->BoundsRect(), (TRect{10, 20, 40, 60}));
    EXPECT_EQ(label->Caption(), "Hello");
    // A character set can be given by name (russian is 204, oem is 255) or as a number, as for
    // Charset1.
    EXPECT_EQ(label->Font()->Charset(), 204);
    EXPECT_EQ(label->Color(), 255);
    EXPECT_EQ(label->Font()->Color(), 65280);
    EXPECT_EQ(label->Hint(), "a hint");
    EXPECT_TRUE(checked->Checked());
    EXPECT_FALSE(unchecked->Checked());
    EXPECT_TRUE(radio->Checked());
    EXPECT_EQ(Items(five->Items()), (std::vector<std::string>{"a", "", "b", "4", "5"}));
    EXPECT_EQ(Items(one->Items()), (std::vector<std::string>{"a", "", "b"}));
    // The text is split at the comma alone, so the blank after it belongs to the second item.
    EXPECT_EQ(Items(blank->Items()), (std::vector<std::string>{"a", " b"}));
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(button->Color(), buttonColour);
    EXPECT_EQ(button->Font()->Color(), buttonFont);
    EXPECT_EQ(button->Caption(), "Go");
    // Text that is not a number sets 0 instead of keeping the old 50.
    EXPECT_EQ(edit->Left(), 0);
    EXPECT_EQ(edit->Text(), "typed");
    EXPECT_FALSE(edit->Enabled());
    ASSERT_EQ(view->Columns()->Count(), 2);
    EXPECT_EQ(view->Columns()->Items(0)->Caption(), "Name");
    EXPECT_EQ(view->Columns()->Items(1)->Caption(), "Address");
    // The form does not own this label, so the loader has to go on into what the panel owns.
    EXPECT_EQ(inner->Caption(), "nested");
    EXPECT_EQ(menu->Caption(), "&File");
    EXPECT_FALSE(menu->Visible());
    EXPECT_TRUE(menu->Checked());
    EXPECT_FALSE(sheet->TabVisible());
    EXPECT_EQ(sheet->Caption(), "Page");
    EXPECT_EQ(charset->Font()->Charset(), 238);
    EXPECT_EQ(charset2->Font()->Charset(), 255);
    // Only the low byte of the number is kept: 300 becomes 44.
    EXPECT_EQ(charset3->Font()->Charset(), 300 & 0xFF);
    EXPECT_EQ(Items(group->Items()), (std::vector<std::string>{"on", "off"}));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(group->Caption(), "Mode");
    // As a signed 32-bit number, -2147483643 is 0x80000005, the system colour for a window
    // background; negative colours must therefore get through the number parsing.
    EXPECT_EQ(tree->Color(), clWindow);
}

// SimplePanel decides which key counts: a simple bar takes Text, the others take Captions for
// their panels. Both bars get both keys, so the one that does not apply is seen to do nothing.
// Unlike list boxes and list views, a status bar gets no new panels for surplus captions.
TEST_F(InterfaceTextTest, StatusBarsTakeTextOrCaptionsByTheirStyle) {
    auto* simple = Add<TStatusBar>("Simple");
    simple->SetSimplePanel(true);
    simple->Panels()->Add()->SetText("p0");
    auto* panels = Add<TStatusBar>("Panels");
    panels->Panels()->Add();
    panels->Panels()->Add();
    auto* shortBar = Add<TStatusBar>("Short");
    shortBar->Panels()->Add();
    auto* after = Add<TLabel>("After");
    Load(
        "Simple.Text=ready\nSimple.Captions=x\nPanels.Text=ignored\nPanels.Captions=one,two\n"
        "Short.Captions=a,b,c\nShort.Hint=still applied\nAfter.Caption=loaded\n");
    EXPECT_EQ(simple->SimpleText(), "ready");
    EXPECT_EQ(simple->Panels()->Items(0)->Text(), "p0");
    EXPECT_EQ(panels->SimpleText(), "");
    EXPECT_EQ(panels->Panels()->Items(0)->Text(), "one");
    EXPECT_EQ(panels->Panels()->Items(1)->Text(), "two");
    // a panel beyond the last one is skipped and the loading goes on
    EXPECT_EQ(shortBar->Panels()->Count(), 1);
    EXPECT_EQ(shortBar->Panels()->Items(0)->Text(), "a");
    EXPECT_EQ(shortBar->Hint(), "still applied");
    EXPECT_EQ(after->Caption(), "loaded");
}

// Covers a missing file, keys without a value, keys that stand in another section and a section
// without keys.
TEST_F(InterfaceTextTest, AMissingOrEmptySectionChangesNothing) {
    auto* label = Add<TLabel>("LabelX");
    label->SetAutoSize(false);
    label->SetCaption("designed");
    label->SetBounds(1, 2, 3, 4);
    Form->SetCaption("Form");
    LoadComponentProperties(Form, Dir.File("missing.ini"), "Test Form", Dir.Path());
    // An empty Left is not read as 0, as "abc" would be: the bounds at the end still begin at 1.
    Load("LabelX.Caption=\nLabelX.Left=\n", nullptr, "Test Form");
    Load("LabelX.Caption=other\n", nullptr, "Another Form");
    EXPECT_EQ(label->Caption(), "other");  // that section's own key applies
    label->SetCaption("designed");
    Load("", nullptr, "Empty Form");
    EXPECT_EQ(label->Caption(), "designed");
    // Bounds are left, top, width and height, the rectangle is left, top, right and bottom: 1 + 3
    // = 4 and 2 + 4 = 6.
    EXPECT_EQ(label->BoundsRect(), (TRect{1, 2, 4, 6}));
    EXPECT_EQ(Form->Caption(), "Form");
}

// The application object is reached only from a root that owns it.
TEST_F(InterfaceTextTest, ApplicationTitleOnlyFromTheApplicationRoot) {
    // The application object is shared by the whole program, so its title is kept here and put
    // back at the end.
    const std::string title = Application->Title;
    // The load gives the object its name back, even from a root that does not own it, while the
    // title is left alone.
    Application->SetName("");
    Load("Application.Title=About title\n", Form, "About Form");
    EXPECT_EQ(Application->Title, title);
    EXPECT_EQ(Application->Name(), "Application");
    Load("Application.Title=Fleet manager\n", Application, "Main Form");
    EXPECT_EQ(Application->Title, "Fleet manager");
    Application->Title = title;
}

TEST_F(InterfaceTextTest, LoadsPicturesIconsAndImageLists) {
    Dir.Write("bmp/logo.jpg", JpegFile(16, 8, Red));
    Dir.Write("bmp/form.ico", IcoFile(16, 16, Blue));
    Dir.Write("bmp/a.bmp", BmpFile(16, 16, Red));
    Dir.Write("bmp/b.bmp", BmpFile(16, 16, Blue));
    Dir.Write("bmp/bad.jpg", "not a picture");
    auto* image = Add<TImage>("Image1");
    auto* broken = Add<TImage>("Image2");
    // Begins with a red picture, so that the failed load of bad.jpg can be seen to leave it there.
    broken->Picture()->LoadFromFile(Dir.File("bmp/a.bmp"));
    auto* list = Add<TImageList>("Images");
    TBitmap black;
    black.SetSize(16, 16);
    // Three black places for four names: a.bmp goes to place 0, missing.bmp leaves place 1 black,
    // b.bmp goes to place 2, and the fourth name is dropped. A missing file still uses up its
    // place, so later pictures do not move forward.
    for (int i = 0; i < 3; ++i) list->Add(&black);
    auto* after = Add<TLabel>("After");

    Load(
        "TestForm.Icon=form.ico\n"
        "Image1.Picture=logo.jpg\n"
        "Image2.Picture=bad.jpg\n"
        "Images.Pictures=a.bmp,missing.bmp,b.bmp,a.bmp\n"
        "After.Caption=loaded\n");
    ASSERT_EQ(image->Picture()->Width(), 16);
    EXPECT_EQ(image->Picture()->Height(), 8);
    EXPECT_NE(dynamic_cast<TJPEGImage*>(image->Picture()->Graphic()), nullptr);
    // JPEG is lossy, so its colour is compared with a tolerance; the BMP and ICO pixels are
    // compared exactly.
    EXPECT_TRUE(NearColour(image->Picture()->Graphic()->Pixels().At(3, 3), Red));
    ASSERT_EQ(Form->Icon()->Width(), 16);
    EXPECT_EQ(Form->Icon()->Pixels().At(0, 0), 0xFF000000u | Blue);
    // what cannot be loaded stays as it was, and the loading goes on
    EXPECT_EQ(broken->Picture()->Graphic()->Pixels().At(0, 0), 0xFF000000u | Red);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Image(0).At(0, 0), 0xFF000000u | Red);
    EXPECT_EQ(list->Image(1).At(0, 0), 0xFF000000u);
    EXPECT_EQ(list->Image(2).At(0, 0), 0xFF000000u | Blue);
    EXPECT_EQ(after->Caption(), "loaded");

    // a missing icon leaves the icon and the rest of the loading alone
    Load("TestForm.Icon=missing.ico\nTestForm.Caption=still\n");
    // This is the icon from the first load.
    EXPECT_EQ(Form->Icon()->Width(), 16);
    EXPECT_EQ(Form->Caption(), "still");
}

// Without a picture folder, file names are taken as they are: from the current folder.
TEST_F(InterfaceTextTest, AnEmptyPictureFolderMeansTheCurrentFolder) {
    Dir.Write("logo.jpg", JpegFile(8, 4, Red));
    auto* image = Add<TImage>("Image1");
    // Written directly because Load passes the bmp folder every time.
    Dir.Write("system.ini", "[Test Form]\nImage1.Picture=logo.jpg\n");
    // The current folder belongs to the whole process, so it is put back right after the load,
    // before the temporary folder goes away.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(Dir.Path());
    LoadComponentProperties(Form, Dir.File("system.ini"), "Test Form", "");
    std::filesystem::current_path(before);
    EXPECT_EQ(image->Picture()->Width(), 8);
}

// The acceptance form: texts, positions and a JPEG picture from one section.
TEST_F(InterfaceTextTest, BuildsAFormFromItsSection) {
    Dir.Write("bmp/banner.jpg", JpegFile(40, 20, Red));
    Form->SetBounds(0, 0, 320, 200);
    auto* title = Add<TLabel>("TitleLabel");
    auto* ok = Add<TButton>("OkButton");
    auto* banner = Add<TImage>("Banner");
    // The section gives the banner no size, so it has to come from the picture: 40 by 20 at (8, 8)
    // ends at (48, 28).
    banner->SetAutoSize(true);
    Load(
        "TestForm.Caption=About the fleet\n"
        "TitleLabel.Caption=Access points\n"
        "TitleLabel.Left=60\n"
        "TitleLabel.Top=12\n"
        "OkButton.Caption=Close\n"
        "OkButton.Left=120\n"
        "OkButton.Top=140\n"
        "Banner.Left=8\n"
        "Banner.Top=8\n"
        "Banner.Picture=banner.jpg\n");
    EXPECT_EQ(Form->Caption(), "About the fleet");
    EXPECT_EQ(title->Caption(), "Access points");
    EXPECT_EQ(title->Left(), 60);
    EXPECT_EQ(title->Top(), 12);
    EXPECT_EQ(ok->Caption(), "Close");
    EXPECT_EQ(ok->BoundsRect().Left, 120);
    EXPECT_EQ(ok->BoundsRect().Top, 140);
    EXPECT_EQ(banner->BoundsRect(), (TRect{8, 8, 48, 28}));
    ASSERT_NE(banner->Picture()->Graphic(), nullptr);
    EXPECT_TRUE(NearColour(banner->Picture()->Graphic()->Pixels().At(20, 10), Red));
}

}  // namespace
