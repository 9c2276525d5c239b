// For a test program that shows the program's windows: its Qt application is a QApplication on
// the offscreen platform (unless the environment names another), with a runtime folder of its own.
#pragma once

#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>

#include "TestSupport.h"

namespace vantrel::test {

inline const bool WidgetApplication = [] {
    AppFactory() = [](int& argc, char** argv) -> QCoreApplication* {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static TempDir runtime;
        ::chmod(runtime.Path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        return new QApplication(argc, argv);
    };
    return true;
}();

}  // namespace vantrel::test
