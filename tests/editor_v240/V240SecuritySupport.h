// What the Security page's tests share: the editor with a main window whose selected device row
// is the device, both radios' authentication switched on, and a person's choices and the message
// boxes they bring.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "ComCtrls.h"
#include "EditorLinks.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "V240Fixture.h"
#include "V240State.h"

namespace v240test {

using Texts = std::vector<std::string>;

class SecurityMainForm : public TMainFormBase {
public:
    explicit SecurityMainForm(TComponent* owner) : TMainFormBase(owner) {
        DeviceListView = new TListView(this);
        DeviceListView->SetViewStyle(vsReport);
    }
};

class SecurityPageTest : public V240Test {
protected:
    SecurityPageTest() {
        Application->OnShowException = [](const std::string&) {};
        ResetState();
        Main = std::make_unique<SecurityMainForm>(nullptr);
        Form->Chk11aAuthType->SetChecked(true);
        Form->Chk11gAuthType->SetChecked(true);
    }
    ~SecurityPageTest() override {
        Form.reset();
        Main.reset();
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
        TListItem* row = Main->DeviceListView->Items()->Add();
        row->SetCaption("29520");
        for (const std::string& text : {model, std::string("00A0C5000001"), std::string("192.168.1.2"),
                                        std::string("255.255.255.0"), firmware, std::string("AP")}) {
            row->SubItems()->Add(text);
        }
        row->SetSelected(true);
        return row;
    }

    static void SetItems(TComboBox* combo, const Texts& items) {
        combo->Items()->Clear();
        for (const std::string& item : items) combo->Items()->Add(item);
        combo->SetItemIndex(-1);
    }
    static Texts Items(const TComboBox* combo) {
        Texts items;
        for (int i = 0; i < combo->Items()->Count(); ++i) items.push_back(combo->Items()->Strings(i));
        return items;
    }

    // The pages that hold the control are brought to the front, as a person does before using it.
    static void Reveal(TControl* control) {
        for (TControl* c = control; c; c = c->Parent()) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl()) {
                sheet->PageControl()->SetActivePage(sheet);
            }
        }
    }
    // A person chooses the item with that text; the change handler the form binds runs.
    static void Choose(TComboBox* combo, const std::string& text) {
        Reveal(combo);
        ASSERT_TRUE(combo->AcceptsInput()) << combo->Name() << " takes no input";
        ASSERT_TRUE(combo->UserSelectText(text)) << combo->Name() << ": " << text;
    }
    // The item becomes selected and the bound change handler runs, without moving the focus.
    static void Pick(TComboBox* combo, const std::string& text) {
        const int i = combo->Items()->IndexOf(text);
        ASSERT_GE(i, 0) << combo->Name() << ": " << text;
        combo->SetItemIndex(i);
        ASSERT_TRUE(combo->OnChange) << combo->Name() << " has no change handler";
        combo->OnChange(combo);
    }
    // A person leaves the edit after the text was put in; the exit handler the form binds runs.
    static void Leave(TCustomEdit* edit, const std::string& text) {
        edit->SetText(text);
        ASSERT_TRUE(edit->OnExit) << edit->Name() << " has no exit handler";
        edit->OnExit(edit);
    }

    // The texts of the message boxes shown since the last call.
    static Texts Shown() {
        Texts texts;
        for (const TMessageBoxRequest& m : ScriptedDialogs().Messages()) texts.push_back(m.Text);
        ScriptedDialogs().Reset();
        return texts;
    }

    // The key table's line bound to the control ("<none>" when none is).
    std::string LineOf(const TObject* control) const {
        const int i = Form->IndexOfControl(control);
        return i < 0 ? "<none>" : Form->KeyTable->Strings(i);
    }

    std::unique_ptr<SecurityMainForm> Main;
};

}  // namespace v240test
