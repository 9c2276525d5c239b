// Realising and showing a form of 600 controls as real Qt widgets, as the configuration editors
// do: six pages of labels, edits, combo boxes and check boxes; and a property change that touches
// every control of the shown form. Runs offscreen unless a platform is chosen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Gui.h"
#include "QtApplication.h"
#include "QtRenderer.h"

namespace {

constexpr int kPages = 6;
constexpr int kPerPage = 100;

TForm* BuildForm() {
    auto* form = new TForm(nullptr);
    form->SetCaption("Configuration");
    form->SetClientWidth(800);
    form->SetClientHeight(600);
    auto* pages = new TPageControl(form);
    pages->SetParent(form);
    pages->SetAlign(alClient);
    for (int p = 0; p < kPages; ++p) {
        auto* sheet = new TTabSheet(form);
        sheet->SetCaption("Page " + IntToStr(p + 1));
        sheet->SetPageControl(pages);
        for (int i = 0; i < kPerPage; ++i) {
            const int left = 8 + (i / 25) * 195;
            const int top = 8 + (i % 25) * 22;
            TControl* control = nullptr;
            switch (i % 4) {
                case 0: {
                    auto* label = new TLabel(form);
                    label->SetCaption("Setting " + IntToStr(i));
                    control = label;
                    break;
                }
                case 1: {
                    auto* edit = new TEdit(form);
                    edit->SetText("value " + IntToStr(i));
                    control = edit;
                    break;
                }
                case 2: {
                    auto* combo = new TComboBox(form);
                    combo->SetStyle(csDropDownList);
                    for (const char* s : {"Disabled", "Enabled", "Auto"}) combo->Items()->Add(s);
                    combo->SetItemIndex(1);
                    control = combo;
                    break;
                }
                default: {
                    auto* box = new TCheckBox(form);
                    box->SetCaption("Option " + IntToStr(i));
                    control = box;
                    break;
                }
            }
            control->SetParent(sheet);
            control->SetBounds(left, top, 180, 21);
        }
    }
    return form;
}

void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// From Show() until the window is realised and painted.
void BM_ShowForm600(benchmark::State& state) {
    vantrel::qt::TQtRenderer renderer;
    for (auto _ : state) {
        state.PauseTiming();
        TForm* form = BuildForm();
        state.ResumeTiming();
        form->Show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        form->Free();
        Settle();
        state.ResumeTiming();
    }
    state.counters["controls"] = kPages * kPerPage;
}
BENCHMARK(BM_ShowForm600)->Unit(benchmark::kMillisecond);

// Showing the same form again after hiding it: the widgets exist already.
void BM_ReshowForm600(benchmark::State& state) {
    vantrel::qt::TQtRenderer renderer;
    TForm* form = BuildForm();
    form->Show();
    Settle();
    for (auto _ : state) {
        form->Hide();
        form->Show();
        QCoreApplication::processEvents();
    }
    form->Free();
    Settle();
}
BENCHMARK(BM_ReshowForm600)->Unit(benchmark::kMillisecond);

// The shown form: every control is disabled, then enabled again (as a group check box does to
// the controls it governs), and the window catches up.
void BM_EnableEveryControl600(benchmark::State& state) {
    vantrel::qt::TQtRenderer renderer;
    TForm* form = BuildForm();
    form->Show();
    Settle();
    std::vector<TControl*> controls;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(form->Components(i));
        if (control && !dynamic_cast<TPageControl*>(control) && !dynamic_cast<TTabSheet*>(control))
            controls.push_back(control);
    }
    for (auto _ : state) {
        for (TControl* control : controls) control->SetEnabled(false);
        QCoreApplication::processEvents();
        for (TControl* control : controls) control->SetEnabled(true);
        QCoreApplication::processEvents();
    }
    state.counters["controls"] = static_cast<double>(controls.size());
    form->Free();
    Settle();
}
BENCHMARK(BM_EnableEveryControl600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::unique_ptr<QCoreApplication> qt(vantrel::qt::CreateApplication(argc, argv));
    auto application = std::make_unique<TApplication>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    application.reset();
    return 0;
}
