// The editor's site survey page filled from a device's file of 200 networks: the load operation
// alone (file read, rows parsed into the list) and, with the editor shown as a real window on that
// page, the load until the window has caught up. Runs offscreen unless a platform is chosen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ApLists.h"
#include "Application.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "Config_VNX_7350.h"
#include "MainFormBase.h"
#include "QtApplication.h"
#include "QtRenderer.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

constexpr int kRows = 200;

class BenchMainForm : public TMainFormBase {
public:
    BenchMainForm() : TMainFormBase(nullptr) {
        DeviceListView = new TListView(this);
        MO_ActionMessage = new TListBox(this);
    }
};

struct Setup {
    Setup() {
        char folder[] = "/tmp/vantrel-bench-monitor-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        Folder = std::string(folder) + "/";
        Main = std::make_unique<BenchMainForm>();
        Main->AppDir = Folder;
        Editor.reset(MakeForm<TConfig_VNX_7350>(nullptr));
        Editor->TabShtAPMode->SetTabVisible(true);
        Editor->GBox11gSiteSurvey->SetVisible(true);
        Editor->PageConfig->SetActivePage(Editor->TabShtAPMode);
        WriteFileBytes(Folder + "sitesurvey", apsim::SiteSurveyList("0200000000AB", kRows));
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

void Load(benchmark::State& state) {
    if (Bench->Editor->LoadSiteSurveyFile(Bench->Folder + "sitesurvey") != 0) state.SkipWithError("load failed");
    if (Bench->Editor->LVSiteSurvey->Items()->Count() != kRows) state.SkipWithError("rows missing");
}

// The list model only (the editor not shown).
void BM_SiteSurveyLoad200(benchmark::State& state) {
    for (auto _ : state) Load(state);
}
BENCHMARK(BM_SiteSurveyLoad200)->Unit(benchmark::kMillisecond);

// The editor shown on the site survey's page: the load, then the window catches up.
void BM_SiteSurveyFillShown200(benchmark::State& state) {
    vantrel::qt::TQtRenderer renderer;
    Bench->Editor->Show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Load(state);
        QCoreApplication::processEvents();
    }
    Bench->Editor->Hide();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_SiteSurveyFillShown200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::unique_ptr<QCoreApplication> qt(vantrel::qt::CreateApplication(argc, argv));
    auto application = std::make_unique<TApplication>();
    Application->OnShowException = [](const std::string&) {};
    benchmark::Initialize(&argc, argv);
    {
        Setup setup;
        Bench = &setup;
        benchmark::RunSpecifiedBenchmarks();
        Bench = nullptr;
    }
    benchmark::Shutdown();
    application.reset();
    return 0;
}
