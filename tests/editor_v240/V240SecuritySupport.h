// What the Security page's tests share: the editor beside the main window (EditorWindow.h), both
// radios' authentication switched on, and a person's choices and the message boxes they bring.
#pragma once

#include <string>
#include <vector>

#include "V240Fixture.h"
#include "V240State.h"

namespace v240test {

using Texts = std::vector<std::string>;

class SecurityPageTest : public V240Test {
protected:
    void SetUp() override {
        V240Test::SetUp();
        ResetState();
        Form->Chk11aAuthType->SetChecked(true);
        Form->Chk11gAuthType->SetChecked(true);
    }

    void ResetState() {
        Form->State.RowFirmware = {};
        Form->State.DeviceCapabilities.Set(Capability::WdsForUs, false);
        Form->State.ApModeList.clear();
        Form->State.PassPhrase11g.clear();
        Form->State.MasterVlanId.clear();
    }

    // The selected device row: its model and "F/W Version".
    TListItem* Device(const std::string& model, const std::string& firmware = "V2.20us") {
        return V240Test::Device(firmware, model);
    }

    static void SetItems(TComboBox* combo, const Texts& items) {
        combo->Items()->Clear();
        for (const std::string& item : items) combo->Items()->Add(item);
        combo->SetItemIndex(-1);
    }
    // The item becomes selected and the change handler the form binds runs, without moving the
    // focus.
    static void Pick(TComboBox* combo, const std::string& text) {
        ASSERT_TRUE(combo->OnChange) << combo->Name() << " has no change handler";
        V240Test::Pick(combo, text);
    }
};

}  // namespace v240test
