// A form whose texts, positions and picture come from system.ini, shown by the Qt renderer.
#include <QLabel>
#include <QPushButton>

#include "KsInterfaceText.h"
#include "PictureFiles.h"
#include "RendererTest.h"

using vantrel::test::RendererTest;

namespace {

class InterfaceTextScreenTest : public RendererTest {};

// The share of the pixels of rect (in image coordinates) that satisfy test.
template <class F>
double Share(const QImage& image, const QRect& rect, F test) {
    const QRect r = rect.intersected(image.rect());
    if (r.isEmpty()) return 0;
    int count = 0;
    // The bottom and right of a QRect are its last row and column, not one past them, hence <=.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return static_cast<double>(count) / (r.width() * r.height());
}

// The limits are loose because JPEG shifts the colours a little and smoothed text is seldom pure
// black.
bool IsRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool IsDark(const QColor& c) { return c.lightness() < 100; }

// Follows the same values through three stages: the loaded model, the Qt widgets made from it and
// the pixels on the screen. The controls start at other places than the section gives, so a
// position that was not applied shows.
TEST_F(InterfaceTextScreenTest, ShowsTheFormAsTheSectionDescribesIt) {
    vantrel::test::TempDir dir;
    dir.Write("bmp/banner.jpg", vantrel::test::JpegFile(40, 20, 0xFF0000));
    dir.Write("system.ini",
              "[About Form]\n"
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
    auto* title = Add<TLabel>(nullptr, 200, 200);
    // The names have to be set before the load, as the section's keys refer to them.
    title->SetName("TitleLabel");
    auto* ok = Add<TButton>(nullptr, 200, 250);
    ok->SetName("OkButton");
    auto* banner = Add<TImage>(nullptr, 300, 200);
    banner->SetName("Banner");
    banner->SetAutoSize(true);
    LoadComponentProperties(Form, dir.File("system.ini"), "About Form", dir.Path() + "bmp");

    // the model
    EXPECT_EQ(Form->Caption(), "About the fleet");
    EXPECT_EQ(title->Caption(), "Access points");
    EXPECT_EQ(title->BoundsRect().Left, 60);
    EXPECT_EQ(title->BoundsRect().Top, 12);
    EXPECT_EQ(ok->Caption(), "Close");
    EXPECT_EQ(banner->BoundsRect(), (TRect{8, 8, 48, 28}));

    // the window
    QWidget* window = ShowForm();
    ASSERT_NE(window, nullptr);
    Settle();
    EXPECT_EQ(window->windowTitle(), "About the fleet");
    auto* label = WidgetOf<QLabel>(title);
    auto* button = WidgetOf<QPushButton>(ok);
    QWidget* picture = WidgetOf(banner);
    // Stops the test here if a widget is missing, since the lines below use all three pointers.
    ASSERT_TRUE(label && button && picture);
    EXPECT_EQ(label->text(), "Access points");
    EXPECT_EQ(button->text(), "Close");
    EXPECT_EQ(label->pos(), QPoint(60, 12));
    EXPECT_EQ(button->pos(), QPoint(120, 140));
    EXPECT_EQ(picture->geometry(), QRect(8, 8, 40, 20));

    // the screenshot: the picture where the section put it, the caption drawn in the label, and
    // neither where the controls were designed
    const QImage shot = window->grab().toImage();
    // The position of a widget is relative to its parent, but the screenshot starts at the
    // window's corner, so the rectangle is mapped first.
    const auto inWindow = [&](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    // Two pixels are left off at each side to keep the borders out: 36 by 16 of the 40 by 20
    // remain.
    EXPECT_GT(Share(shot, inWindow(picture).adjusted(2, 2, -2, -2), IsRed), 0.95);
    // Letters cover little of a label, so a small share of dark pixels is enough to show that the
    // caption was drawn.
    EXPECT_GT(Share(shot, inWindow(label), IsDark), 0.02);
    // The banner sits at (8, 8) in the form, so taking that off its place in the window gives the
    // form's own origin there.
    const QPoint origin = picture->mapTo(window, QPoint(0, 0)) - QPoint(8, 8);  // the client area
    EXPECT_EQ(Share(shot, QRect(origin + QPoint(300, 200), QSize(40, 20)), IsRed), 0);
    EXPECT_EQ(Share(shot, QRect(origin + QPoint(200, 200), QSize(60, 13)), IsDark), 0);
}

}  // namespace
