/*
 * Makes the widget application; argc and argv must outlive it.
 */
#include "QtApplication.h"

#include <QApplication>

namespace vantrel::qt {

QCoreApplication* CreateApplication(int& argc, char** argv) { return new QApplication(argc, argv); }

}  // namespace vantrel::qt
