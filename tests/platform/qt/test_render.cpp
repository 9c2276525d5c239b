// Forms become windows when first shown, each control a widget at its place, kept in step with
// every change of the control; a sample form with one control of each kind is drawn to a PNG.
#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QWindow>
#include <iostream>
#include <set>
#include <typeinfo>

#include "KsEditConstraintExt.h"
#include "Lists.h"
#include "RendererTest.h"

using vantrel::test::RendererTest;
using vantrel::test::TempDir;

namespace {

// The tests compare three layers: the controls with their properties, the Qt widgets made for
// them, and the pixels of a grabbed window. Controls are put on Form, ShowForm creates the window
// and its widgets, and Settle lets later changes arrive before widgets are read. Some tests go the
// other way, with the window being resized, maximised or closed and the form having to follow. Two
// free functions support them, one measuring how a line edit has scrolled and one making a picture
// with known colours.
class RenderTest : public RendererTest {};

TEST_F(RenderTest, WidgetsAreMadeWhenTheFormIsFirstShownAndFollowItsControls) {
    auto* edit = Add<TEdit>();
    // Before the first showing neither the control nor the form has a widget, and the lookup
    // answers null, so code that runs this early has to expect that.
    EXPECT_EQ(Renderer->Widget(edit), nullptr);
    EXPECT_EQ(Renderer->Widget(Form), nullptr);
    ShowForm();
    ASSERT_NE(WidgetOf<QLineEdit>(edit), nullptr);

    // Put on the shown form later, and freed again.
    auto* panel = Add<TPanel>(nullptr, 8, 50);
    auto* button = Add<TButton>(panel, 4, 4);
    Settle();
    // A QPointer turns null when its object is destroyed, so it can be read after the panel is
    // freed, where a plain pointer would dangle.
    QPointer<QWidget> widget = WidgetOf<QPushButton>(button);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    // The button's widget is a child of the panel's, so its position counts from the panel, and
    // freeing the panel below takes the button's widget with it.
    EXPECT_EQ(widget->parentWidget(), WidgetOf(panel));
    panel->Free();
    Settle();
    EXPECT_TRUE(widget.isNull());

    // Hidden and shown again: the same window.
    QWidget* window = WidgetOf(Form);
    // Hiding keeps the window object, so a pointer taken before is still valid after the next
    // Show.
    Form->Hide();
    EXPECT_FALSE(window->isVisible());
    Form->Show();
    EXPECT_EQ(WidgetOf(Form), window);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(RenderTest, EveryChangeOfAControlReachesItsWidget) {
    auto* label = Add<TLabel>();
    auto* button = Add<TButton>(nullptr, 8, 40);
    auto* bar = Add<TProgressBar>(nullptr, 8, 80);
    auto* status = Add<TStatusBar>();
    status->Panels()->Add()->SetText("Ready");
    ShowForm();
    // A case pairs one change with a test of what the widget shows afterwards; the name goes into
    // the failure message. Both functions look things up when called, not when the table is built.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shown;
    };
    // The cases run in this order on one form and build on each other: the aligned status bar is
    // expected to be 520 wide because the form size case came before it. Some values are converted
    // on the way. The label shows "Name:" without its ampersand, the tooltip is the part of the
    // hint before the bar, and 12 points become 16 pixels at 96 per inch (12 * 96 / 72).
    const std::vector<Case> cases = {
        {"caption", [&] { button->SetCaption("&Apply"); },
         [&] { return WidgetOf<QPushButton>(button)->text() == "&Apply"; }},
        {"label accelerator", [&] { label->SetCaption("&Name:"); },
         [&] { return WidgetOf<QLabel>(label)->text() == "Name:"; }},
        {"bounds", [&] { button->SetBounds(20, 30, 90, 27); },
         [&] { return WidgetOf(button)->geometry() == QRect(20, 30, 90, 27); }},
        {"visible", [&] { button->SetVisible(false); }, [&] { return WidgetOf(button)->isHidden(); }},
        {"enabled", [&] { label->SetEnabled(false); }, [&] { return !WidgetOf(label)->isEnabled(); }},
        {"hint", [&] { button->SetHint("Write|Writes the configuration"); },
         [&] { return WidgetOf(button)->toolTip() == "Write"; }},
        {"colour", [&] { label->SetColor(clYellow); },
         [&] {
             // The palette colour alone would not be painted, since a plain label leaves its
             // background to its parent; the fill flag is needed as well.
             return WidgetOf(label)->autoFillBackground() &&
                    WidgetOf(label)->palette().color(QPalette::Window) == QColor(255, 255, 0);
         }},
        {"font", [&] { label->Font()->SetStyle(fsBold); }, [&] { return WidgetOf(label)->font().bold(); }},
        {"font colour", [&] { label->Font()->SetColor(clRed); },
         [&] { return WidgetOf(label)->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }},
        {"parent font", [&] { Form->Font()->SetSize(12); }, [&] { return WidgetOf(button)->font().pixelSize() == 16; }},
        {"progress",
         [&] {
             // The maximum goes first, so that 150 lies inside the range when the position is set.
             bar->SetMax(200);
             bar->SetPosition(150);
         },
         [&] { return WidgetOf<QProgressBar>(bar)->maximum() == 200 && WidgetOf<QProgressBar>(bar)->value() == 150; }},
        {"form caption", [&] { Form->SetCaption("VNX-7350AP Manager"); },
         [&] { return WidgetOf(Form)->windowTitle() == "VNX-7350AP Manager"; }},
        {"form size", [&] { Form->SetClientWidth(520); }, [&] { return WidgetOf(Form)->width() == 520; }},
        {"aligned child", [&] { Form->SetClientHeight(330); },
         [&] { return WidgetOf(status)->geometry() == QRect(0, 330 - status->Height(), 520, status->Height()); }},
    };
    for (const Case& c : cases) {
        c.change();
        Settle();
        EXPECT_TRUE(c.shown()) << c.what;
    }
}

TEST_F(RenderTest, AChildWithTheDefaultTextColourIsNotDrawnInItsParentsColour) {
    // An address panel hides its caption in white on white; its fields and dots stay readable.
    auto* panel = Add<TPanel>();
    panel->SetColor(clWindow);
    // The font is copied, changed and set as a whole. The later copy for the children starts from
    // the panel's font, which is white by then, so its colour has to be set explicitly.
    TFont white(*panel->Font());
    white.SetColor(clWindow);
    panel->SetFont(white);
    auto* field = Add<TEdit>(panel, 4, 2);
    auto* dot = Add<TLabel>(panel, 30, 2);
    TFont black(*panel->Font());
    black.SetColor(clWindowText);
    field->SetFont(black);
    dot->SetFont(black);
    // This label gets no font of its own and so has to turn white with the panel, the counterpart
    // to the two that must not.
    auto* follower = Add<TLabel>(panel, 40, 2);  // follows the panel's font
    ShowForm();
    const QColor text = QApplication::palette().color(QPalette::Text);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    // Qt passes a parent's palette on to its children, so a child with the default colour needs
    // that colour set on its own widget, or it would turn white with the panel. A line edit draws
    // with the Text role and a label with WindowText, hence two expected colours.
    EXPECT_EQ(WidgetOf(field)->palette().color(QPalette::Text), text);
    EXPECT_EQ(WidgetOf(dot)->palette().color(QPalette::WindowText), windowText);
    EXPECT_EQ(WidgetOf(follower)->palette().color(QPalette::WindowText), QColor(255, 255, 255));
}

TEST_F(RenderTest, AFormInsideAWindowCoversWhatLiesUnderItWithItsFrameAndCaption) {
    // A progress window inside the main window, over its device list.
    auto* under = Add<TPanel>(nullptr, 0, 0);
    // Red marks every pixel that the inner form fails to cover.
    under->SetBounds(0, 0, 400, 300);
    under->SetColor(clRed);
    ShowForm();
    auto* child = new TForm(Form);
    child->SetBorderStyle(bsDialog);
    child->SetCaption("Working");
    child->SetParent(Form);
    // Only the position is given here. The outer size follows from the client size set next, with
    // the frame and the caption added around it.
    child->SetBounds(100, 100, 0, 0);
    child->SetClientWidth(200);
    child->SetClientHeight(60);
    auto* prompt = Add<TLabel>(child, 0, 0);
    prompt->SetCaption("Prompt");
    child->Show();
    Settle();
    QWidget* window = WidgetOf(Form);
    // FrameWidth covers both sides, so one border is half of it. FrameHeight covers the caption
    // and both borders, so taking off the bottom border leaves the offset of the content. With a
    // FrameWidth of 6 and a FrameHeight of 26 the label would lie at (103, 123).
    EXPECT_EQ(WidgetOf(prompt)->mapTo(window, QPoint(0, 0)),
              QPoint(100 + child->FrameWidth() / 2, 100 + child->FrameHeight() - child->FrameWidth() / 2));
    const QImage shot = window->grab().toImage();
    // Three probes: (50, 50) lies outside the inner form and stays red, (250, 140) lies in its
    // client area, and (250, 105) lies in the caption bar, which is filled with the active
    // highlight colour.
    EXPECT_EQ(shot.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(250, 140), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(250, 105), QApplication::palette().color(QPalette::Active, QPalette::Highlight));
}

// Where the line edit draws its cursor at the given position, as it scrolled its text last time it
// was drawn with the cursor at scrolledTo.
int CursorX(QLineEdit* edit, int scrolledTo, int position) {
    edit->setCursorPosition(scrolledTo);
    // A line edit works out its scroll position when it paints, so the grab forces a paint at the
    // first cursor position. Moving the cursor afterwards without painting leaves that scroll in
    // place, and the rectangle is then measured against it.
    edit->grab();
    edit->setCursorPosition(position);
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

TEST_F(RenderTest, ABorderlessEditShowsItsWholeTextThoughItIsNarrowForTheFont) {
    // Address panels' octet fields made narrower than three digits need in this font.
    KsEditConstraintExt constraints(Form, false);
    // Both panels add their fields to this one list, four each, which is why eight are expected: 0
    // to 3 for the address and 4 to 7 for the mask.
    TList octets;
    auto* address = Add<TPanel>();
    constraints.MakeIPPanel(address, &octets, true);
    auto* mask = Add<TPanel>(nullptr, 8, 40);
    constraints.MakeMaskPanel(mask, &octets);
    KsEditConstraintExt::SetPanelText(address, "192.168.100.254");
    KsEditConstraintExt::SetPanelText(mask, "255.255.255.0");
    auto* framed = Add<TEdit>(nullptr, 8, 80);  // an edit with a border keeps its look
    framed->SetText("10.0.0.1");
    ASSERT_EQ(octets.Count(), 8);
    // Narrowed before the form is shown, so that the widgets are already too small for three
    // digits when they are made.
    for (int i = 0; i < octets.Count(); ++i) static_cast<TEdit*>(octets.Items(i))->SetWidth(21);
    std::vector<TFont> modelFonts;
    // Copies, not pointers: comparing a font with itself later would hide a change made to the
    // control's own font.
    for (int i = 0; i < octets.Count(); ++i) modelFonts.push_back(*static_cast<TEdit*>(octets.Items(i))->Font());
    ShowForm();
    Settle();

    // The bordered edit is never fitted, so its widget's font serves as the full-size reference
    // for the others.
    const QFont framedFont = WidgetOf(framed)->font();
    for (int i = 0; i < octets.Count(); ++i) {
        auto* octet = static_cast<TEdit*>(octets.Items(i));
        auto* q = WidgetOf<QLineEdit>(octet);
        ASSERT_NE(q, nullptr);
        const std::string text = octet->Text();
        SCOPED_TRACE(text);
        EXPECT_EQ(q->text().toStdString(), text);
        // The control keeps its design: its place, size and font.
        EXPECT_EQ(q->geometry(), QRect(octet->Left(), 0, octet->Width(), 18));
        EXPECT_TRUE(*octet->Font() == modelFonts[static_cast<size_t>(i)]);
        // The text is not scrolled to show its end: its start stays where it is with the cursor at
        // the start, and the end lies inside the field.
        const int length = static_cast<int>(q->text().size());
        const int start = CursorX(q, 0, 0);
        EXPECT_GE(start, 0);
        // If showing the end had scrolled the text, its start would lie further left when measured
        // after a paint at the end. Equal positions mean the whole text stays in view.
        EXPECT_EQ(CursorX(q, length, 0), start);
        EXPECT_LT(CursorX(q, length, length), q->width());
        // Drawn no smaller than readable, and in the control's font where that fits.
        EXPECT_GE(q->font().pixelSize(), 8);
        // Of the eight texts only the mask's "0" is this short, and it has to keep the full font
        // although its neighbours may shrink.
        if (text.size() < 3) {
            EXPECT_EQ(q->font().toString(), framedFont.toString());
        }
    }
    // Typed into: a short number goes back to the full font, a long one fits again.
    auto* first = static_cast<TEdit*>(octets.Items(0));
    // The fit is worked out anew for each text, in both directions: "1" brings the full font back
    // and "223" has to fit again. The checks follow without Settle, so the font must change
    // together with the text.
    first->SetText("1");
    EXPECT_EQ(WidgetOf(first)->font().toString(), framedFont.toString());
    first->SetText("223");
    auto* q = WidgetOf<QLineEdit>(first);
    EXPECT_EQ(CursorX(q, 3, 0), CursorX(q, 0, 0));
    EXPECT_EQ(WidgetOf(framed)->font().toString(), framedFont.toString());
}

TEST_F(RenderTest, APersonResizingTheWindowResizesTheFormAndItsAlignedControls) {
    auto* list = Add<TListView>();
    list->SetAlign(alClient);
    QWidget* window = ShowForm();
    // Resizing the native window rather than the form makes the change come in from outside; the
    // form learns of it through events, which is why Settle follows.
    window->windowHandle()->resize(500, 360);  // as the window manager does
    Settle();
    EXPECT_EQ(Form->ClientWidth(), 500);
    EXPECT_EQ(Form->ClientHeight(), 360);
    EXPECT_EQ(WidgetOf(list)->geometry(), QRect(0, 0, 500, 360));
}

// A window of a single border with a maximise box can be maximised: the form and its aligned
// controls then fill the screen; it is never smaller than it was made.
TEST_F(RenderTest, ASingleBorderedWindowWithAMaximiseBoxCanBeMaximised) {
    auto* list = Add<TListView>();
    list->SetAlign(alClient);
    Form->SetBorderStyle(bsSingle);
    // The maximise icon is what earns a single-bordered window its maximise button; the window
    // flag checked below has to reflect it.
    Form->SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
    QWidget* window = ShowForm();
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    window->showMaximized();
    // The window system may answer showMaximized later, so the test waits up to five seconds for
    // the form to become wider than its original 400.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->ClientWidth() > 400; }, 5000));
    EXPECT_EQ(QSize(Form->ClientWidth(), Form->ClientHeight()), window->size());
    EXPECT_EQ(WidgetOf(list)->size(), window->size());
    EXPECT_EQ(window->minimumSize(), QSize(400, 300));  // it grows no smaller than it was made
}

TEST_F(RenderTest, ClosingTheWindowAsksTheForm) {
    TCloseAction action = caNone;
    // The handler reads action through a reference, so assigning the variable later changes the
    // answer to the second close.
    Form->OnClose = [&](TObject*, TCloseAction& a) { a = action; };
    QWidget* window = ShowForm();
    // With caNone the close is refused, and form and window both stay visible. With caHide both
    // go, so neither side may hide without the other.
    window->close();
    EXPECT_TRUE(Form->Visible());
    EXPECT_TRUE(window->isVisible());
    action = caHide;
    window->close();
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(window->isVisible());
}

// A picture to show: a diagonal gradient.
TBitmap* Gradient(TBitmap* bitmap, int size) {
    TPixels pixels;
    pixels.Width = size;
    pixels.Height = size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixels are added row by row as opaque ARGB, red growing with x, green with y, and
            // blue fixed at 0x40. At size 16 the pixel (15, 8) gets 15 * 255 / 16 = 239 and 8 *
            // 255 / 16 = 127, which is 0xFFEF7F40. Dividing by size keeps each value below 255.
            pixels.Argb.push_back(0xFF000000u | static_cast<uint32_t>(x * 255 / size) << 16 |
                                  static_cast<uint32_t>(y * 255 / size) << 8 | 0x40u);
        }
    }
    bitmap->SetPixels(pixels);
    return bitmap;
}

TEST_F(RenderTest, SampleFormWithEveryKindOfControlDrawsToAPng) {
    Form->SetCaption("Sample");
    Form->SetClientWidth(640);
    Form->SetClientHeight(480);
    auto* images = new TImageList(Form);
    TBitmap icon;
    images->Add(Gradient(&icon, 16));

    auto* tools = Add<TToolBar>();
    tools->SetImages(images);
    for (int i = 0; i < 3; ++i) {
        auto* b = new TToolButton(Form);
        b->SetParent(tools);
        // The middle button becomes a separator and gets no image; its neighbours share image 0,
        // the only one in the list.
        b->SetImageIndex(i == 1 ? -1 : 0);
        if (i == 1) b->SetStyle(tbsSeparator);
    }
    std::vector<TControl*> controls;
    // Places a control and records it for the geometry and content checks at the end. A control
    // added without this call is left out of them, as the tool bar and the status bar are, which
    // take their place by alignment. Coordinates count from the control's parent.
    const auto put = [&](TControl* c, int left, int top, int width, int height) {
        c->SetBounds(left, top, width, height);
        controls.push_back(c);
        return c;
    };
    auto* label = Add<TLabel>();
    label->SetCaption("Label");
    put(label, 8, 40, 60, 16);
    auto* text = Add<TStaticText>();
    text->SetCaption("Static");
    text->SetBorderStyle(bsSingle);
    put(text, 80, 40, 70, 18);
    auto* button = Add<TButton>();
    button->SetCaption("Button");
    put(button, 160, 36, 75, 25);
    auto* speed = Add<TSpeedButton>();
    speed->SetCaption("Go");
    put(speed, 240, 36, 40, 25);
    auto* panel = Add<TPanel>();
    panel->SetCaption("Panel");
    put(panel, 290, 36, 110, 40);
    auto* group = Add<TGroupBox>();
    group->SetCaption("Group");
    put(group, 8, 80, 140, 70);
    auto* inGroup = Add<TCheckBox>(group);
    inGroup->SetCaption("Check");
    inGroup->SetChecked(true);
    put(inGroup, 10, 20, 110, 17);
    auto* radios = Add<TRadioGroup>();
    radios->SetCaption("Radio group");
    radios->Items()->Add("First");
    radios->Items()->Add("Second");
    radios->SetItemIndex(1);
    put(radios, 156, 80, 130, 70);
    auto* radio = Add<TRadioButton>();
    radio->SetCaption("Radio");
    radio->SetChecked(true);
    put(radio, 294, 84, 100, 17);
    auto* edit = Add<TEdit>();
    edit->SetText("Edit");
    put(edit, 410, 40, 110, 21);
    auto* mask = Add<TMaskEdit>();
    mask->SetEditMask(">aaa-aaa;1;_");
    mask->SetText("AB1");
    put(mask, 410, 66, 110, 21);
    auto* memo = Add<TMemo>();
    memo->Lines()->Add("Memo line one");
    memo->Lines()->Add("line two");
    put(memo, 530, 40, 100, 60);
    auto* combo = Add<TComboBox>();
    combo->Items()->Add("Combo");
    combo->SetItemIndex(0);
    put(combo, 410, 92, 110, 21);
    auto* listBox = Add<TListBox>();
    for (const char* s : {"List", "box"}) listBox->Items()->Add(s);
    listBox->SetItemIndex(0);
    put(listBox, 8, 160, 90, 60);
    auto* checkList = Add<TCheckListBox>();
    for (const char* s : {"Checked", "list"}) checkList->Items()->Add(s);
    checkList->SetChecked(0, true);
    put(checkList, 104, 160, 90, 60);
    auto* view = Add<TListView>();
    view->SetViewStyle(vsReport);
    view->SetSmallImages(images);
    for (const char* caption : {"Name", "Address"}) view->Columns()->Add()->SetCaption(caption);
    TListItem* row = view->Items()->Add();
    row->SetCaption("AP1");
    row->SubItems()->Add("10.0.0.1");
    row->SetImageIndex(0);
    row->SetSelected(true);
    put(view, 200, 160, 200, 90);
    auto* pages = Add<TPageControl>();
    put(pages, 410, 120, 220, 130);
    for (const char* caption : {"Page one", "Page two"}) {
        auto* sheet = new TTabSheet(Form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
    }
    // Placed on the first page, so the edit's widget lies two levels below the form, inside the
    // page control and its sheet.
    auto* onPage = Add<TEdit>(pages->Pages(0));
    onPage->SetText("On a page");
    put(onPage, 8, 8, 120, 21);
    auto* progress = Add<TProgressBar>();
    progress->SetPosition(60);
    put(progress, 8, 260, 180, 16);
    auto* image = Add<TImage>();
    TBitmap picture;
    // The picture takes its content by Assign from a local bitmap. A size of 48 gives the many
    // different colours that the check on the whole picture profits from.
    image->Picture()->Bitmap()->Assign(*Gradient(&picture, 48));
    put(image, 200, 260, 48, 48);
    auto* bevel = Add<TBevel>();
    put(bevel, 260, 260, 60, 40);
    auto* scroll = Add<TScrollBox>();
    put(scroll, 330, 260, 120, 80);
    auto* inScroll = Add<TButton>(scroll);
    inScroll->SetCaption("Scrolled");
    put(inScroll, 10, 10, 80, 25);
    auto* rich = Add<TRichEdit>();
    rich->Lines()->Add("Rich edit");
    put(rich, 460, 260, 170, 50);
    auto* picker = Add<TDateTimePicker>();
    picker->SetDateTime(45000.5);
    put(picker, 8, 290, 180, 21);
    auto* tree = Add<TTreeView>();
    put(tree, 460, 320, 80, 60);
    auto* grid = Add<TDrawGrid>();
    put(grid, 8, 320, 180, 80);
    auto* cool = Add<TCoolBar>();
    put(cool, 200, 350, 120, 30);
    auto* inCool = Add<TSpeedButton>(cool);
    inCool->SetCaption("Cool");
    put(inCool, 4, 3, 60, 24);
    auto* scroller = Add<TPageScroller>();
    put(scroller, 550, 320, 80, 60);
    auto* inScroller = Add<TLabel>(scroller);
    inScroller->SetCaption("Scroller");
    put(inScroller, 4, 4, 60, 16);
    auto* status = Add<TStatusBar>();
    status->Panels()->Add()->SetText("Status");
    status->Panels()->Add()->SetText("Panel two");

    QWidget* window = ShowForm();
    Settle();

    // Structure: every control has its widget at its place.
    for (TControl* c : controls) {
        QWidget* w = WidgetOf(c);
        ASSERT_NE(w, nullptr) << typeid(*c).name();
        // Widget geometry counts from the parent widget just as Left and Top count from the parent
        // control, so nested controls compare directly. The type name in the message tells which
        // of them failed.
        EXPECT_EQ(w->geometry(), QRect(c->Left(), c->Top(), c->Width(), c->Height())) << typeid(*c).name();
    }
    // QRect::bottom() is the last row inside, so a bar at the foot of 480 pixels ends at 479.
    EXPECT_EQ(WidgetOf(status)->geometry().bottom(), 479);
    EXPECT_EQ(WidgetOf(tools)->geometry().top(), 0);
    EXPECT_NE(qobject_cast<QDateTimeEdit*>(WidgetOf(picker)), nullptr);

    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(640, 480));
    TempDir dir;
    ASSERT_TRUE(shot.save(QString::fromStdString(dir.File("sample-form.png"))));
    // Reading the file back shows that a usable PNG was written, beyond save reporting success.
    const QImage reloaded(QString::fromStdString(dir.File("sample-form.png")));
    EXPECT_EQ(reloaded.size(), QSize(640, 480));
    const QString copy = QDir::current().absoluteFilePath("sample-form.png");
    // The copy in the working directory is there to be looked at. Failing to write it, in a
    // read-only directory for example, does not fail the test.
    if (shot.save(copy)) std::cout << "Sample form drawn to " << copy.toStdString() << std::endl;

    // Content: the picture is no blank page, and every control's own area shows something.
    std::set<QRgb> colours;
    // Every second pixel in both directions is enough for a count over the whole picture: 320 *
    // 240 samples in place of 640 * 480.
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 32u);
    for (TControl* c : controls) {
        QWidget* w = WidgetOf(c);
        // A control that is not visible leaves no pixels in the picture, so only its geometry is
        // checked.
        if (!w->isVisible()) continue;
        // Mapped to the window, since the geometry of a nested control counts from its parent and
        // would point at the wrong pixels. The area is not clipped, so a control added to the
        // sample has to lie within 640 by 480.
        const QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
        std::set<QRgb> inside;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) inside.insert(shot.pixel(x, y));
        }
        // A single colour across the whole area means that nothing was drawn there; a second one,
        // from a border or a text, is enough to pass.
        EXPECT_GE(inside.size(), 2u) << typeid(*c).name() << " shows nothing";
    }
}

}  // namespace
