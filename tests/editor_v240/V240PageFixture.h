// The pages of the editor for older firmware as a person uses them: the editor's form beside the
// main window (EditorWindow.h), the device's row selected, the queue's times with fractions of a
// tick (the editor cuts them).
#pragma once

#include <string>

#include "EditorWindow.h"
#include "V240State.h"
#include "VNX_7350V240.h"

namespace vantrel::test {

class V240PageTest : public EditorWindowTest<TVNX_7350V240> {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        Main->TimingTolerance = 500.7f;
        Main->SiteSurveyTime = 1000.9f;
        DeviceRow = Device();
    }

    // The selected device row of the main window, at 192.168.1.2.
    TListItem* Device(const std::string& firmware = "V2.40us", const std::string& model = "VNX-7350AP") {
        return EditorWindowTest::Device(firmware, model);
    }

    // The pages that hold the control are brought to the front and their tabs shown, as a person
    // does before using it.
    static void Reveal(TControl* control) {
        for (TControl* c = control; c; c = c->Parent()) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl()) {
                sheet->PageControl()->SetActivePage(sheet);
                sheet->SetTabVisible(true);
            }
        }
    }
    static void Press(TButton* button) {
        Reveal(button);
        button->UserClick();
    }
};

}  // namespace vantrel::test
