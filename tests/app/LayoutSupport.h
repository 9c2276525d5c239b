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

#include "ComCtrls.h"
#include "FormLayout.h"
#include "FormLoader.h"
#include "FormResource.h"
#include "Forms.h"
#include "QtRenderer.h"
#include "StdCtrls.h"
#include "TestSupport.h"

namespace vantrel::test {

inline const bool WidgetApplication = [] {
    AppFactory() = [](int& argc, char** argv) -> QCoreApplication* {
        static TempDir settings;
        for (const char* folder : {"config", "cache", "data", "runtime"}) settings.Write(std::string(folder) + "/.keep", "");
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


// The parsed resource of the form class compiled into the program (an empty root when none is).
inline TResObject ResourceOf(const std::string& className) {
    for (const TFormResource* resource : FormResources()) {
        TResObject root = ParseFormResource(resource->Text, resource->FileName);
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
