// What the tests of the editor for older firmware share: the form as the program creates it, with
// scripted message boxes.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Dialogs.h"
#include "VNX_7350V240.h"

class V240Test : public ::testing::Test {
protected:
    V240Test() {
        ScriptedDialogs().Reset();
        Form.reset(MakeForm<TVNX_7350V240>(nullptr));
    }
    ~V240Test() override { ScriptedDialogs().Reset(); }

    std::unique_ptr<TVNX_7350V240> Form;
};
