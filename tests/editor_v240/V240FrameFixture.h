// The editor for firmware below 2.50 created as the program creates it, when the test asks
// (Create: a test may write system.ini first), beside the main window (EditorWindow.h).
#pragma once

#include "EditorWindow.h"
#include "VNX_7350V240.h"

namespace vantrel::test {

class V240FrameTest : public EditorWindowTest<TVNX_7350V240> {
protected:
    void SetUp() override { SetUpWindow(FormAt::Later); }
};

}  // namespace vantrel::test
