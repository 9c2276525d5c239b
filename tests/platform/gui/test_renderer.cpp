/*
 * Checks what the controls tell their renderer and some rules of the controls themselves. The
 * fixture installs a recorder as the renderer for the life of a test; controls created on the form
 * then report changes, destruction and form visibility to it, and the tests compare the recorded
 * entries with the calls they made. Later tests look at the controls' own state instead: layout,
 * index checks, ranges, button groups and string lists. The recorder must be removed as renderer
 * before it is destroyed.
 */
#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

#include "GuiTest.h"

using vantrel::test::GuiTest;

namespace {

class Recorder : public IRenderer {
public:
    void Changed(TComponent* c, TProp p, int index) override { Seen.push_back({c, p, index}); }
    void Destroyed(TComponent* c) override { Gone.push_back(c); }
    void FormShown(TForm* form, bool modal) override { Shown.push_back({form, modal}); }
    void FormHidden(TForm* form) override { Hidden.push_back(form); }
    int Count(TComponent* c, TProp p) const {
        int n = 0;
        // The comparison adds 0 or 1 for each entry. Index is ignored, so changes to different
        // rows of one control are counted together.
        for (const auto& s : Seen) n += s.Component == c && s.Property == p;
        return n;
    }
    struct Change {
        TComponent* Component;
        TProp Property;
        int Index;
    };
    std::vector<Change> Seen;
    // These components are on their way out when they are recorded, so the pointers serve for
    // comparison only and must not be dereferenced later.
    std::vector<TComponent*> Gone;
    std::vector<std::pair<TForm*, bool>> Shown;
    std::vector<TForm*> Hidden;
};

class RendererTest : public GuiTest {
protected:
    RendererTest() { SetRenderer(&Rec); }
    // This body runs before Rec is destroyed and before the base class cleans up, so whatever the
    // base frees afterwards cannot report to a dead recorder.
    ~RendererTest() override { SetRenderer(nullptr); }
    Recorder Rec;
};

TEST_F(RendererTest, ChangesAreReportedOnceAndOnlyWhenTheValueChanges) {
    auto* edit = Add<TEdit>();
    edit->SetText("a");
    edit->SetText("a");
    edit->SetEnabled(false);
    edit->SetEnabled(false);
    edit->SetBounds(1, 2, 3, 4);
    edit->SetBounds(1, 2, 3, 4);
    EXPECT_EQ(Rec.Count(edit, TProp::Caption), 1);
    EXPECT_EQ(Rec.Count(edit, TProp::Enabled), 1);
    EXPECT_EQ(Rec.Count(edit, TProp::Bounds), 1);

    auto* view = Add<TListView>();
    view->Items()->Add()->SubItems()->Add("x");
    view->Items()->Item(0)->SetSelected(true);
    // Adding an item, filling its sub-items and selecting it are told apart by property, and each
    // of the three is reported once.
    EXPECT_EQ(Rec.Count(view, TProp::Rows), 1);
    EXPECT_EQ(Rec.Count(view, TProp::Row), 1);
    EXPECT_EQ(Rec.Count(view, TProp::Selection), 1);

    auto* bar = Add<TStatusBar>();
    bar->Panels()->Add()->SetText("ready");
    EXPECT_EQ(Rec.Count(bar, TProp::Panels), 2);  // added, then its text

    edit->Free();
    EXPECT_EQ(Rec.Gone.back(), edit);
}

TEST_F(RendererTest, FormsReportShowingAndHiding) {
    Form->Show();
    Form->Hide();
    // Queued before ShowModal because that call returns only when a modal result is set; the
    // queued action sets it from inside.
    ScriptedDialogs().QueueModal([](TForm& f) { f.SetModalResult(mrOk); });
    Form->ShowModal();
    ASSERT_EQ(Rec.Shown.size(), 2u);
    EXPECT_FALSE(Rec.Shown[0].second);
    EXPECT_TRUE(Rec.Shown[1].second);
    // One hide comes from Hide, the other from the end of the modal run.
    EXPECT_EQ(Rec.Hidden.size(), 2u);
}

TEST_F(RendererTest, AFormOfSixHundredControlsIsMadeAndFreedWithEveryControlReported) {
    // How fast the real renderer shows such a form is measured by bench/bench_render.cpp.
    auto* form = new TForm(nullptr);
    auto* pages = new TPageControl(form);
    pages->SetParent(form);
    std::vector<TComponent*> made;
    for (int p = 0; p < 12; ++p) {
        auto* sheet = new TTabSheet(form);
        sheet->SetPageControl(pages);
        for (int i = 0; i < 50; ++i) {
            // Even numbers make combo boxes and odd ones edits, so 12 sheets of 50 give 600
            // controls, half of each kind. The cast gives both branches one type.
            TWinControl* c = i % 2 ? static_cast<TWinControl*>(new TEdit(form)) : new TComboBox(form);
            c->SetParent(sheet);
            c->SetBounds(i, i, 50, 20);
            made.push_back(c);
        }
    }
    EXPECT_EQ(pages->PageCount(), 12);
    for (TComponent* c : made) EXPECT_EQ(Rec.Count(c, TProp::Parent), 1);
    // The form owns the controls and frees them with itself. The pointers in made dangle from here
    // on and are only compared.
    form->Free();
    for (TComponent* c : made) EXPECT_NE(std::find(Rec.Gone.begin(), Rec.Gone.end(), c), Rec.Gone.end());
}

TEST_F(RendererTest, AlignedControlsShareTheClientArea) {
    Form->SetClientWidth(400);
    Form->SetClientHeight(300);
    auto* tool = Add<TToolBar>();      // top
    auto* status = Add<TStatusBar>();  // bottom
    auto* left = Add<TPanel>();
    left->SetWidth(91);
    left->SetAlign(alLeft);
    auto* client = Add<TListView>();
    client->SetAlign(alClient);
    // The tool bar across the top, the status bar across the bottom, the panel down the left
    // between them, and the list in what is left: nothing overlaps, nothing is left over.
    const int top = tool->Height();
    const int bottom = 300 - status->Height();
    EXPECT_GT(top, 0);
    EXPECT_GT(status->Height(), 0);
    EXPECT_EQ(tool->BoundsRect(), (TRect{0, 0, 400, top}));
    EXPECT_EQ(status->BoundsRect(), (TRect{0, bottom, 400, 300}));
    EXPECT_EQ(left->BoundsRect(), (TRect{0, top, 91, bottom}));
    EXPECT_EQ(client->BoundsRect(), (TRect{91, top, 400, bottom}));
    Form->SetClientWidth(500);
    // The list takes up the whole gain in width: 500 less the panel's 91 is 409.
    EXPECT_EQ(client->Width(), 409);

    tool->SetButtonWidth(40);
    tool->SetButtonHeight(38);
    auto* a = new TToolButton(Form);
    a->SetParent(tool);
    auto* sep = new TToolButton(Form);
    sep->SetStyle(tbsSeparator);
    sep->SetParent(tool);
    auto* b = new TToolButton(Form);
    b->SetParent(tool);
    EXPECT_EQ(b->Left(), a->Left() + a->Width() + sep->Width());  // side by side, the separator between
    EXPECT_EQ(a->Width(), 40);
    EXPECT_EQ(b->Height(), 38);
    EXPECT_EQ(tool->ButtonCount(), 3);
}

TEST_F(RendererTest, IndexedListsRefuseIndexesOutsideThem) {
    auto* bar = Add<TStatusBar>();
    bar->Panels()->Add();
    // With one panel, 0 is the only valid index, so 1 is the first one outside.
    EXPECT_THROW(bar->Panels()->Items(1), EListError);
    auto* pages = Add<TPageControl>();
    EXPECT_THROW(pages->Pages(0), EListError);
    TList list;
    int x = 0;
    list.Add(&x);
    EXPECT_EQ(list.IndexOf(&x), 0);
    EXPECT_THROW(list.Items(1), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    list.Add(nullptr);
    // Pack drops the null entry, so the count goes from 2 back to 1.
    list.Pack();
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(RendererTest, ProgressBarStaysWithinItsRange) {
    auto* bar = Add<TProgressBar>();
    bar->SetMax(76);
    // A position past either end is moved to that end rather than refused: 80 becomes 76, and -1
    // becomes 0.
    bar->SetPosition(80);
    EXPECT_EQ(bar->Position(), 76);
    bar->SetPosition(-1);
    EXPECT_EQ(bar->Position(), 0);
    bar->SetStep(1);
    bar->StepIt();
    EXPECT_EQ(bar->Position(), 1);
}

TEST_F(RendererTest, SpeedButtonsOfAGroupAreDownOneAtATime) {
    auto* a = new TSpeedButton(Form);
    auto* b = new TSpeedButton(Form);
    for (auto* s : {a, b}) {
        s->SetParent(Form);
        s->SetGroupIndex(1);
    }
    a->UserClick();
    // Both buttons share group 1, so pressing b releases a.
    b->UserClick();
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
}

TEST_F(RendererTest, StringsReportTheirChanges) {
    int changes = 0;
    TStrings strings([&] { ++changes; });
    strings.Add("b");
    strings.Add("a");
    strings.SetString(0, "b");  // unchanged
    EXPECT_EQ(changes, 2);
    // Changes up to EndUpdate are held back and reported as one, so Clear and SetCommaText
    // together take the count from 2 to 3.
    strings.BeginUpdate();
    strings.Clear();
    // The quotes keep the blank inside one item, which gives the two items x and y z.
    strings.SetCommaText("x,\"y z\"");
    strings.EndUpdate();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(strings.Strings(1), "y z");
    // The search ignores case: X finds x.
    EXPECT_EQ(strings.IndexOf("X"), 0);
}

}  // namespace
