// The main window and the editors' progress windows in their real windows (the Qt renderer,
// offscreen, keys sent to the focused widget, simulated devices on loopback): Escape on a progress
// window, the window maximised and restored, where the focus is at start and after a discovery,
// the lists' selection and focus marks, and the Action texts whole in their column. Pictures of
// what a person looks at go to <build>/layout/ beside the layout test's.

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <cstdlib>

#include "MonitorSupport.h"
#include "QtRenderer.h"
#include "WidgetApplication.h"

using namespace vantrel::test;

namespace {

const std::string PictureFolder = VANTREL_LAYOUT_DIR;

// The program's windows shown through the renderer; message boxes and modal forms go through the
// scripted service unless a test asks for the real one.
template <class Base>
class InTheWindow : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        ASSERT_FALSE(QFontDatabase::families().isEmpty()) << "offscreen rendering needs a font (fonts-dejavu-core)";
        QDir().mkpath(QString::fromStdString(PictureFolder));
        Renderer = std::make_unique<vantrel::qt::TQtRenderer>();
        SetDialogService(nullptr);  // the scripted one
        this->Main->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
    }
    void TearDown() override {
        DestroyStartupForms();  // while the renderer still shows them
        Renderer.reset();
        Base::TearDown();
    }

    QWidget* Window() const { return Renderer->Widget(this->Main); }
    QWidget* WidgetOf(const TControl* c) const { return Renderer->Widget(c); }
    // The widget the keys of the form go to: its focused control's.
    QWidget* KeysOf(TForm* form) const {
        TWinControl* c = form->ActiveControl();
        QWidget* w = c ? Renderer->Widget(c) : nullptr;
        return w ? w : Renderer->Widget(form);
    }
    void Key(TForm* form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(KeysOf(form), key, modifiers);
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }
    void Save(QWidget* window, const std::string& name) const {
        Settle();
        EXPECT_TRUE(window->grab().save(QString::fromStdString(PictureFolder + "/" + name + ".png"))) << name;
    }
    // Whether two colours are the same but for a shade a style's shading gives.
    static bool Alike(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    }
    // The colour in the middle of a row of a list, right of its text (the cell's right end).
    static QColor RowColour(QAbstractItemView* list, const QModelIndex& index) {
        Settle();
        const QImage image = list->viewport()->grab().toImage();
        const QRect cell = list->visualRect(index);
        return image.pixelColor(std::min(image.width(), cell.right()) - 4, cell.center().y());
    }

    std::unique_ptr<vantrel::qt::TQtRenderer> Renderer;
};

using MainWindowTest = InTheWindow<WorkflowTest>;

// Every Action text the engine writes into a row.
const std::vector<std::string> ActionTexts = {
    "Set IP",         "Write Config:1", "Update F/W:1", "Read Config",  "Put SitSurvey",        "Put Client Info",
    "Write Config:2", "Update F/W:2",   "Save Config",  "Reset",        "Factory Reset",        "Get ChannelList",
    "Config",         "Update F/W",     "Detect",       "Add Rogue AP", "Delect form Rogue AP", "Delect form AP List",
    "Put System Log", "Delect syslog"};

// The main window at its normal size shows every Action text whole in its column.
TEST_F(MainWindowTest, EveryActionTextShowsWholeAtTheNormalSize) {
    for (size_t i = 0; i < ActionTexts.size(); ++i) {
        TListItem* row = AddRow("VNX-7350AP", MacOf(static_cast<int>(i) + 20), "192.168.100." + std::to_string(200 + i),
                                "Device " + std::to_string(i));
        SetDeviceField(row, "Netmask", "255.255.255.0");
        SetDeviceField(row, "F/W Version", "V2.50us");
        SetDeviceAction(row, ActionTexts[i]);
        SetDeviceStatus(row, i % 2 ? "OK" : "Password Error!");
    }
    auto* list = qobject_cast<QTreeWidget*>(WidgetOf(Main->DeviceListView));
    ASSERT_NE(list, nullptr);
    Settle();
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(ActionTexts.size()));
    const int action = 7;
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // The text and a cell's margins on either side.
        const QString text = list->topLevelItem(i)->text(action);
        EXPECT_LE(metrics.horizontalAdvance(text) + 12, list->columnWidth(action)) << text.toStdString();
    }
    // Every column, Status last among the shown ones, lies within the list without scrolling.
    int columns = 0;
    for (int c = 0; c < list->columnCount(); ++c) columns += list->columnWidth(c);
    EXPECT_LE(columns, list->viewport()->width());
    Save(Window(), "MainForm-EveryAction");
}

// Maximised, the list, the log and the side picture take the room; restored, or made larger by a
// person and then smaller again, the window has its normal size again: it may always be made as
// small as it was made, never smaller.
TEST_F(MainWindowTest, RestoreGivesBackTheNormalSize) {
    QWidget* window = Window();
    const QSize normal = window->size();
    ASSERT_EQ(normal, QSize(920, 526));
    const auto atNormalSize = [&] {
        return PumpUntil([&] { return !window->isMaximized() && window->size() == normal; }, 10000);
    };
    const auto right = [window](QWidget* w) { return w->mapTo(window, QPoint(w->width(), 0)).x(); };
    const auto bottom = [window](QWidget* w) { return w->mapTo(window, QPoint(0, w->height())).y(); };

    window->showMaximized();
    ASSERT_TRUE(PumpUntil([&] { return window->isMaximized() && Main->ClientWidth() == window->width(); }, 10000));
    Settle();
    const QSize big = window->size();
    ASSERT_GT(big.width() * big.height(), normal.width() * normal.height());
    EXPECT_LE(window->minimumSize().width(), normal.width());
    EXPECT_LE(window->minimumSize().height(), normal.height());
    EXPECT_EQ(right(WidgetOf(Main->DeviceListView)), big.width());
    EXPECT_EQ(right(WidgetOf(Main->MessagePageControl)), big.width());
    EXPECT_EQ(bottom(WidgetOf(Main->LeftPanel)), WidgetOf(Main->MessagePageControl)->mapTo(window, QPoint(0, 0)).y());
    EXPECT_EQ(WidgetOf(Main->LeftImage)->height(), WidgetOf(Main->LeftPanel)->height());
    Save(window, "MainForm-Maximised");
    window->showNormal();
    ASSERT_TRUE(atNormalSize()) << window->width() << "x" << window->height();
    EXPECT_EQ(Main->ClientWidth(), normal.width());
    EXPECT_EQ(Main->ClientHeight(), normal.height());

    // A person makes the window larger, then small again.
    window->windowHandle()->resize(normal + QSize(120, 60));
    ASSERT_TRUE(PumpUntil([&] { return Main->ClientWidth() == normal.width() + 120; }, 10000));
    EXPECT_EQ(window->minimumSize(), normal);
    window->windowHandle()->resize(normal);
    ASSERT_TRUE(atNormalSize()) << window->width() << "x" << window->height();
}

// The device list is the first of the window's Tab order: it holds the focus at start, and a
// discovery started by its key leaves the focus there wherever it was, so the arrows select at once.
TEST_F(MainWindowTest, TheDeviceListHoldsTheFocusAtStartAndAfterADiscovery) {
    EXPECT_EQ(Main->FindNextControl(nullptr, true, true), Main->DeviceListView);
    EXPECT_EQ(Main->ActiveControl(), Main->DeviceListView);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(Main->DeviceListView));

    Main->DiscoveryTimeout = 100;
    Device(MacOf(31), "127.0.0.31");
    Device(MacOf(32), "127.0.0.32");
    for (TWinControl* from :
         {static_cast<TWinControl*>(Main->DeviceListView), static_cast<TWinControl*>(Main->MO_ActionMessage),
          static_cast<TWinControl*>(Main->MessagePageControl)}) {
        SCOPED_TRACE(from->Name());
        for (int i = 0; i < 10 && Main->ActiveControl() != from; ++i) Key(Main, Qt::Key_Tab);
        ASSERT_EQ(Main->ActiveControl(), from);
        Key(Main, Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(ProgressForm, nullptr);
        ASSERT_EQ(Main->DeviceListView->Items()->Count(), 2);
        Settle();
        EXPECT_EQ(Main->ActiveControl(), Main->DeviceListView);
        EXPECT_EQ(QApplication::focusWidget(), WidgetOf(Main->DeviceListView));
        Key(Main, Qt::Key_Down);
        EXPECT_NE(Main->DeviceListView->Selected(), nullptr) << "the arrow keys reach the list";
    }
}

// A list shows its selection in the strong colour only while it has the focus; without it, in the
// inactive colour. A list that has the focus marks it also when it is empty.
TEST_F(MainWindowTest, OnlyTheListWithTheFocusShowsItsSelectionStrongAndAnEmptyListMarksTheFocus) {
    TListView* devices = Main->DeviceListView;
    TListBox* log = Main->MO_ActionMessage;
    auto* deviceWidget = qobject_cast<QTreeWidget*>(WidgetOf(devices));
    auto* logWidget = qobject_cast<QAbstractItemView*>(WidgetOf(log));
    ASSERT_NE(deviceWidget, nullptr);
    ASSERT_NE(logWidget, nullptr);

    // Empty lists: each looks otherwise with the focus than without.
    for (TWinControl* empty : {static_cast<TWinControl*>(devices), static_cast<TWinControl*>(log)}) {
        SCOPED_TRACE(empty->Name());
        auto* w = qobject_cast<QAbstractItemView*>(WidgetOf(empty));
        (empty == devices ? static_cast<TWinControl*>(log) : devices)->SetFocus();
        Settle();
        const QImage without = w->viewport()->grab().toImage();
        empty->SetFocus();
        Settle();
        EXPECT_NE(w->viewport()->grab().toImage(), without) << "no focus mark";
    }
    Save(Window(), "MainForm-EmptyLogFocused");

    for (int i = 0; i < 3; ++i) ListRow(MacOf(41 + i), "127.0.0." + std::to_string(41 + i), i == 1);
    for (int i = 0; i < 3; ++i) log->Items()->Add("Line " + std::to_string(i));
    log->SetItemIndex(1);
    const QColor strong = deviceWidget->palette().color(QPalette::Active, QPalette::Highlight);

    devices->SetFocus();
    const QColor deviceWithFocus = RowColour(deviceWidget, deviceWidget->model()->index(1, 1));
    const QColor logWithout = RowColour(logWidget, logWidget->model()->index(1, 0));
    EXPECT_FALSE(Alike(logWithout, strong));
    Save(Window(), "MainForm-DeviceListFocused");

    log->SetFocus();
    EXPECT_FALSE(Alike(RowColour(deviceWidget, deviceWidget->model()->index(1, 1)), deviceWithFocus));
    EXPECT_TRUE(Alike(RowColour(logWidget, logWidget->model()->index(1, 0)), strong));
    Save(Window(), "MainForm-LogFocused");
}

// A message box in its real window: as wide as its title needs, with a close button only.
TEST_F(MainWindowTest, AMessageBoxShowsItsWholeTitleAndOnlyACloseButton) {
    SetDialogService(Renderer->Dialogs());
    Qt::WindowFlags flags;
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, qApp, [&] {
        for (int i = 0; i < 200 && !QApplication::activeModalWidget(); ++i) QTest::qWait(20);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        flags = box->windowFlags();
        width = box->width();
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        // The title, the window's icon and its close button.
        needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) +
                 3 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
        Save(box, "MessageBox");
        box->accept();
    });
    ShowMessage("Done.");
    EXPECT_GE(width, needed);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

using EditorProgressTest = InTheWindow<MonitorWorkflowTest<NewerMonitor>>;

// Escape while an editor's progress window shows asks, as its close button does, whether to
// abandon the remaining steps; a list that did not arrive is told with the row's outcome as the
// reason, never its working status.
TEST_F(EditorProgressTest, EscapeOnTheProgressWindowAsksAndTheMessageNamesNoWorkingStatus) {
    const struct {
        const char* How;
        int Reply;  // to the question; 0: the editor's Exit pressed instead
        const char* Message;
    } cases[] = {
        {"Escape, then No", IDNO, "The site survey did not arrive from the device (No Response!); the list is empty."},
        {"Escape, then Yes", IDYES, "The site survey did not arrive from the device (Aborted!); the list is empty."},
        {"Exit", 0, "The site survey did not arrive from the device; the list is empty."},
    };
    std::vector<std::string> asked;
    std::vector<std::string> told;
    WhileOpen([&](TConfig_VNX_7350& e) {
        Ap().Settings().Mode = apsim::Behaviour::Silent;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.How);
            const size_t before = ScriptedDialogs().Messages().size();
            if (c.Reply) ScriptedDialogs().QueueReply(c.Reply);
            AtRun = [&, c] {
                QTimer::singleShot(300, qApp, [&, c] {
                    if (!ProgressForm || !ProgressForm->Visible()) return ADD_FAILURE() << "no progress window";
                    if (c.Reply)
                        Key(&e, Qt::Key_Escape);
                    else
                        e.BtnExit->UserClick();
                });
            };
            Press(e.BT_SitSurvey);
            AtRun = nullptr;
            const auto& messages = ScriptedDialogs().Messages();
            for (size_t i = before; i < messages.size(); ++i) {
                if (messages[i].Text.find("abort") != std::string::npos)
                    asked.push_back(messages[i].Text);
                else
                    told.push_back(messages[i].Text);
            }
        }
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure to abort the operations?",
                                               "Are you sure to abort the operations?"}));
    std::vector<std::string> expected;
    for (const auto& c : cases) expected.push_back(c.Message);
    EXPECT_EQ(told, expected);
    EXPECT_EQ(ProgressForm, nullptr);
}

}  // namespace
