// A form to put controls on, freed after each test, and a clean dialog service.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gui.h"

namespace vantrel::test {

class GuiTest : public ::testing::Test {
protected:
    GuiTest() : Form(new TForm(nullptr)) { ScriptedDialogs().Reset(); }
    ~GuiTest() override {
        Form->Free();
        ScriptedDialogs().Reset();
        if (Application) {
            Application->OnShowException = nullptr;
            Application->ResetTerminated();
        }
    }

    // A control owned by the form, on the given parent (the form by default).
    template <class T>
    T* Add(TWinControl* parent = nullptr, const std::string& name = "") {
        auto* control = new T(Form);
        control->SetParent(parent ? parent : Form);
        if (!name.empty()) control->SetName(name);
        return control;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : ScriptedDialogs().Messages()) out.push_back(m.Text);
        return out;
    }

    TForm* Form;
};

}  // namespace vantrel::test
