// The configuration editor with a device's whole configuration: the load (the file read, every
// line translated, the key map and the controls filled, the view after loading) and the write of
// the configuration back for the device. Reports the time of each.
//
// Then hostile uploads in both editors (the newer one and the one for firmware below 2.50): 30,000
// static-pool lines, and files of 4 MB, the largest read, of one kind of line each (static-pool
// entries, multi-SSID profiles, WEP keys, list entries, empty lines, lines without a name) and of
// all of them mixed. Each loads, or is refused, in well under a second.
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
#include "ListFiles.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "VNX_7350V240.h"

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
        OlderEditor.reset(MakeForm<TVNX_7350V240>(nullptr));
        apsim::DeviceSettings s;
        s.Ip = "192.168.1.2";
        s.Netmask = "255.255.255.0";
        s.Name = "bench ap";
        s.UseAscii = true;
        WriteFileBytes(Folder + "device.RD", apsim::WholeConfiguration(s));
    }
    ~Setup() {
        OlderEditor.reset();
        Editor.reset();
        Main.reset();
        std::filesystem::remove_all(Folder);
    }
    std::string Folder;
    std::unique_ptr<BenchMainForm> Main;
    std::unique_ptr<TConfig_VNX_7350> Editor;
    std::unique_ptr<TVNX_7350V240> OlderEditor;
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

// A hostile upload: the model line, then lines made by `line` (numbered) up to `count` lines or
// the largest size read, whichever comes first.
template <class Line>
std::string Hostile(int count, Line line) {
    std::string text = "VNX-7350AP\r\n80211g_mssid_version=2\r\n80211g_MSSID_supported=enable\r\n";
    for (int i = 0; i < count; ++i) {
        const std::string next = line(i) + "\r\n";
        if (text.size() + next.size() > MaxListFileBytes) break;
        text += next;
    }
    return text;
}

std::string Hex2(int n) {
    static const char* digits = "0123456789ABCDEF";
    return {digits[(n >> 4) & 15], digits[n & 15]};
}

std::string StaticEntry(int i) {
    const std::string mac = "00:A0:" + Hex2(i >> 24) + ":" + Hex2(i >> 16) + ":" + Hex2(i >> 8) + ":" + Hex2(i);
    return "dhcps_static_entry=10.0." + std::to_string((i >> 8) & 255) + "." + std::to_string(i & 255) +
           " 255.255.255.0 10.0.0.1 10.0.0.2 10.0.0.3 \"lab\" " + mac + " enable";
}

const char* const Kinds[] = {"static30000", "static", "profiles", "wepkeys", "acl", "empty", "nameless", "mixed"};

std::string HostileText(int kind) {
    constexpr int all = 1 << 30;
    switch (kind) {
        case 0:
            return Hostile(30000, StaticEntry);
        case 1:
            return Hostile(all, StaticEntry);
        case 2:
            return Hostile(all, [](int i) {
                return "80211g_mssid_secondary" + std::to_string(1 + i % 7) + "_para=enable \"ssid" +
                       std::to_string(i) + "\" wpa-psk disable 1 " + std::to_string(i % 4094 + 1);
            });
        case 3:
            return Hostile(all, [](int i) {
                return "80211g_secondary" + std::to_string(1 + i % 3) + "_wep64_key=0x01 0x02 0x03 0x04 0x05";
            });
        case 4:
            return Hostile(all, [](int i) { return "80211g_acl_mac_add=00:A0:C5:00:" + Hex2(i >> 8) + ":" + Hex2(i); });
        case 5:
            return Hostile(all, [](int) { return std::string(); });
        case 6:
            return Hostile(all, [](int i) { return "x" + std::to_string(i % 10); });
        default:
            return Hostile(all, [](int i) {
                switch (i % 5) {
                    case 0:
                        return StaticEntry(i);
                    case 1:
                        return "80211g_mssid_secondary" + std::to_string(1 + i % 7) +
                               "_para=enable \"s\" open enable 1 1";
                    case 2:
                        return std::string(
                            "80211g_wep128_key=0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0a 0x0b 0x0c 0x0d");
                    case 3:
                        return "80211a_remote_mac_add=00:A0:C5:00:00:" + Hex2(i);
                    default:
                        return std::string("device_name=\"x\"");
                }
            });
    }
}

// state.range(0): the kind of lines; state.range(1): 1 the editor for firmware below 2.50.
void BM_LoadHostile(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool older = state.range(1) != 0;
    const std::string file = Bench->Folder + "hostile.RD";
    WriteFileBytes(file, HostileText(kind));
    state.SetLabel(std::string(Kinds[kind]) + (older ? ", older editor" : ", newer editor") + ", " +
                   std::to_string(FileSize(file) >> 10) + " KB");
    for (auto _ : state) {
        const int result = older ? Bench->OlderEditor->LoadConfigFile(file) : Bench->Editor->LoadConfigFile(file);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadHostile)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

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
