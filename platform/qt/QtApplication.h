// The Qt application object that the renderer needs: a widget application. A program makes it
// first, then its TQtRenderer.
#pragma once

class QCoreApplication;

namespace vantrel::qt {

QCoreApplication* CreateApplication(int& argc, char** argv);

}  // namespace vantrel::qt
