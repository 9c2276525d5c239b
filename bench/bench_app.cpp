// The program at fleet size: the start-up with 500 saved devices that all answer the presence
// check (they live at 127.0.x.y, which the loopback interface answers; the echo needs root or
// cap_net_raw), a Refresh over those 500 rows, a presence pass over 200 rows of which 50 do not
// answer (real echoes inside the benchmark's own network namespace), a discovery that lists 500
// simulated devices of another process, and a configuration that the editor's Apply writes to 50
// simulated devices in one batch.
#include <benchmark/benchmark.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "ApConfig.h"
#include "ApProcess.h"
#include "ApSimulator.h"
#include "Application.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ConfigForm.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "KsNet.h"
#include "KsQUMPClient.h"
#include "KsTFTPServer.h"
#include "Main.h"
#include "ORDEL.h"
#include "Startup.h"
#include "SysUtils.h"
#include "Timer.h"
#include "UdpSocket.h"

namespace {

constexpr int Devices = 500;

uint16_t FreeUdpPort() {
    TUdpSocket socket;
    socket.Open(0x7F000001, 0);
    return socket.LocalPort();
}

double CpuMilliseconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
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
        SetQUMPAddress("127.0.0.1:" + std::to_string(FreeUdpPort()));
        ScriptedDialogs().Reset();
    }
    ~ProgramFolder() {
        DestroyStartupForms();
        SetCurrentDir(FOldDir);
        Application->SetExeName("");
        SetTFTPPortOverride(0);
        SetQUMPAddress("");
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The saved list of n devices at 127.0.x.y; with silentEvery k, every k-th of them (the first
    // included) at 10.99.x.y instead, where nobody answers.
    void WriteSavedList(int n, int silentEvery = 0) const {
        BuildDocumentXML();
        for (int i = 0; i < n; ++i) {
            const std::string mac = Format("0200%08X", i + 1);
            const bool silent = silentEvery > 0 && i % silentEvery == 0;
            const std::string ip = Format(silent ? "10.99.%d.%d" : "127.0.%d.%d", 1 + i / 250, 1 + i % 250);
            const std::string name = "AP-" + std::to_string(i + 1);
            const DeviceInfoEntry entry = {"VNX-7350AP", mac.c_str(), ip.c_str(), "255.0.0.0", "2.50", name.c_str()};
            CreateNode(&entry);
        }
        XMLSave();
    }

private:
    std::string FPath;
    std::string FOldDir;
};

int PresentRows(TListView* list) {
    int present = 0;
    for (int i = 0; i < list->Items()->Count(); ++i) present += list->Items()->Item(i)->ImageIndex() == IconPresent;
    return present;
}

void BM_StartupWith500SavedDevices(benchmark::State& state) {
    ProgramFolder folder;
    folder.WriteSavedList(Devices);
    int rows = 0, present = 0;
    double checked = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CreateStartupForms();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        // The saved rows are listed, and their presence pass ends, from the message loop.
        while (TheMainForm()->DeviceListLoading() || TheMainForm()->PresencePassRunning()) Application->WaitMessage(50);
        checked += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        rows = TheMainForm()->DeviceListView->Items()->Count();
        present = PresentRows(TheMainForm()->DeviceListView);
        DestroyStartupForms();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["present"] = present;
    state.counters["checked_ms"] = checked / static_cast<double>(state.iterations());
    if (!ScriptedDialogs().Messages().empty()) state.SetLabel(ScriptedDialogs().LastText());
}
BENCHMARK(BM_StartupWith500SavedDevices)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Refresh500Devices(benchmark::State& state) {
    ProgramFolder folder;
    folder.WriteSavedList(Devices);
    CreateStartupForms();
    TMainForm* main = TheMainForm();
    main->Timer1->SetEnabled(false);
    while (main->PresencePassRunning()) Application->WaitMessage(50);
    for (auto _ : state) {
        main->RefreshClick(main->Refresh);
        while (main->PresencePassRunning()) Application->WaitMessage(50);
    }
    state.counters["present"] = PresentRows(main->DeviceListView);
}
BENCHMARK(BM_Refresh500Devices)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The benchmark's own network namespace (made before any thread starts): its loopback up, and
// 10.99.0.0/16 routed into the loopback, where no address of it is ours: an echo sent there is
// never answered, as on a LAN where the device is off. False when it cannot be made (not root).
bool OwnNetwork = false;

bool MakeOwnNetwork() {
    if (::unshare(CLONE_NEWNET) != 0) return false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool made = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    made = made && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    rtentry route{};
    const auto ipv4 = [](sockaddr& sa, uint32_t address) {
        auto& in = reinterpret_cast<sockaddr_in&>(sa);
        in.sin_family = AF_INET;
        in.sin_addr.s_addr = htonl(address);
    };
    ipv4(route.rt_dst, 0x0A630000);
    ipv4(route.rt_genmask, 0xFFFF0000);
    char device[] = "lo";
    route.rt_dev = device;
    route.rt_flags = RTF_UP;
    made = made && ::ioctl(fd, SIOCADDRT, &route) == 0;
    ::close(fd);
    return made;
}

// A presence pass (the Refresh button) over 200 rows of which 50 do not answer, with real
// echoes: the answering devices at 127.0.x.y, the silent ones at 10.99.x.y. Measured from the
// click to the pass's end, and the longest time the GUI thread was busy in one piece meanwhile:
// a precise 1 ms timer runs through the pass and the largest gap between two of its ticks (less
// its interval) is that time. Arg 1 checks the rows one after another with one echo each, as the
// pass once did, for comparison.
void BM_PresencePass200Rows50Silent(benchmark::State& state) {
    if (!OwnNetwork) {
        state.SkipWithError("needs a network namespace of its own (root)");
        return;
    }
    ProgramFolder folder;
    folder.WriteSavedList(200, 4);
    CreateStartupForms();
    TMainForm* main = TheMainForm();
    main->Timer1->SetEnabled(false);
    while (main->PresencePassRunning()) Application->WaitMessage(50);  // the start-up's own pass
    TListItems* rows = main->DeviceListView->Items();
    const bool rowByRow = state.range(0) == 1;

    using Clock = std::chrono::steady_clock;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    Clock::time_point last;
    double longest = 0, longestOfAll = 0, busySum = 0;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count() - 1.0);
        last = now;
    });
    for (auto _ : state) {
        longest = 0;
        last = Clock::now();
        beat.start();
        if (rowByRow) {
            for (int i = 0; i < rows->Count(); ++i) {
                TListItem* row = rows->Item(i);
                row->SetImageIndex(PingHost(GetDeviceField(row, "IP Address")) ? IconPresent : IconAbsent);
            }
        } else {
            main->RefreshClick(main->Refresh);
        }
        while (main->PresencePassRunning()) Application->WaitMessage(50);
        // The tick after the pass, so a pass that held the loop to its end is seen.
        Application->PumpFor(3);
        beat.stop();
        longestOfAll = std::max(longestOfAll, longest);
        busySum += longest;
    }
    state.counters["present"] = PresentRows(main->DeviceListView);
    state.counters["absent"] = rows->Count() - PresentRows(main->DeviceListView);
    state.counters["busy_max_ms"] = longestOfAll;
    state.counters["busy_avg_ms"] = busySum / static_cast<double>(state.iterations());
    DestroyStartupForms();
}
BENCHMARK(BM_PresencePass200Rows50Silent)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PresencePass200Rows50Silent)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A discovery of one pass (1 s) while 500 devices answer, their replies spread over the
// milliseconds given (0: all at once).
void BM_Discover500Devices(benchmark::State& state) {
#ifdef VANTREL_APSIM_PATH
    apsim::ApsimProcess lan(VANTREL_APSIM_PATH,
                            {"--generate", std::to_string(Devices), "--spread", std::to_string(state.range(0))});
    ProgramFolder folder;
    SetQUMPAddress("127.0.0.1:" + std::to_string(lan.Port()));
    CreateStartupForms();
    TMainForm* main = TheMainForm();
    main->Timer1->SetEnabled(false);
    double rows = 0, worst = Devices, cpu = 0;
    for (auto _ : state) {
        main->DiscoveryTimeout = 100;
        const double cpuBefore = CpuMilliseconds();
        main->TB_DiscoverClick(main->TB_Discover);
        cpu += CpuMilliseconds() - cpuBefore;
        const double n = main->DeviceListView->Items()->Count();
        rows += n;
        worst = std::min(worst, n);
    }
    DestroyStartupForms();
    const double n = static_cast<double>(state.iterations());
    state.counters["rows_avg"] = rows / n;
    state.counters["rows_min"] = worst;
    state.counters["cpu_ms_per_discovery"] = cpu / n;
    const std::string summary = lan.Stop();
    state.SetLabel(summary.substr(0, summary.find('\n')));
#else
    state.SkipWithError("apsim is not built");
#endif
}
BENCHMARK(BM_Discover500Devices)->Arg(0)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// "upconfig" from the configuration editor to 50 selected devices: the editor holds a device's
// whole configuration (as a read brings it), Apply checks its pages and the main window has the
// editor's writer write 50 files, queues write, flash, re-save and restart for each, and runs the
// queue; times short enough for simulated devices (the reboot wait is 0.2 s). Measured from the
// press of Apply to the last row's "OK", and split into our side before the queue runs (Apply's
// checks, 50 files written, the batch queued), the devices' fetches (until the last device has
// fetched its file) and the rest of the run (flash, re-save, restart, barriers).
void BM_Apply50Devices(benchmark::State& state) {
    constexpr int count = 50;
    ProgramFolder folder;
    apsim::Simulator lan(apsim::SimulatorOptions{});
    SetQUMPAddress("127.0.0.1:" + std::to_string(lan.Port()));
    CreateStartupForms();
    TMainForm* main = TheMainForm();
    main->Timer1->SetEnabled(false);
    lan.SetTftpPort(main->TftpServer->Port());
    lan.SetRebootTime(100);
    main->QumpSetTimeout = 100;
    main->TimingTolerance = 100;
    main->ConfigDownloadTime = 1000;
    main->ConfigFlashUpdateTime = 1000;
    main->RebootTime = 20;
    for (int n = 1; n <= count; ++n) {
        apsim::DeviceSettings s;
        s.Mac = Format("0200%08X", n);
        s.Ip = Format("127.0.1.%d", n);
        s.Netmask = "255.0.0.0";
        lan.AddDevice(s);
        TListItem* row = main->DeviceListView->Items()->Add();
        row->SetCaption("29520");
        for (const std::string& text :
             {std::string("VNX-7350AP"), s.Mac, s.Ip, s.Netmask, std::string("V2.50"), std::string("AP")}) {
            row->SubItems()->Add(text);
        }
        row->SetSelected(true);
    }
    // The first device's whole configuration in the editor, as a read leaves it.
    TConfig_VNX_7350* editor = Config_VNX_7350;
    main->CurrentEditor = editor;
    apsim::DeviceSettings first = lan.DeviceAt(0).Settings();
    const std::string read = main->AppDir + "first.RD";
    WriteFileBytes(read, apsim::WholeConfiguration(first));
    if (editor->LoadConfigFile(read) != 0) {
        state.SkipWithError("the editor did not load the configuration");
        return;
    }
    editor->SetMultipleDeviceConfigMode();

    using Clock = std::chrono::steady_clock;
    Clock::time_point queued, fetched;
    int fetchesBefore = 0;
    auto fetches = [&lan] {
        int n = 0;
        for (size_t i = 0; i < lan.DeviceCount(); ++i) n += lan.DeviceAt(i).State().Fetches;
        return n;
    };
    // The moment the last device has its file: watched while the queue runs.
    TTimer watch(nullptr);
    watch.SetInterval(2);
    watch.OnTimer = [&](TObject*) {
        if (fetched == Clock::time_point{} && fetches() >= fetchesBefore + count) fetched = Clock::now();
    };
    CommandQueue1->OnRun = [&](const CommandQueue&) {
        queued = Clock::now();
        watch.SetEnabled(true);
    };
    double prepare = 0, fetch = 0, rest = 0;
    int ok = 0, held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < lan.DeviceCount(); ++i) lan.DeviceAt(i).Settings().Config = "old";
        fetchesBefore = fetches();
        fetched = {};
        state.ResumeTiming();
        const Clock::time_point pressed = Clock::now();
        editor->BtnWriteConfigClick(editor->BtnWriteConfig);
        const Clock::time_point done = Clock::now();
        state.PauseTiming();
        watch.SetEnabled(false);
        auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        prepare += ms(queued - pressed);
        fetch += ms((fetched == Clock::time_point{} ? done : fetched) - queued);
        rest += ms(done - (fetched == Clock::time_point{} ? done : fetched));
        // What the writer wrote: the first device's file, enciphered afterwards by the re-save.
        std::string written;
        bool digestMatches = false;
        DecipherConfigText(ReadFileBytes(DeviceFile(main->AppDir, main->DeviceListView->Items()->Item(0), ".WR")),
                           written, digestMatches);
        ok = held = 0;
        for (int i = 0; i < count; ++i) {
            TListItem* row = main->DeviceListView->Items()->Item(i);
            ok += GetDeviceStatus(row) == "OK";
            held += lan.DeviceAt(static_cast<size_t>(i)).Settings().Config == written;
        }
        state.ResumeTiming();
    }
    CommandQueue1->OnRun = nullptr;
    const double runs = static_cast<double>(state.iterations());
    state.counters["rows_ok"] = ok;
    state.counters["devices_holding_it"] = held;
    state.counters["prepare_ms"] = prepare / runs;
    state.counters["fetches_ms"] = fetch / runs;
    state.counters["flash_reset_ms"] = rest / runs;
    DestroyStartupForms();
}
BENCHMARK(BM_Apply50Devices)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    OwnNetwork = MakeOwnNetwork();
    QCoreApplication qt(argc, argv);
    TApplication app;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
