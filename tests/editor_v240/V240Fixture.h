// What the tests of the editor for older firmware share: the form as the program creates it
// beside the main window (EditorWindow.h).
#pragma once

#include "EditorWindow.h"
#include "VNX_7350V240.h"

using V240Test = vantrel::test::EditorWindowTest<TVNX_7350V240>;
