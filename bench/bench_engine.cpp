// A configuration write to 50 simulated devices in one batch, as the main window queues it: for
// each device the transfer of its own 4 KB configuration by TFTP and the flash write, the wait
// for every flash, the restarts, a 100 ms reboot wait and the final marks. Every device must end
// with the text it was given. Reports the time per device.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "ApSimulator.h"
#include "Application.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "KsTFTPServer.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

// Each round writes fresh configuration files, queues the commands for all rows on the shared
// CommandQueue1, runs the queue and then compares every row's status and every simulated device's
// text with what ConfigOf gives for that round. Simulator, TFTP server, form and queue are created
// once and reused by all rounds. The ports are known only at run time, so each must be read back
// and passed on before the first command runs.
constexpr int Devices = 50;

class BenchForm : public TMainFormBase {
public:
    BenchForm() : TMainFormBase(nullptr) {
        DeviceListView = new TListView(this);
        DeviceListView->SetMultiSelect(true);
        MO_ActionMessage = new TListBox(this);
        RebootTime = 10;
    }
};

// Twelve hex digits and the terminating zero fill the 13 bytes: n = 50 gives 020000000032. Four
// digits hold n up to 65535; a larger one would lose its last digit.
std::string MacOf(int n) {
    char mac[13];
    std::snprintf(mac, sizeof mac, "02000000%04X", n);
    return mac;
}

// The same n and round give the same text, so the check can build it again instead of keeping it.
// The round number makes a configuration left from the round before fail the comparison. The last
// line may pass 4096, so the size is 4096 to 4110 bytes.
std::string ConfigOf(int n, int round) {
    std::string text = "VNX-7350AP\r\nname=AP-" + std::to_string(n) + "\r\nround=" + std::to_string(round) + "\r\n";
    while (text.size() < 4096) text += "key" + std::to_string(text.size()) + "=value\r\n";
    return text;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void BM_ConfigWrite50(benchmark::State& state) {
    // The process id keeps two runs at once apart. The final slash is needed because file names
    // are appended directly.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("vantrel_bench_engine_" + std::to_string(::getpid()))).string() +
        "/";
    ForceDirectories(dir);
    apsim::Simulator sim(apsim::SimulatorOptions{});
    sim.SetRebootTime(50);
    SetQUMPAddress("127.0.0.1:" + std::to_string(sim.Port()));
    KsTFTPServer server(nullptr);
    server.Start(dir, 0);
    sim.SetTftpPort(server.Port());
    BenchForm form;
    // The form and the queue hold pointers to locals declared above them, so the queue has to be
    // deleted before this function returns.
    form.TftpServer = &server;
    CommandQueue1 = new CommandQueue(&form);

    std::vector<TListItem*> rows;
    for (int n = 1; n <= Devices; ++n) {
        apsim::DeviceSettings s;
        s.Mac = MacOf(n);
        s.Ip = "127.0.1." + std::to_string(n);
        s.Netmask = "255.0.0.0";
        sim.AddDevice(s);
        TListItem* row = form.DeviceListView->Items()->Add();
        for (const std::string& text :
             {std::string("VNX-7350AP"), s.Mac, s.Ip, s.Netmask, std::string("2.50"), std::string("AP")}) {
            row->SubItems()->Add(text);
        }
        row->SetSelected(true);
        rows.push_back(row);
    }

    int round = 0;
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        for (int n = 1; n <= Devices; ++n) WriteFile(dir + MacOf(n) + ".WR", ConfigOf(n, round));
        state.ResumeTiming();
        CommandQueue& q = *CommandQueue1;
        for (int n = 1; n <= Devices; ++n) {
            TListItem* row = rows[static_cast<size_t>(n - 1)];
            SetDeviceStatus(row, ".....");
            q.AddCommand(CmdWriteConfig, row, 3500, "", dir + MacOf(n) + ".WR");
            q.AddCommand(CmdFlashConfig, row, 0, "");
        }
        // The wait comes after the writes and flashes of all devices, and the restarts come after
        // the wait, so no restart is queued ahead of a flash.
        q.AddCommand(CmdWaitAll, nullptr, 6500, "..");
        q.AddCommand(CmdResetCount, nullptr, 0);
        for (TListItem* row : rows) {
            q.AddCommand(CmdSetRetry, row, 0, "1");
            q.AddCommand(CmdReset, row, 0, "");
        }
        q.AddCommand(CmdClearIfCount, nullptr, 0, "0");
        q.AddCommand(CmdDelay, nullptr, static_cast<int>(form.RebootTime));
        for (TListItem* row : rows) {
            q.AddCommand(CmdReplaceStatus, row, 0, "..", ".....");
            q.AddCommand(CmdConfigDone, row, 0);
        }
        // The check below reads the results at once, so it relies on Run coming back only when the
        // queue is done.
        q.Run();
        for (int n = 1; n <= Devices; ++n) {
            if (GetDeviceStatus(rows[static_cast<size_t>(n - 1)]) != "OK" ||
                sim.DeviceAt(static_cast<size_t>(n - 1)).Settings().Config != ConfigOf(n, round)) {
                state.SkipWithError(("device " + std::to_string(n) + " does not hold its configuration").c_str());
                break;
            }
        }
        // The devices are silent while they reboot; the next round waits for them, untimed.
        state.PauseTiming();
        // 60 is a little more than the reboot time of 50 given to the simulator above.
        Application->PumpFor(60);
        state.ResumeTiming();
    }
    state.counters["devices"] = Devices;
    // The rate is devices per second, and the inversion turns it into seconds per device: 150
    // devices in 3 s are 50 per second, shown as 0.02 s.
    state.counters["per_device"] = benchmark::Counter(static_cast<double>(state.iterations()) * Devices,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    // These globals outlive the function, so they are cleared while the form, the server and the
    // simulator still exist.
    CommandClient->Pending.clear();
    delete CommandQueue1;
    CommandQueue1 = nullptr;
    SetQUMPAddress("");
    std::filesystem::remove_all(dir);
}
// Real time is used because a round mostly waits for replies and delays, which CPU time would
// hardly show.
BENCHMARK(BM_ConfigWrite50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    TApplication app;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
