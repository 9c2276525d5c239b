// Both editors behind one face, for the tests that hold one rule of both (typed tests over
// NewerEditor and OlderEditor): each editor's form beside the main window (EditorWindow.h) with
// its device row selected, and the form's whole visible state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ApConfig.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "PageFixture.h"
#include "V240PageFixture.h"

namespace vantrel::test {

// Everything a person can see of the form, one line a component: its visibility, enabled state
// and what it holds (a page's tab, not which page is in front).
inline std::vector<std::string> FormState(TComponent* form) {
    const auto joined = [](const TStrings* items) {
        std::string text;
        for (int i = 0; i < items->Count(); ++i) text += (i ? "," : "") + items->Strings(i);
        return text;
    };
    std::vector<std::string> lines;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        std::string line = c->Name();
        if (auto* page = dynamic_cast<TTabSheet*>(c)) {
            lines.push_back(line + " tab " + (page->TabVisible() ? "shown" : "hidden"));
            continue;
        }
        if (dynamic_cast<TPageControl*>(c)) continue;
        if (auto* control = dynamic_cast<TControl*>(c)) {
            line += std::string(control->Visible() ? " shown" : " hidden") + (control->Enabled() ? "" : " disabled");
        }
        if (auto* combo = dynamic_cast<TComboBox*>(c)) {
            line += " [" + joined(combo->Items()) + "] " + combo->Text();
        } else if (auto* mask = dynamic_cast<TMaskEdit*>(c)) {
            line += " " + mask->RawText();
        } else if (auto* edit = dynamic_cast<TCustomEdit*>(c)) {
            line += " " + edit->Text();
        } else if (auto* box = dynamic_cast<TCheckBox*>(c)) {
            line += box->Checked() ? " checked" : "";
        } else if (auto* radio = dynamic_cast<TRadioButton*>(c)) {
            line += radio->Checked() ? " checked" : "";
        } else if (auto* list = dynamic_cast<TListBox*>(c)) {
            line += " [" + joined(list->Items()) + "]";
        } else if (auto* panel = dynamic_cast<TPanel*>(c)) {
            line += " " + panel->Caption();
        } else if (auto* view = dynamic_cast<TListView*>(c)) {
            for (int r = 0; r < view->Items()->Count(); ++r) {
                TListItem* row = view->Items()->Item(r);
                line += " [" + row->Caption() + "," + joined(row->SubItems()) + "]";
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// The lines of `seen` that differ from `expected` (both from FormState of one form).
inline std::vector<std::string> Differences(const std::vector<std::string>& expected,
                                            const std::vector<std::string>& seen) {
    std::vector<std::string> found;
    for (size_t i = 0; i < std::max(expected.size(), seen.size()); ++i) {
        const std::string e = i < expected.size() ? expected[i] : "";
        const std::string s = i < seen.size() ? seen[i] : "";
        if (e != s) found.push_back(e + "  ->  " + s);
    }
    return found;
}

inline std::string ConfigText(const std::vector<std::string>& lines) {
    std::string text = "VNX-7350AP\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The editor for firmware 2.50 and later; its device row has firmware Firmware.
class NewerEditor : public PageTest {
protected:
    using OtherFormType = TVNX_7350V240;
    // The firmware of this editor's device, and one of the other editor's on the other side of
    // the cipher rules' 2.20.
    static constexpr const char* Firmware = "V2.60us";
    static constexpr const char* OtherFirmware = "V2.00us";

    void SetUp() override {
        PageTest::SetUp();
        DeviceRow = Device(Firmware);
    }
    FormType* F() const { return Form.get(); }
    // A whole configuration of this editor's generation, as a simulated device uploads it.
    static std::string WholeText(const apsim::DeviceSettings& s) { return apsim::WholeConfiguration(s); }
};

// The editor for firmware below 2.50; its device row has firmware Firmware.
class OlderEditor : public V240PageTest {
protected:
    using OtherFormType = TConfig_VNX_7350;
    static constexpr const char* Firmware = "V2.00us";
    static constexpr const char* OtherFirmware = "V2.60us";

    void SetUp() override {
        V240PageTest::SetUp();
        SetDeviceField(DeviceRow, "F/W Version", Firmware);
    }
    FormType* F() const { return Form.get(); }
    static std::string WholeText(const apsim::DeviceSettings& s) { return apsim::OlderWholeConfiguration(s); }
    static void Choose(TComboBox* combo, const std::string& text) { Pick(combo, text); }
};

}  // namespace vantrel::test
