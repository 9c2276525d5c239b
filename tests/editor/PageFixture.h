// The editor's pages as a person uses them: the editor as created, with a fresh state, and the
// message boxes recorded.
#pragma once

#include "Dialogs.h"
#include "EditorFixture.h"
#include "ExtCtrls.h"

namespace vantrel::test {

class PageTest : public EditorTest {
protected:
    void SetUp() override {
        ScriptedDialogs().Reset();
        EditorTest::SetUp();
        ScriptedDialogs().Reset();
    }
    void TearDown() override {
        EditorTest::TearDown();
        ScriptedDialogs().Reset();
    }

    // The channel lists and rate states that the pages read, back at their start values.
    void ResetPageState() {
        TConfigState& s = Editor->State;
        s.ChannelOption11a.clear();
        s.ChannelOption11g.clear();
        s.StaticTurboOption11a.clear();
        s.DynamicTurboOption11a.clear();
        s.ChannelList11g.clear();
        s.DataRateTokensRead = {};
        s.ConfigLoaded = false;
    }

    static std::vector<std::string> Items(const TComboBox* combo) {
        std::vector<std::string> items;
        for (int i = 0; i < combo->Items()->Count(); ++i) items.push_back(combo->Items()->Strings(i));
        return items;
    }
    static std::vector<std::string> Items(const TListBox* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->Items()->Count(); ++i) items.push_back(list->Items()->Strings(i));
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

    // A person chooses the item with that text; its change handler runs.
    static void Choose(TComboBox* combo, const std::string& text) {
        Reveal(combo);
        ASSERT_TRUE(combo->AcceptsInput()) << combo->Name() << " takes no input";
        ASSERT_TRUE(combo->UserSelectText(text)) << combo->Name() << ": " << text;
    }

    // The item with that text becomes selected and the combo's change handler runs, without the
    // focus moves of a person's choice (where a refused field keeps the focus).
    static void Pick(TComboBox* combo, const std::string& text) {
        const int i = combo->Items()->IndexOf(text);
        ASSERT_GE(i, 0) << combo->Name() << ": " << text;
        combo->SetItemIndex(i);
        if (combo->OnChange) combo->OnChange(combo);
    }

    // The texts of the message boxes shown since the last call.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const TMessageBoxRequest& m : ScriptedDialogs().Messages()) texts.push_back(m.Text);
        ScriptedDialogs().Reset();
        return texts;
    }
    using Texts = std::vector<std::string>;
};

}  // namespace vantrel::test
