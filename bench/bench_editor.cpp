// The configuration editor with a device's whole configuration: the load (the file read, every
// line translated, the key map and the controls filled, the view after loading) and the write of
// the configuration back for the device. Reports the time of each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ApConfig.h"
#include "Application.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "Config_VNX_7350.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

class BenchMainForm : public TMainFormBase {
public:
    BenchMainForm() : TMainFormBase(nullptr) {
        DeviceListView = new TListView(this);
        MO_ActionMessage = new TListBox(this);
        Row = DeviceListView->Items()->Add();
        Row->SetCaption("29520");
        for (const char* text : {"VNX-7350AP", "00A0C5000001", "192.168.1.2", "255.255.255.0", "V2.50us", "AP"}) {
            Row->SubItems()->Add(text);
        }
        Row->SetSelected(true);
    }
    TListItem* Row;
};

struct Setup {
    Setup() {
        char folder[] = "/tmp/vantrel-bench-editor-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        Folder = std::string(folder) + "/";
        Main = std::make_unique<BenchMainForm>();
        Main->AppDir = Folder;
        Editor.reset(MakeForm<TConfig_VNX_7350>(nullptr));
        apsim::DeviceSettings s;
        s.Ip = "192.168.1.2";
        s.Netmask = "255.255.255.0";
        s.Name = "bench ap";
        s.UseAscii = true;
        WriteFileBytes(Folder + "device.RD", apsim::WholeConfiguration(s));
    }
    ~Setup() {
        Editor.reset();
        Main.reset();
        std::filesystem::remove_all(Folder);
    }
    std::string Folder;
    std::unique_ptr<BenchMainForm> Main;
    std::unique_ptr<TConfig_VNX_7350> Editor;
};

Setup* Bench = nullptr;

void BM_LoadConfigFile(benchmark::State& state) {
    for (auto _ : state) {
        if (Bench->Editor->LoadConfigFile(Bench->Folder + "device.RD") != 0) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadConfigFile)->Unit(benchmark::kMillisecond);

void BM_SaveConfigFile(benchmark::State& state) {
    if (Bench->Editor->LoadConfigFile(Bench->Folder + "device.RD") != 0) state.SkipWithError("load failed");
    for (auto _ : state) {
        if (Bench->Editor->SaveConfigFile(Bench->Main->Row, Bench->Folder + "device.WR") != 0) {
            state.SkipWithError("save failed");
        }
    }
}
BENCHMARK(BM_SaveConfigFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    TApplication app;
    Application->OnShowException = [](const std::string&) {};
    benchmark::Initialize(&argc, argv);
    {
        Setup setup;
        Bench = &setup;
        benchmark::RunSpecifiedBenchmarks();
        Bench = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
