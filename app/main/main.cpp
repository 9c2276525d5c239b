// vantrelx: the program. With the Qt renderer its forms are real windows; with VANTREL_HEADLESS
// set (tests) it runs on the model alone, and every message box is written to the standard error
// as "caption: text" and answered with its default button.
//
// SIGTERM and SIGINT ask the main window to close, as its close box does.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Application.h"
#include "Dialogs.h"
#include "Forms.h"
#include "SocketNotifier.h"
#include "Startup.h"

#ifdef VANTREL_WITH_QT
#include "QtApplication.h"
#include "QtRenderer.h"
#endif

namespace {

int SignalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(SignalPipe[1], &byte, 1);
}

bool Headless() {
    const char* value = std::getenv("VANTREL_HEADLESS");
    return value && *value && std::string(value) != "0";
}

}  // namespace

int main(int argc, char** argv) {
    const bool headless = Headless();
    std::unique_ptr<QCoreApplication> qt;
#ifdef VANTREL_WITH_QT
    if (!headless) qt.reset(vantrel::qt::CreateApplication(argc, argv));
#endif
    if (!qt) qt = std::make_unique<QCoreApplication>(argc, argv);

    auto application = std::make_unique<TApplication>();
#ifdef VANTREL_WITH_QT
    std::unique_ptr<vantrel::qt::TQtRenderer> renderer;
    if (!headless) renderer = std::make_unique<vantrel::qt::TQtRenderer>();
#endif
    if (headless) {
        ScriptedDialogs().OnMessage = [](const TMessageBoxRequest& request) {
            std::fprintf(stderr, "%s: %s\n", request.Caption.c_str(), request.Text.c_str());
            std::fflush(stderr);
        };
    }

    std::unique_ptr<TSocketNotifier> signalNotifier;
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        signalNotifier = std::make_unique<TSocketNotifier>(SignalPipe[0], [] {
            char buffer[16];
            while (::read(SignalPipe[0], buffer, sizeof buffer) > 0) {
            }
            // Without a main window (a message box before the start-up) there is nothing to keep.
            if (TForm* main = Application->MainForm())
                main->Close();
            else
                std::_Exit(0);
        });
        std::signal(SIGTERM, OnSignal);
        std::signal(SIGINT, OnSignal);
    }

    const int rc = WinMain();

    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    signalNotifier.reset();
    // The forms go while the renderer still shows them, the main window last.
    DestroyStartupForms();
#ifdef VANTREL_WITH_QT
    renderer.reset();
#endif
    application.reset();
    qt.reset();
    return rc;
}
