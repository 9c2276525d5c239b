// The main window on an offscreen screen through the Qt renderer, after a discovery against
// simulated access points: its picture has the window's size and shows the devices.

#include <QFontDatabase>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "ApSimulator.h"
#include "AppTestSupport.h"
#include "Pictures.h"
#include "QtRenderer.h"
#include "WidgetApplication.h"

using namespace vantrel::test;

namespace {

class ScreenshotTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_FALSE(QFontDatabase::families().isEmpty()) << "offscreen rendering needs a font (fonts-dejavu-core)";
        ASSERT_TRUE(WriteProgramPictures(Dir.Path() + "bmp"));
        Sim = std::make_unique<apsim::Simulator>(apsim::SimulatorOptions{});
        SetQUMPAddress("127.0.0.1:" + std::to_string(Sim->Port()));
        for (int i = 1; i <= 3; ++i) {
            apsim::DeviceSettings d;
            d.Mac = "02000000000" + std::to_string(i);
            d.Ip = "10.0.0." + std::to_string(i);
            d.Name = "AP-" + std::to_string(i);
            d.Model = i == 2 ? "VNX-7450AP" : "VNX-7350AP";
            Sim->AddDevice(d);
        }
        Renderer = std::make_unique<vantrel::qt::TQtRenderer>();
    }

    void TearDown() override {
        DestroyStartupForms();  // while the renderer still shows them
        Renderer.reset();
        AppTest::TearDown();
    }

    std::unique_ptr<apsim::Simulator> Sim;
    std::unique_ptr<vantrel::qt::TQtRenderer> Renderer;
};

TEST_F(ScreenshotTest, TheMainWindowShowsTheDiscoveredDevices) {
    Start();
    Main->Timer1->SetEnabled(false);
    Main->DiscoveryTimeout = 100;
    Main->Show();
    QWidget* window = Renderer->Widget(Main);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    Main->TB_Discover->UserClick();
    ASSERT_EQ(Main->DeviceListView->Items()->Count(), 2);
    QCoreApplication::processEvents();

    const QImage shot = window->grab().toImage();
    shot.save(QString::fromStdString(std::string(VANTREL_SCREENSHOT_DIR) + "/main-window.png"));
    EXPECT_EQ(shot.size(), QSize(920, 526));
    EXPECT_EQ(window->windowTitle(), "Kestrune Skyrail Vantrel");

    // The list: its columns and the two rows, each with the present icon.
    auto* tree = qobject_cast<QTreeWidget*>(Renderer->Widget(Main->DeviceListView));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->headerItem()->text(0), "Exist");
    EXPECT_EQ(tree->headerItem()->text(2), "Mac Address");
    EXPECT_EQ(tree->topLevelItem(0)->text(2), "020000000001");
    EXPECT_EQ(tree->topLevelItem(1)->text(6), "AP-3");
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "");  // the first column shows the icon only
    EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());

    // The tool bar's pictures come from the bmp folder.
    auto* discover = qobject_cast<QToolButton*>(Renderer->Widget(Main->TB_Discover));
    ASSERT_NE(discover, nullptr);
    EXPECT_FALSE(discover->icon().isNull());

    // The picture itself: the first row's icon is green, the log line is drawn, the list differs
    // from an empty one.
    const QRect list = tree->viewport()->geometry().translated(tree->mapTo(window, QPoint(0, 0)));
    const QRect firstRow = tree->visualItemRect(tree->topLevelItem(0)).translated(list.topLeft());
    int green = 0;
    for (int y = firstRow.top(); y <= firstRow.bottom(); ++y) {
        for (int x = firstRow.left(); x < firstRow.left() + 30; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.green() > 120 && c.red() < 100 && c.blue() < 100) ++green;
        }
    }
    EXPECT_GT(green, 20);
    std::set<QRgb> colours;
    for (int y = firstRow.top(); y <= firstRow.bottom(); ++y) {
        for (int x = firstRow.left() + 40; x < list.right(); ++x) colours.insert(shot.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 3u);  // text on the row

    // The log list fills its page without running under the page's edge: its newest line, which
    // the log selects, is in view.
    for (int i = 0; i < 20; ++i) Main->AddActionMessage("line " + std::to_string(i));
    Application->PumpFor(50);
    QCoreApplication::processEvents();
    auto* log = qobject_cast<QListWidget*>(Renderer->Widget(Main->MO_ActionMessage));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->parentWidget()->rect().contains(log->geometry()));
    const QRect newest = log->visualItemRect(log->item(log->count() - 1));
    EXPECT_TRUE(log->viewport()->rect().contains(newest));
}

}  // namespace
