// The editor for firmware below 2.50 created as the program creates it, beside a main window whose
// program folder is a temporary folder (system.ini, the Config folder), with scripted message
// boxes; a fresh form starts with its state at the start values, and no paste is pending.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "TestSupport.h"
#include "VNX_7350V240.h"

namespace vantrel::test {

class V240FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedDialogs().Reset();
        PasteTarget = {};
        Main = std::make_unique<TMainFormBase>(nullptr);
        Main->AppDir = Dir.Path();
        Main->DeviceListView = new TListView(Main.get());
    }
    void TearDown() override {
        Form.reset();
        Main.reset();
        PasteTarget = {};
        ScriptedDialogs().Reset();
    }

    // The form as at start-up; a test may write system.ini first.
    template <class Form_ = TVNX_7350V240>
    Form_& Create() {
        auto* form = MakeForm<Form_>(nullptr);
        Form.reset(form);
        return *form;
    }

    // The texts of the message boxes shown since the last call.
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const TMessageBoxRequest& m : ScriptedDialogs().Messages()) texts.push_back(m.Text);
        ScriptedDialogs().Reset();
        return texts;
    }

    TempDir Dir;
    std::unique_ptr<TMainFormBase> Main;
    std::unique_ptr<TVNX_7350V240> Form;
};

using Texts = std::vector<std::string>;

}  // namespace vantrel::test
