// Renderer tests run under a widget application (offscreen, with the settings folders in a
// temporary folder) with the Qt renderer installed, on a form that each test fills and shows.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Gui.h"
#include "QtRenderer.h"
#include "TestSupport.h"

namespace vantrel::test {

inline const bool WidgetApplication = [] {
    AppFactory() = [](int& argc, char** argv) -> QCoreApplication* {
        static TempDir settings;
        const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", "config"},
                                                               {"XDG_CACHE_HOME", "cache"},
                                                               {"XDG_DATA_HOME", "data"},
                                                               {"XDG_RUNTIME_DIR", "runtime"}};
        for (const auto& [variable, folder] : folders) {
            settings.Write(std::string(folder) + "/.keep", "");
            ::setenv(variable, settings.File(folder).c_str(), 1);
        }
        ::chmod(settings.File("runtime").c_str(), 0700);
        ::setenv("HOME", settings.Path().c_str(), 1);
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    };
    return true;
}();

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(QFontDatabase::families().isEmpty())
            << "No font found: offscreen rendering needs one (scripts/setup installs fonts-dejavu-core)";
        ScriptedDialogs().Reset();
        Renderer = std::make_unique<vantrel::qt::TQtRenderer>();
        Form = new TForm(nullptr);
        Form->SetName("TestForm");
        Form->SetClientWidth(400);
        Form->SetClientHeight(300);
    }

    void TearDown() override {
        if (Form) Form->Free();
        Form = nullptr;
        Renderer.reset();
        ScriptedDialogs().Reset();
        Application->OnShowException = nullptr;
        Application->ResetTerminated();
        Settle();
    }

    // A control owned by the form, on the given parent (the form by default).
    template <class T>
    T* Add(TWinControl* parent = nullptr, int left = 8, int top = 8) {
        auto* control = new T(Form);
        control->SetParent(parent ? parent : Form);
        control->SetLeft(left);
        control->SetTop(top);
        return control;
    }

    // The widget of a control, as the given widget class (nullptr when it has none or another).
    template <class W = QWidget>
    W* WidgetOf(const TControl* control) const {
        return qobject_cast<W*>(Renderer->Widget(control));
    }

    // Shows the form and waits until its window is on the (offscreen) screen.
    QWidget* ShowForm() {
        Form->Show();
        QWidget* window = WidgetOf(Form);
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }

    // Types text as key presses that carry characters (any character, unlike QTest::keyClicks).
    static void TypeText(QWidget* widget, const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }

    // Lets queued work and deferred deletions happen.
    static void Settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs action once a modal window or a popup menu is up (from inside its nested message loop).
    static void WhenModal(std::function<void()> action) {
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, qApp, [timer, action = std::move(action)] {
            QWidget* up = QApplication::activePopupWidget();
            if (!up) up = QApplication::activeModalWidget();
            if (!up || !up->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            action();
            // A failed check must not leave the test waiting for ever.
            QTimer::singleShot(3000, qApp, [left = QPointer<QWidget>(up)] {
                if (!left || !left->isVisible()) return;
                ADD_FAILURE() << "A modal window was left open";
                left->close();
            });
        });
        timer->start(20);
    }

    std::unique_ptr<vantrel::qt::TQtRenderer> Renderer;
    TForm* Form = nullptr;
    std::vector<std::string> Events;
    TNotifyEvent Log(const std::string& what) {
        return [this, what](TObject*) { Events.push_back(what); };
    }
};

}  // namespace vantrel::test
