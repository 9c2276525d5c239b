// The configuration editor as the reader, the view and the writer see it: the editor's form
// beside the main window (EditorWindow.h), with the values the reader keeps in the editor's state
// back at their start values on request.
#pragma once

#include <string>

#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "EditorWindow.h"
#include "SysUtils.h"

namespace vantrel::test {

class EditorTest : public EditorWindowTest<TConfig_VNX_7350> {
protected:
    // The values the editor shares with other units back at their start values, and (for a test
    // that reads again as a freshly started program would) the values the reader keeps in the
    // editor's state; a new form starts with a fresh state of its own.
    void ResetUnitState() {
        TConfigState& s = Form->State;
        s.DeviceCapabilities = DeviceCapabilitySet();
        s.RowFirmware = {};
        s.MssidSupported.clear();
        s.MssidVersion.clear();
        s.MasterVlanId.clear();
        s.RogueApBssType.clear();
        s.RogueApBand.clear();
        s.RogueApSecurity.clear();
        s.RemoteLogState.clear();
        s.RadiusServer11g.clear();
        s.RadiusPort11g.clear();
        s.GroupKeyInterval11g.clear();
        s.BridgeModeToken.clear();
        s.PassPhrase11g.clear();
        s.LastPageIndex = 0;
        s.RogueSecurityBits = {};
        s.UseAsciiCodes = false;
        ResetEditorLinks();
    }

    // The selected device row of the main window.
    TListItem* Device(const std::string& firmware = "V2.50us", const std::string& model = "VNX-7350AP") {
        return EditorWindowTest::Device(firmware, model);
    }

    // Sets a key's value in the key map, as leaving its control does.
    void SetKey(const std::string& name, const std::string& value) {
        const int i = Form->IndexOfKey(name);
        ASSERT_GE(i, 0) << name;
        Form->KeyTable->SetString(i, name + "=" + value);
    }
};

}  // namespace vantrel::test
