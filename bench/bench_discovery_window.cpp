// Discovery at fleet size with the main window on screen: 100 to 65,536 simulated devices
// (apsim in another process, all answering at once) found by one discovery pass of 3 seconds,
// once with the main window realised offscreen by the Qt renderer and once headless. Reported:
// the rows listed when the pass ends, the rows the window shows, the time from the first reply
// (the first row in the list) to the last row (on screen with the renderer), and the longest
// time the GUI thread kept a 5 ms timer waiting while the rows arrived (how long the program
// does not answer a person at worst), as time passed and as the thread's processor time, and
// the thread's processor time from the first row to the last, in all and per row listed (a
// figure that a busy machine changes less than the pauses).
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ApProcess.h"
#include "Application.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "KsQUMPClient.h"
#include "KsTFTPServer.h"
#include "Main.h"
#include "ORDEL.h"
#include "QtApplication.h"
#include "QtRenderer.h"
#include "Startup.h"
#include "SysUtils.h"
#include "UdpSocket.h"

namespace {

using Clock = std::chrono::steady_clock;

uint16_t FreeUdpPort() {
    TUdpSocket socket;
    socket.Open(0x7F000001, 0);
    return socket.LocalPort();
}

// A program folder of its own (also the current folder) for the time of a benchmark.
class ProgramFolder {
public:
    ProgramFolder() {
        std::string pattern = "/tmp/vantrel-bench-XXXXXX";
        FPath = std::string(::mkdtemp(pattern.data())) + "/";
        FOldDir = GetCurrentDir();
        SetCurrentDir(FPath);
        Application->SetExeName(FPath + "vantrelx");
        SetTFTPPortOverride(FreeUdpPort());
        ScriptedDialogs().Reset();
    }
    ~ProgramFolder() {
        SetCurrentDir(FOldDir);
        Application->SetExeName("");
        SetTFTPPortOverride(0);
        SetQUMPAddress("");
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

private:
    std::string FPath;
    std::string FOldDir;
};

// Notes when the device list gains its first and its last row, passing every notification on
// to the renderer that was installed before it (none when headless).
class RowClock final : public IRenderer {
public:
    RowClock() : FInner(Renderer()) { SetRenderer(this); }
    ~RowClock() override { SetRenderer(FInner); }
    RowClock(const RowClock&) = delete;
    RowClock& operator=(const RowClock&) = delete;

    void Watch(const TListView* list) {
        FList = list;
        First = Last = Clock::time_point{};
    }
    Clock::time_point First;
    Clock::time_point Last;

    void Changed(TComponent* component, TProp property, int index) override {
        if (component == FList && property == TProp::Rows) {
            Last = Clock::now();
            if (First == Clock::time_point{}) First = Last;
        }
        if (FInner) FInner->Changed(component, property, index);
    }
    void Destroyed(TComponent* component) override {
        if (FInner) FInner->Destroyed(component);
    }
    void FormShown(TForm* form, bool modal) override {
        if (FInner) FInner->FormShown(form, modal);
    }
    void FormHidden(TForm* form) override {
        if (FInner) FInner->FormHidden(form);
    }
    void Popup(TPopupMenu* menu, int x, int y) override {
        if (FInner) FInner->Popup(menu, x, y);
    }
    int TextWidth(const TFont& font, const std::string& text) override {
        return FInner ? FInner->TextWidth(font, text) : -1;
    }
    int TextHeight(const TFont& font) override { return FInner ? FInner->TextHeight(font) : -1; }
    void ScreenSize(int& width, int& height) override {
        if (FInner)
            FInner->ScreenSize(width, height);
        else
            IRenderer::ScreenSize(width, height);
    }

private:
    IRenderer* FInner;
    const TListView* FList = nullptr;
};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The turns of a periodic timer on the GUI thread; the longest wait between two turns that
// overlaps a span of time is the longest piece of work the thread did then without a break. On
// a loaded machine the wait also holds the time the thread was not scheduled, so the thread's
// own processor time between the turns is kept as well.
class TimerTurns {
public:
    TimerTurns() {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { FTurns.push_back({Clock::now(), ThreadCpuMs()}); });
    }
    void Start() {
        FTurns.clear();
        FTimer.start();
    }
    void Stop() { FTimer.stop(); }
    // A turn now: the start and end of a span that the timer may not see (work that runs before
    // the loop turns again).
    void Mark() { FTurns.push_back({Clock::now(), ThreadCpuMs()}); }
    // The longest wait and the most processor time between two turns, in ms.
    std::pair<double, double> LongestGapMs(Clock::time_point from, Clock::time_point to) const {
        double wall = 0, busy = 0;
        for (size_t i = 1; i < FTurns.size(); ++i) {
            if (FTurns[i].At <= from || FTurns[i - 1].At >= to) continue;
            wall = std::max(wall, Milliseconds(FTurns[i].At - FTurns[i - 1].At));
            busy = std::max(busy, FTurns[i].CpuMs - FTurns[i - 1].CpuMs);
        }
        return {wall, busy};
    }
    // The thread's processor time from the last turn before a span to the first turn after it.
    double CpuMs(Clock::time_point from, Clock::time_point to) const {
        double start = -1, end = -1;
        for (const Turn& turn : FTurns) {
            if (turn.At <= from) start = turn.CpuMs;
            if (turn.At >= to && end < 0) end = turn.CpuMs;
        }
        if (start < 0 && !FTurns.empty()) start = FTurns.front().CpuMs;
        if (end < 0 && !FTurns.empty()) end = FTurns.back().CpuMs;
        return end - start;
    }

    // The GUI thread's processor time so far, in ms.
    static double ThreadCpuMs() {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }

private:
    struct Turn {
        Clock::time_point At;
        double CpuMs;
    };
    QTimer FTimer;
    std::vector<Turn> FTurns;
};

// range(0): devices; range(1): 1 with the window shown through the Qt renderer, 0 headless.
void BM_DiscoverWithWindow(benchmark::State& state) {
#ifdef VANTREL_APSIM_PATH
    const int devices = static_cast<int>(state.range(0));
    const bool shown = state.range(1) != 0;
    apsim::ApsimProcess lan(VANTREL_APSIM_PATH, {"--generate", std::to_string(devices)});
    ProgramFolder folder;
    SetQUMPAddress("127.0.0.1:" + std::to_string(lan.Port()));
    std::unique_ptr<vantrel::qt::TQtRenderer> renderer;
    if (shown) renderer = std::make_unique<vantrel::qt::TQtRenderer>();
    {
        RowClock clock;
        CreateStartupForms();
        TMainForm* main = TheMainForm();
        main->Timer1->SetEnabled(false);
        main->Show();
        QCoreApplication::processEvents();
        auto* tree = shown ? qobject_cast<QTreeWidget*>(renderer->Widget(main->DeviceListView)) : nullptr;
        Clock::time_point lastOnScreen;
        if (tree) {
            QObject::connect(tree->model(), &QAbstractItemModel::rowsInserted, tree,
                             [&lastOnScreen] { lastOnScreen = Clock::now(); });
        }
        TimerTurns turns;
        double listed = 0, onScreen = 0, firstToLast = 0, fewest = devices, longestGap = 0, longestBusy = 0, cpu = 0,
               cpuPerRow = 0;
        for (auto _ : state) {
            clock.Watch(main->DeviceListView);
            lastOnScreen = Clock::time_point{};
            main->DiscoveryTimeout = 300;  // one pass of 3 seconds
            turns.Start();
            main->TB_DiscoverClick(main->TB_Discover);
            const int rows = main->DeviceListView->Items()->Count();
            QCoreApplication::processEvents();  // the window catches up with the last turn
            turns.Stop();
            const int shownRows = tree ? tree->topLevelItemCount() : rows;
            const Clock::time_point last = tree ? lastOnScreen : clock.Last;
            listed += rows;
            onScreen += shownRows;
            fewest = std::min<double>(fewest, shownRows);
            if (clock.First != Clock::time_point{} && last >= clock.First)
                firstToLast += Milliseconds(last - clock.First);
            state.SetIterationTime(Milliseconds(last - clock.First) / 1000.0);
            const auto [gap, busy] = turns.LongestGapMs(clock.First, std::max(last, clock.Last));
            const double spent = turns.CpuMs(clock.First, std::max(last, clock.Last));
            cpu += spent;
            if (rows > 0) cpuPerRow += spent * 1000.0 / rows;
            longestGap = std::max(longestGap, gap);
            longestBusy = std::max(longestBusy, busy);
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["rows_listed"] = listed / n;
        state.counters["rows_on_screen"] = onScreen / n;
        state.counters["rows_on_screen_min"] = fewest;
        state.counters["first_reply_to_last_row_ms"] = firstToLast / n;
        state.counters["longest_gui_gap_ms"] = longestGap;
        state.counters["longest_gui_busy_ms"] = longestBusy;
        state.counters["gui_cpu_ms"] = cpu / n;
        state.counters["gui_cpu_us_per_row"] = cpuPerRow / n;
        DestroyStartupForms();
    }
    renderer.reset();
    lan.Stop();
#else
    state.SkipWithError("apsim is not built");
#endif
}
BENCHMARK(BM_DiscoverWithWindow)
    ->ArgNames({"devices", "window"})
    ->ArgsProduct({{100, 500, 1000, 5000, 10000, 20000, 65536}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A start with a saved list of devices (range(0) rows, every one at an address of its own in
// 127.0.0.0/8, which answers the echo; as root the presence check is the real ICMP echo), once
// headless and once with the main window shown through the Qt renderer (range(2)). Reported: the
// time the start held the GUI thread (the six forms' creation, with whatever of the saved list it
// reads or adds then: compare devices:0), the time until every row was listed and until the
// start's presence pass had ended; from the window's being up to that end the GUI thread's
// longest pause, as in BM_DiscoverWithWindow, and from the start's beginning to that end its
// processor time per row. With range(1) the rows name one address (forged discovery replies
// that all named one host): the echoes that went out tell whether each address was asked once.
void BM_StartWithSavedList(benchmark::State& state) {
    const int devices = static_cast<int>(state.range(0));
    const bool oneAddress = state.range(1) != 0;
    const bool shown = state.range(2) != 0;
    ProgramFolder folder;
    BuildDocumentXML();
    for (int i = 0; i < devices; ++i) {
        char mac[16], ip[20];
        std::snprintf(mac, sizeof mac, "0200%08X", i);
        std::snprintf(ip, sizeof ip, "127.%d.%d.%d", oneAddress ? 0 : 1 + (i >> 16), (i >> 8) & 0xFF,
                      oneAddress ? 1 : i & 0xFF);
        const DeviceInfoEntry entry = {"VNX-7350AP", mac, ip, "255.0.0.0", "2.60", "bench"};
        CreateNode(&entry);
    }
    XMLSave();
    std::unique_ptr<vantrel::qt::TQtRenderer> renderer;
    if (shown) renderer = std::make_unique<vantrel::qt::TQtRenderer>();
    TimerTurns turns;
    double startMs = 0, listedMs = 0, passMs = 0, longestGap = 0, longestBusy = 0, cpuPerRow = 0, listed = 0;
    for (auto _ : state) {
        const double cpuBefore = TimerTurns::ThreadCpuMs();
        const Clock::time_point before = Clock::now();
        CreateStartupForms();
        TMainForm* main = TheMainForm();
        main->Timer1->SetEnabled(false);
        if (shown) main->Show();
        const Clock::time_point started = Clock::now();
        turns.Start();
        turns.Mark();
        const Clock::time_point deadline = started + std::chrono::seconds(120);
        // The rows come in; the last one starts the presence pass of them all.
        const auto rows = [main] { return main->DeviceListView->Items()->Count(); };
        Clock::time_point allListed = started;
        while (rows() < devices && Clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            allListed = Clock::now();
        }
        while (main->PresencePassRunning() && Clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();  // the window catches up with the last turn
        const Clock::time_point ended = Clock::now();
        turns.Mark();
        turns.Stop();
        listed += rows();
        startMs += Milliseconds(started - before);
        listedMs += Milliseconds(allListed - before);
        passMs += Milliseconds(ended - allListed);
        const auto [gap, busy] = turns.LongestGapMs(started - std::chrono::microseconds(1), ended);
        longestGap = std::max(longestGap, gap);
        longestBusy = std::max(longestBusy, busy);
        if (devices > 0) cpuPerRow += (TimerTurns::ThreadCpuMs() - cpuBefore) * 1000.0 / devices;
        state.SetIterationTime(std::chrono::duration<double>(ended - before).count());
        DestroyStartupForms();
    }
    renderer.reset();
    const double n = static_cast<double>(state.iterations());
    state.counters["rows_listed"] = listed / n;
    state.counters["start_ms"] = startMs / n;
    state.counters["all_listed_ms"] = listedMs / n;
    state.counters["pass_ms"] = passMs / n;
    state.counters["longest_gui_gap_ms"] = longestGap;
    state.counters["longest_gui_busy_ms"] = longestBusy;
    state.counters["gui_cpu_us_per_row"] = cpuPerRow / n;
}
BENCHMARK(BM_StartWithSavedList)
    ->ArgNames({"devices", "one_address", "window"})
    ->ArgsProduct({{0, 1000, 65536}, {0, 1}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::unique_ptr<QCoreApplication> qt(vantrel::qt::CreateApplication(argc, argv));
    auto application = std::make_unique<TApplication>();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    application.reset();
    return 0;
}
