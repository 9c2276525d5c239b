// The pages of the editor for older firmware as a person uses them: the form as the program
// creates it, a main window whose device list has the device selected, the program folder in a
// temporary folder, the message boxes recorded, and the command queue held back: each run is
// recorded ("Batches") and nothing is sent.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Application.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "TestSupport.h"
#include "V240State.h"
#include "VNX_7350V240.h"

namespace vantrel::test {

// One queued command: type, the device row or none, ticks and arguments.
struct QueuedStep {
    int Type = 0;
    bool Row = false;
    int Ticks = 0;
    std::vector<std::string> Args;
    bool operator==(const QueuedStep&) const = default;
};

inline void PrintTo(const QueuedStep& s, std::ostream* os) {
    *os << "{type " << s.Type << (s.Row ? ", row" : ", none") << ", ticks " << s.Ticks << ",";
    for (const std::string& a : s.Args) *os << " \"" << a << "\"";
    *os << "}";
}

class V240MainForm : public TMainFormBase {
public:
    explicit V240MainForm(TComponent* owner) : TMainFormBase(owner) {
        DeviceListView = new TListView(this);
        DeviceListView->SetViewStyle(vsReport);
        DeviceListView->SetMultiSelect(true);
        MO_ActionMessage = new TListBox(this);
    }
    // The progress windows the editor asked for ("title|prompt") and the window they sit in.
    std::vector<std::string> Windows;
    std::vector<TWinControl*> Parents;
    void RunQueueInProgressWindow(TWinControl* parent, const std::string& title, const std::string& prompt) override {
        Windows.push_back(title + "|" + prompt);
        Parents.push_back(parent);
        TMainFormBase::RunQueueInProgressWindow(parent, title, prompt);
    }
};

class V240PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->OnShowException = [](const std::string&) {};
        ScriptedDialogs().Reset();
        Main = std::make_unique<V240MainForm>(nullptr);
        Main->AppDir = Dir.Path();
        Main->AccessPassword = "pw";
        Main->ConfigUploadTime = 3000;
        Main->TimingTolerance = 500.7f;
        Main->SiteSurveyTime = 1000.9f;
        Main->ClientInfoTime = 600;
        Dir.Write("Config/Temp/.keep", "");
        CommandQueue1 = new CommandQueue(Main.get());
        CommandQueue1->OnRun = [this](const CommandQueue& queue) {
            std::vector<QueuedStep> steps;
            for (int i = 0; i < queue.Count(); ++i) {
                const Command* c = queue.Items(i);
                QueuedStep s{c->Type, c->Item != nullptr && c->Item == DeviceRow, c->Ticks, {}};
                for (int k = 0; k < c->Args->Count(); ++k) s.Args.push_back(c->Args->Strings(k));
                steps.push_back(s);
            }
            Batches.push_back(steps);
            if (AtRun) AtRun();
            CommandQueue1->Clear();  // nothing is sent
        };
        Form.reset(MakeForm<TVNX_7350V240>(nullptr));
        DeviceRow = Device();
        ScriptedDialogs().Reset();
    }
    void TearDown() override {
        Form.reset();
        delete CommandQueue1;
        CommandQueue1 = nullptr;
        Main.reset();
        ScriptedDialogs().Reset();
    }

    // The selected device row of the main window, at 192.168.1.2.
    TListItem* Device() {
        TListItem* row = Main->DeviceListView->Items()->Add();
        row->SetCaption("29520");
        for (const char* text : {"VNX-7350AP", "00A0C5000001", "192.168.1.2", "255.255.255.0", "V2.40us", "AP"})
            row->SubItems()->Add(text);
        row->SetSelected(true);
        return row;
    }

    std::string Temp(const std::string& name) const { return Main->AppDir + "Config/Temp/" + name; }

    // The pages that hold the control are brought to the front, as a person does before using it.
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
    // The item with that text becomes selected and the combo's change handler runs.
    static void Pick(TComboBox* combo, const std::string& text) {
        const int i = combo->Items()->IndexOf(text);
        ASSERT_GE(i, 0) << combo->Name() << ": " << text;
        combo->SetItemIndex(i);
        if (combo->OnChange) combo->OnChange(combo);
    }

    using Texts = std::vector<std::string>;
    // The texts of the message boxes shown since the last call.
    static Texts Shown() {
        Texts texts;
        for (const TMessageBoxRequest& m : ScriptedDialogs().Messages()) texts.push_back(m.Text);
        ScriptedDialogs().Reset();
        return texts;
    }
    static std::vector<std::string> Lines(const TListBox* box) {
        std::vector<std::string> lines;
        for (int i = 0; i < box->Items()->Count(); ++i) lines.push_back(box->Items()->Strings(i));
        return lines;
    }
    // Rows of a view as "caption|sub|sub...".
    static std::vector<std::string> RowsOf(TListView* view) {
        std::vector<std::string> rows;
        for (int i = 0; i < view->Items()->Count(); ++i) {
            TListItem* r = view->Items()->Item(i);
            std::string text = r->Caption();
            for (int k = 0; k < r->SubItems()->Count(); ++k) text += "|" + r->SubItems()->Strings(k);
            rows.push_back(text);
        }
        return rows;
    }

    TempDir Dir;
    std::unique_ptr<V240MainForm> Main;
    std::unique_ptr<TVNX_7350V240> Form;
    TListItem* DeviceRow = nullptr;
    std::vector<std::vector<QueuedStep>> Batches;
    std::function<void()> AtRun;  // what the device does while a batch runs
};

}  // namespace vantrel::test
