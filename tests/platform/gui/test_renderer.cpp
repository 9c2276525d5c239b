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
        for (const auto& s : Seen) n += s.Component == c && s.Property == p;
        return n;
    }
    struct Change {
        TComponent* Component;
        TProp Property;
        int Index;
    };
    std::vector<Change> Seen;
    std::vector<TComponent*> Gone;
    std::vector<std::pair<TForm*, bool>> Shown;
    std::vector<TForm*> Hidden;
};

class RendererTest : public GuiTest {
protected:
    RendererTest() { SetRenderer(&Rec); }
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
    ScriptedDialogs().QueueModal([](TForm& f) { f.SetModalResult(mrOk); });
    Form->ShowModal();
    ASSERT_EQ(Rec.Shown.size(), 2u);
    EXPECT_FALSE(Rec.Shown[0].second);
    EXPECT_TRUE(Rec.Shown[1].second);
    EXPECT_EQ(Rec.Hidden.size(), 2u);
}

TEST_F(RendererTest, SixHundredControlsRealiseQuickly) {
    const auto start = std::chrono::steady_clock::now();
    auto* form = new TForm(nullptr);
    auto* pages = new TPageControl(form);
    pages->SetParent(form);
    for (int p = 0; p < 12; ++p) {
        auto* sheet = new TTabSheet(form);
        sheet->SetPageControl(pages);
        for (int i = 0; i < 50; ++i) {
            TWinControl* c = i % 2 ? static_cast<TWinControl*>(new TEdit(form)) : new TComboBox(form);
            c->SetParent(sheet);
            c->SetBounds(i, i, 50, 20);
        }
    }
    form->Free();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("600 controls made and freed in %lld ms\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 2000);
}

TEST_F(RendererTest, AlignedControlsShareTheClientArea) {
    Form->SetClientWidth(400);
    Form->SetClientHeight(300);
    auto* tool = Add<TToolBar>();   // top
    auto* status = Add<TStatusBar>();  // bottom
    auto* left = Add<TPanel>();
    left->SetWidth(91);
    left->SetAlign(alLeft);
    auto* client = Add<TListView>();
    client->SetAlign(alClient);
    EXPECT_EQ(tool->BoundsRect(), (TRect{0, 0, 400, 29}));
    EXPECT_EQ(status->BoundsRect(), (TRect{0, 281, 400, 300}));
    EXPECT_EQ(left->BoundsRect(), (TRect{0, 29, 91, 281}));
    EXPECT_EQ(client->BoundsRect(), (TRect{91, 29, 400, 281}));
    Form->SetClientWidth(500);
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
    EXPECT_EQ(b->Left(), 48);
    EXPECT_EQ(b->Height(), 38);
    EXPECT_EQ(tool->ButtonCount(), 3);
}

TEST_F(RendererTest, IndexedListsRefuseIndexesOutsideThem) {
    auto* bar = Add<TStatusBar>();
    bar->Panels()->Add();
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
    list.Pack();
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(RendererTest, ProgressBarStaysWithinItsRange) {
    auto* bar = Add<TProgressBar>();
    bar->SetMax(76);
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
    strings.BeginUpdate();
    strings.Clear();
    strings.SetCommaText("x,\"y z\"");
    strings.EndUpdate();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(strings.Strings(1), "y z");
    EXPECT_EQ(strings.IndexOf("X"), 0);
}

}  // namespace
