// Loading forms from their resources: the main window's resource, and a generated resource of 600
// controls on six pages (labels, edits, combo boxes with items, check boxes) as the configuration
// editors have; each loaded alone, and loaded and realised offscreen through the Qt renderer.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "FormLoader.h"
#include "Gui.h"
#include "QtApplication.h"
#include "QtRenderer.h"
#include "Startup.h"

namespace {

// Every benchmark here turns resource text into a new form through Load and frees that form with
// the timer paused. Two stop after loading; the other two keep a renderer alive, show the form and
// process events once, so that realising and painting count as well. The text is either generated
// once and kept, or taken from the resources linked into the program.
constexpr int kPages = 6;
constexpr int kPerPage = 100;

// Each control, page, page control and form opened in the text needs its own "end", written
// innermost first; the final return closes the page control and the form.
std::string Generated600() {
    std::string s =
        "object Big: TForm\n  Caption = 'Configuration'\n  ClientWidth = 800\n  ClientHeight = 600\n"
        "  object Pages: TPageControl\n    Align = alClient\n    ActivePage = Page1\n";
    for (int p = 0; p < kPages; ++p) {
        const std::string page = "Page" + std::to_string(p + 1);
        s += "    object " + page + ": TTabSheet\n      Caption = 'Page " + std::to_string(p + 1) + "'\n";
        for (int i = 0; i < kPerPage; ++i) {
            const std::string name = "C" + std::to_string(p) + "_" + std::to_string(i);
            // Controls fill four columns of 25 rows, top to bottom. For i = 57 the column is 2 and
            // the row 7, so Left is 398 and Top 162. The last one, i = 99, ends at 773 by 557,
            // inside the 800 by 600 client area.
            const std::string at = "        Left = " + std::to_string(8 + (i / 25) * 195) +
                                   "\n        Top = " + std::to_string(8 + (i % 25) * 22) +
                                   "\n        Width = 180\n        Height = 21\n";
            // The remainder gives 25 controls of each of the four kinds on a page, 150 of each in
            // the form.
            switch (i % 4) {
                case 0:
                    s += "      object " + name + ": TLabel\n" + at + "        Caption = 'Setting " +
                         std::to_string(i) + "'\n";
                    break;
                case 1:
                    s += "      object " + name + ": TEdit\n" + at + "        Text = 'value " + std::to_string(i) +
                         "'\n        MaxLength = 32\n";
                    break;
                case 2:
                    // ItemIndex stands before the items, so the loader meets the index 1
                    // ('Enabled') while the list is not yet filled.
                    s += "      object " + name + ": TComboBox\n" + at +
                         "        Style = csDropDownList\n        ItemIndex = 1\n"
                         "        Items.Strings = (\n          'Disabled'\n          'Enabled'\n          'Auto')\n";
                    break;
                default:
                    s += "      object " + name + ": TCheckBox\n" + at + "        Caption = 'Option " +
                         std::to_string(i) + "'\n        Checked = True\n";
                    break;
            }
            s += "      end\n";
        }
        s += "    end\n";
    }
    return s + "  end\nend\n";
}

const std::string& Big() {
    static const std::string text = Generated600();
    return text;
}

// Returns the first linked resource whose file name contains "Main.form", or null when there is
// none; callers must test for that. The volatile variable keeps the reference to
// CreateStartupForms from being optimised away.
const TFormResource* MainResource() {
    // The program's start-up makes every form, so linking it brings in every resource.
    [[maybe_unused]] volatile auto linksTheProgram = &CreateStartupForms;
    for (const TFormResource* r : FormResources())
        if (std::string(r->FileName).find("Main.form") != std::string::npos) return r;
    return nullptr;
}

// Outside a running event loop, processEvents leaves objects marked with deleteLater alone, so
// their deletion events are sent explicitly. Without this, the widgets of freed forms could pile
// up from one iteration to the next.
void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The form has no owner, so the caller must Free it. It is a plain TForm with empty bindings,
// whatever class the resource names.
TForm* Load(const std::string& text, const std::string& name) {
    auto* form = new TForm(nullptr);
    LoadFormResource(form, text, name, TFormBindings{}, TLoadMode::Design);
    return form;
}

// Parsing and loading alone (no renderer).
void BM_Load600(benchmark::State& state) {
    for (auto _ : state) {
        TForm* form = Load(Big(), "big.form");
        state.PauseTiming();
        form->Free();
        state.ResumeTiming();
    }
    // Counts only the controls on the pages, 6 * 100 = 600, without the page control and the six
    // pages.
    state.counters["controls"] = kPages * kPerPage;
}
BENCHMARK(BM_Load600)->Unit(benchmark::kMillisecond);

// Loading and realising offscreen: from the resource text to a painted window.
void BM_LoadAndShow600(benchmark::State& state) {
    // Created before the loop, so its set-up is not timed and it outlives every form shown through
    // it.
    vantrel::qt::TQtRenderer renderer;
    for (auto _ : state) {
        TForm* form = Load(Big(), "big.form");
        form->Show();
        // Show alone may leave the painting as a posted event; processing events before the pause
        // brings it into the measured time.
        QCoreApplication::processEvents();
        state.PauseTiming();
        form->Free();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndShow600)->Unit(benchmark::kMillisecond);

void BM_LoadMainWindow(benchmark::State& state) {
    const TFormResource* main = MainResource();
    // Returning before the loop reports the benchmark as skipped with an error, and the null
    // pointer is never read.
    if (!main) {
        state.SkipWithError("the main window's resource is not linked");
        return;
    }
    for (auto _ : state) {
        TForm* form = Load(main->Text, main->FileName);
        state.PauseTiming();
        form->Free();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadMainWindow)->Unit(benchmark::kMicrosecond);

void BM_LoadAndShowMainWindow(benchmark::State& state) {
    const TFormResource* main = MainResource();
    if (!main) {
        state.SkipWithError("the main window's resource is not linked");
        return;
    }
    vantrel::qt::TQtRenderer renderer;
    for (auto _ : state) {
        TForm* form = Load(main->Text, main->FileName);
        form->Show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        form->Free();
        // Runs after Free, with the timer still paused, so leftovers of this window are not
        // charged to the next load.
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndShowMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is created, so it must be set first. A
    // value already in the environment wins, which allows a run on a real display.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::unique_ptr<QCoreApplication> qt(vantrel::qt::CreateApplication(argc, argv));
    auto application = std::make_unique<TApplication>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The TApplication is destroyed here, while the Qt application, which lives until main
    // returns, still exists.
    application.reset();
    return 0;
}
