// What the monitor pages' workflow tests share: the rows a device's list file gives by the program's
// own parsers, and the rows a list view shows, each as "caption|sub|sub..."; and the editor of
// either firmware opened on a simulated device of its firmware that has every monitor function.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ListFiles.h"
#include "SystemLog.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

namespace vantrel::test {

inline std::vector<std::string> LinesOf(const std::string& text) {
    TStringList list;
    list.SetText(text);
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

inline std::string Joined(const std::string& caption, const std::vector<std::string>& subItems) {
    std::string text = caption;
    for (const std::string& s : subItems) text += "|" + s;
    return text;
}

// The rows a list file gives, by the program's own parsers.
inline std::vector<std::string> Expected(const std::string& file, bool (*isData)(const std::string&),
                                         ListRow (*parse)(const std::string&)) {
    std::vector<std::string> rows;
    for (const std::string& line : LinesOf(file)) {
        if (!isData(line)) continue;
        const ListRow row = parse(line);
        rows.push_back(Joined(row.Caption, row.SubItems));
    }
    return rows;
}

inline std::vector<std::string> ExpectedLog(const std::string& file) {
    std::vector<std::string> rows;
    for (const std::string& line : LinesOf(file)) {
        const SystemLogEntry e = SplitLogLine(line);
        rows.push_back(Joined(e.Time, {e.Type, e.Message}));
    }
    return rows;
}

inline std::vector<std::string> RowsOf(TListView* view) {
    std::vector<std::string> rows;
    for (int i = 0; i < view->Items()->Count(); ++i) {
        TListItem* r = view->Items()->Item(i);
        std::vector<std::string> sub;
        for (int k = 0; k < r->SubItems()->Count(); ++k) sub.push_back(r->SubItems()->Strings(k));
        rows.push_back(Joined(r->Caption(), sub));
    }
    return rows;
}

// The value of a group-1 variable in the device's last set request (-1 when it was not set).
inline int LastSetValue(const apsim::Device& device, uint16_t id) {
    for (const apsim::Item& item : device.State().LastSet) {
        if (item.Name.Group == 1 && item.Name.Id == id && !item.Value.empty())
            return static_cast<int8_t>(item.Value[0]);
    }
    return -1;
}

// The editor for firmware 2.50 and later on a device of that firmware at 127.0.0.11 ...
struct NewerMonitor {
    using Form = TConfig_VNX_7350;
    static constexpr int Host = 11;
    static constexpr const char* FormName = "Config_VNX_7350";
};
// ... and the one for firmware below 2.50 on a device of its firmware at 127.0.0.12.
struct OlderMonitor {
    using Form = TVNX_7350V240;
    static constexpr int Host = 12;
    static constexpr const char* FormName = "VNX_7350V240";
};

template <class Editor>
class MonitorWorkflowTest : public WorkflowTest {
protected:
    using Form = typename Editor::Form;
    static constexpr bool IsNewer = std::is_same_v<Form, TConfig_VNX_7350>;

    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        Main->SiteSurveyTime = 5;
        Main->ClientInfoTime = 5;
        if constexpr (IsNewer) {
            Row = AddDevice(Editor::Host);
            apsim::DeviceSettings s = Ap().Settings();
            s.Ip = "127.0.0." + std::to_string(Editor::Host);
            Ap().Settings().Config = apsim::WholeConfiguration(s);
        } else {
            Row = OlderDevice(Editor::Host);
        }
    }

    // Opens the editor on the device through the main window; the person's work runs while it is
    // open, on the pages of a device that has every monitor function.
    void WhileOpen(const std::function<void(Form&)>& work) {
        ScriptedDialogs().QueueModal([this, work](TForm& form) {
            auto& editor = dynamic_cast<Form&>(form);
            // The device reports every monitor function.
            for (TTabSheet* page : {editor.TabShtClientInfo, editor.TabShtLog, editor.TabShtRogueAP})
                EXPECT_TRUE(page->TabVisible()) << page->Name();
            if constexpr (IsNewer) {
                // This editor's read brought the AP list along, shown on the AP Mode page.
                EXPECT_TRUE(editor.TabShtAPMode->TabVisible());
                EXPECT_EQ(RowsOf(editor.LVAPList), Expected(Ap().Settings().ApList, IsQuotedDataLine, ParseApListLine));
            }
            // Where the AP mode shows the site survey is the AP Mode page's business.
            editor.GBox11gSiteSurvey->SetVisible(true);
            work(editor);
            form.SetModalResult(mrCancel);
        });
        Main->TB_ConfigUpdate->UserClick();
        ASSERT_EQ(ScriptedDialogs().ModalForms(), std::vector<std::string>{Editor::FormName});
    }
    static void Press(TButton* button) {
        for (TControl* c = button; c; c = c->Parent()) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl())
                sheet->PageControl()->SetActivePage(sheet);
        }
        button->UserClick();
    }
    // A person clicks a row of the list (the list takes the focus) and then the button.
    static void PickAndPress(TListView* list, int row, TButton* button) {
        for (TControl* c = list; c; c = c->Parent()) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl())
                sheet->PageControl()->SetActivePage(sheet);
        }
        list->SetFocus();
        list->SetSelected(list->Items()->Item(row));
        Press(button);
    }

    apsim::Device& Ap() const { return DeviceOf(Editor::Host); }
    TListItem* Row = nullptr;
};

}  // namespace vantrel::test
