// The editor for firmware below 2.50 as its reader and writer see it: the editor's form beside
// the main window (EditorWindow.h); every test has a fresh form, its state at the start values.
#pragma once

#include <string>
#include <vector>

#include "ConfigText.h"
#include "EditorWindow.h"
#include "SysUtils.h"
#include "V240State.h"
#include "VNX_7350V240.h"

namespace vantrel::test {

class V240TextTest : public EditorWindowTest<TVNX_7350V240> {
protected:
    // The editor's state and what it shares with the main window, as at program start.
    void ResetUnitState() {
        Form->State = TV240State{};
        ResetEditorLinks();
    }

    // The selected device row of the main window.
    TListItem* Device(const std::string& firmware = "V2.40us", const std::string& model = "VNX-7350AP") {
        return EditorWindowTest::Device(firmware, model);
    }

    // The lines of the list box after a load, the model line left out.
    std::vector<std::string> Stored() const {
        std::vector<std::string> lines;
        const TStrings& box = *Form->LBoxCfgFile->Items();
        for (int i = 1; i < box.Count(); ++i) lines.push_back(box[i]);
        return lines;
    }

    // Sets a key's value in the key table as leaving its control does; a key that no control
    // binds yet gets a line of its own.
    void SetKey(const std::string& name, const std::string& value) {
        const int i = Form->IndexOfKey(name);
        if (i < 0) {
            Form->KeyTable->Add(name + "=" + value);
        } else {
            Form->KeyTable->SetString(i, name + "=" + value);
        }
    }
};

}  // namespace vantrel::test
