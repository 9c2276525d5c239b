// What the layout tests share: the widget application with its settings folders kept apart, and a
// fixture that realises forms offscreen through the Qt renderer, checks them and saves their
// pictures to <build>/layout/ for a person to look at.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPixmap>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "FormLayout.h"
#include "FormLoader.h"
#include "FormResource.h"
#include "Forms.h"
#include "Graphics.h"
#include "QtRenderer.h"
#include "StdCtrls.h"
#include "TestSupport.h"

namespace vantrel::test {

// The room beside a list's text: a combo box's frame, margins and drop-down button; a check
// list's check mark; a column caption's margins; a cell's margins.
constexpr int ComboRoom = 26;
constexpr int CheckListRoom = 24;
constexpr int CaptionRoom = 8;
constexpr int CellRoom = 12;

// A text of a list that does not fit its width, in the control's font: a line as CheckFormLayout's.
inline void CheckFits(const std::string& form, const TControl* c, const std::string& what, const std::string& text,
                      int room, int width, std::vector<std::string>& problems) {
    const int needed = TextWidth(*c->Font(), text) + room;
    if (needed > width)
        problems.push_back(form + ": " + what + " \"" + text + "\" of " + c->Name() + " needs " +
                           std::to_string(needed) + " pixels, it is " + std::to_string(width) + " wide");
}

// Every item of each combo box shown whole beside its drop-down button.
inline std::vector<std::string> ComboItemProblems(const std::string& form, const std::vector<TComboBox*>& combos) {
    std::vector<std::string> problems;
    for (const TComboBox* combo : combos) {
        for (int k = 0; k < combo->Items()->Count(); ++k)
            CheckFits(form, combo, "the item", combo->Items()->Strings(k), ComboRoom, combo->Width(), problems);
    }
    return problems;
}

inline const bool WidgetApplication = [] {
    AppFactory() = [](int& argc, char** argv) -> QCoreApplication* {
        static TempDir settings;
        for (const char* folder : {"config", "cache", "data", "runtime"})
            settings.Write(std::string(folder) + "/.keep", "");
        ::setenv("XDG_CONFIG_HOME", settings.File("config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", settings.File("cache").c_str(), 1);
        ::setenv("XDG_DATA_HOME", settings.File("data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", settings.File("runtime").c_str(), 1);
        ::chmod(settings.File("runtime").c_str(), 0700);
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    };
    return true;
}();

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(QFontDatabase::families().isEmpty()) << "offscreen rendering needs a font (fonts-dejavu-core)";
        Qt = std::make_unique<vantrel::qt::TQtRenderer>();
        QDir().mkpath(QString::fromStdString(Folder));
    }
    void TearDown() override { Qt.reset(); }

    // Shows the form offscreen and saves its picture (and one per page of each page control).
    void Pictures(TForm* form) {
        form->Show();
        QWidget* window = Qt->Widget(form);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        Save(window, form->Name());
        std::function<void(TWinControl*)> pages = [&](TWinControl* parent) {
            for (int i = 0; i < parent->ControlCount(); ++i) {
                auto* w = dynamic_cast<TWinControl*>(parent->Controls(i));
                if (!w) continue;
                if (auto* control = dynamic_cast<TPageControl*>(w)) {
                    TTabSheet* active = control->ActivePage();
                    // A page control on a page: that page is shown while its own pages are drawn.
                    for (TWinControl* up = control->Parent(); up; up = up->Parent())
                        if (auto* sheet = dynamic_cast<TTabSheet*>(up)) sheet->PageControl()->SetActivePage(sheet);
                    for (int p = 0; p < control->PageCount(); ++p) {
                        control->SetActivePage(control->Pages(p));
                        Save(window, form->Name() + "-" + control->Pages(p)->Name());
                    }
                    control->SetActivePage(active);
                }
                pages(w);
            }
        };
        pages(form);
        form->Hide();
    }

    void Save(QWidget* window, const std::string& name) {
        QCoreApplication::processEvents();
        const QPixmap picture = window->grab();
        EXPECT_TRUE(picture.save(QString::fromStdString(Folder + "/" + name + ".png"))) << name;
    }

    std::unique_ptr<vantrel::qt::TQtRenderer> Qt;
    const std::string Folder = VANTREL_LAYOUT_DIR;
};

// What the lists of a form show fits them: every item of a check list beside its check mark,
// every column caption of a list view in its column (a column 0 wide is hidden on purpose), and a
// whole hardware address (17 characters) in a column of addresses (a caption with "BSSID" or "MAC").
inline void CheckListTexts(const std::string& form, const TWinControl* parent, std::vector<std::string>& problems) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        if (const auto* w = dynamic_cast<const TWinControl*>(c)) CheckListTexts(form, w, problems);
        if (!c->Visible()) continue;
        if (const auto* checks = dynamic_cast<const TCheckListBox*>(c)) {
            for (int k = 0; k < checks->Items()->Count(); ++k)
                CheckFits(form, c, "the item", checks->Items()->Strings(k), CheckListRoom, c->Width(), problems);
        } else if (const auto* view = dynamic_cast<const TListView*>(c)) {
            if (view->ViewStyle() != vsReport) continue;
            for (int k = 0; k < view->Columns()->Count(); ++k) {
                const TListColumn* column = view->Columns()->Items(k);
                if (column->Width() == 0) continue;
                CheckFits(form, c, "the column", column->Caption(), CaptionRoom, column->Width(), problems);
                if (column->Caption().find("BSSID") != std::string::npos ||
                    column->Caption().find("MAC") != std::string::npos)
                    CheckFits(form, c, "an address in the column " + column->Caption() + ",", "00:11:22:33:44:55",
                              CellRoom, column->Width(), problems);
            }
        }
    }
}

// The layout check of a form and the check of its lists' texts.
inline std::vector<std::string> LayoutProblems(const TForm* form, const TResObject& resource) {
    std::vector<std::string> problems = CheckFormLayout(form, resource);
    CheckListTexts(form->Name(), form, problems);
    return problems;
}

// The twelve data-rate lists of an editor's Wireless page, each at its first item, and the
// problems of their items.
template <class Form>
std::vector<std::string> DataRateProblems(Form& f) {
    const std::vector<TComboBox*> rates = {f.CBox11gRate1M,  f.CBox11gRate2M,  f.CBox11gRate5M,  f.CBox11gRate11M,
                                           f.CBox11gRate6M,  f.CBox11gRate9M,  f.CBox11gRate12M, f.CBox11gRate18M,
                                           f.CBox11gRate24M, f.CBox11gRate36M, f.CBox11gRate48M, f.CBox11gRate54M};
    for (size_t i = 0; i < rates.size(); ++i) rates[i]->SetItemIndex(static_cast<int>(i % 3));
    return ComboItemProblems(f.Name(), rates);
}

// The parsed resource of the form class compiled into the program (an empty root when none is).
inline TResObject ResourceOf(const std::string& className) {
    for (const TFormResource* resource : FormResources()) {
        TResObject root = FormResourceTree(*resource);
        if (root.ClassName == className) return root;
    }
    return {};
}

// Selects the item of a combo box by its text and runs its change handler, as a user's choice.
inline void Pick(TComboBox* combo, const std::string& text) {
    combo->SetItemIndex(combo->Items()->IndexOf(text));
    ASSERT_GE(combo->ItemIndex(), 0) << combo->Name() << ": " << text;
    if (combo->OnChange) combo->OnChange(combo);
}

}  // namespace vantrel::test
