// Either configuration editor beside a main window, as the program has them (header only: the
// editors' test programs link the editors): the main window's device list (report view, several
// rows selectable) and log list, its program folder in a temporary folder with an empty
// Config/Temp, the apply operations and progress windows asked of it recorded; the command queue
// held back (each run recorded in Batches, AtRun called as the device would answer, nothing
// sent); the message boxes recorded; the values the editors share with the main window at their
// start values; and the editor's form created as at start-up (unless a test creates it later),
// so with a fresh state. What a person does on the pages and what the reader and writer see are
// the helpers below. EditorWindowTest<TConfig_VNX_7350> and EditorWindowTest<TVNX_7350V240>.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Application.h"
#include "Classes.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "TestSupport.h"

namespace vantrel::test {

using Texts = std::vector<std::string>;

// The main window as the editors see it.
class EditorMainWindow : public TMainFormBase {
public:
    explicit EditorMainWindow(TComponent* owner) : TMainFormBase(owner) {
        DeviceListView = new TListView(this);
        DeviceListView->SetViewStyle(vsReport);
        DeviceListView->SetMultiSelect(true);
        MO_ActionMessage = new TListBox(this);
    }
    // The apply operations asked of it; OnApply runs at each.
    Texts Modes;
    std::function<void()> OnApply;
    void ApplyConfiguration(const std::string& mode) override {
        Modes.push_back(mode);
        if (OnApply) OnApply();
    }
    // The progress windows the editor asked for ("title|prompt") and the window each sits in; the
    // queue runs without one.
    Texts Windows;
    std::vector<TWinControl*> Parents;
    void RunQueueInProgressWindow(TWinControl* parent, const std::string& title, const std::string& prompt) override {
        Windows.push_back(title + "|" + prompt);
        Parents.push_back(parent);
        TMainFormBase::RunQueueInProgressWindow(parent, title, prompt);
    }
};

// One queued command: its type, its row ("device" for the device row, "target" for another row,
// "" for none), its ticks and its arguments.
struct QueuedStep {
    int Type = 0;
    std::string Row;
    int Ticks = 0;
    Texts Args;
    bool operator==(const QueuedStep&) const = default;
};

inline void PrintTo(const QueuedStep& s, std::ostream* os) {
    *os << "{type " << s.Type << ", row \"" << s.Row << "\", ticks " << s.Ticks << ",";
    for (const std::string& a : s.Args) *os << " \"" << a << "\"";
    *os << "}";
}

// The values the editors share with the main window and each other, at their start values.
inline void ResetEditorLinks() {
    PasteTarget = {};
    CountryId.clear();
    ConfigWriteDeviceCount = 0;
    WrittenDeviceName.clear();
    WrittenDeviceNameCoded = false;
    WrittenDeviceMac.clear();
}

template <class FormT>
class EditorWindowTest : public ::testing::Test {
protected:
    using FormType = FormT;
    using Texts = std::vector<std::string>;
    enum class FormAt { Start, Later };

    void SetUp() override { SetUpWindow(FormAt::Start); }
    void TearDown() override { TearDownWindow(); }

    // The main window and the held-back queue afresh (whatever an earlier call made is gone), and
    // the form unless a test creates it later.
    void SetUpWindow(FormAt at) {
        TearDownWindow();
        Application->OnShowException = [](const std::string&) {};
        Main = std::make_unique<EditorMainWindow>(nullptr);
        Main->AppDir = Dir.Path();
        Main->AccessPassword = "pw";
        Dir.Write("Config/Temp/.keep", "");
        CommandQueue1 = new CommandQueue(Main.get());
        CommandQueue1->OnRun = [this](const CommandQueue& queue) {
            std::vector<QueuedStep> steps;
            for (int i = 0; i < queue.Count(); ++i) {
                const Command* c = queue.Items(i);
                QueuedStep s{c->Type, !c->Item ? "" : c->Item == DeviceRow ? "device" : "target", c->Ticks, {}};
                for (int k = 0; k < c->Args->Count(); ++k) s.Args.push_back(c->Args->Strings(k));
                steps.push_back(s);
            }
            Batches.push_back(steps);
            if (AtRun) AtRun();
            CommandQueue1->Clear();  // nothing is sent
        };
        if (at == FormAt::Start) Create();
        ScriptedDialogs().Reset();
    }
    void TearDownWindow() {
        Form.reset();
        delete CommandQueue1;
        CommandQueue1 = nullptr;
        Main.reset();
        DeviceRow = nullptr;
        Batches.clear();
        AtRun = nullptr;
        ResetEditorLinks();
        ScriptedDialogs().Reset();
    }

    // The form as at start-up (a test may write system.ini first); a derived form of the editor's
    // stands in for it where a test names one.
    template <class Form_ = FormT>
    Form_& Create() {
        auto* form = MakeForm<Form_>(nullptr);
        Form.reset(form);
        return *form;
    }

    // A row of the main window's device list, not selected.
    TListItem* AddRow(const std::string& mac, const std::string& ip, const std::string& firmware,
                      const std::string& model = "VNX-7350AP") const {
        TListItem* row = Main->DeviceListView->Items()->Add();
        row->SetCaption("29520");
        for (const std::string& text : {model, mac, ip, std::string("255.255.255.0"), firmware, std::string("AP")}) {
            row->SubItems()->Add(text);
        }
        return row;
    }
    // The selected device row of the main window, at 192.168.1.2.
    TListItem* Device(const std::string& firmware, const std::string& model = "VNX-7350AP") {
        TListItem* row = AddRow("00A0C5000001", "192.168.1.2", firmware, model);
        row->SetSelected(true);
        return row;
    }
    std::string Temp(const std::string& name) const { return Main->AppDir + "Config/Temp/" + name; }

    // ---- What the reader reads and the writer writes ----

    // A configuration text of lines (each ended with CR LF) as a device uploads it.
    static std::string Text(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }
    // Loads the lines (the model line first) through the device reader.
    int Load(const std::vector<std::string>& lines, bool withModel = true) {
        std::vector<std::string> all = lines;
        if (withModel) all.insert(all.begin(), "VNX-7350AP");
        Dir.Write("device.RD", Text(all));
        return Form->LoadConfigFile(Dir.File("device.RD"));
    }
    // The lines the writer wrote to a file for the device row (nullptr: a .dcf file).
    std::vector<std::string> Save(TListItem* device = nullptr) {
        const std::string file = Dir.File("device.WR");
        EXPECT_EQ(Form->SaveConfigFile(device, file), 0);
        return Lines(ReadConfigFileText(file));  // on disk only enciphered
    }
    // The key table's line of a key ("<none>" when it is not bound).
    std::string Key(const std::string& name) const {
        const int i = Form->IndexOfKey(name);
        return i < 0 ? "<none>" : Form->KeyTable->Strings(i);
    }
    // The key table's line bound to the control ("<none>" when none is).
    std::string LineOf(const TObject* control) const {
        const int i = Form->IndexOfControl(control);
        return i < 0 ? "<none>" : Form->KeyTable->Strings(i);
    }

    static std::vector<std::string> Lines(const std::string& text) {
        TStringList list;
        list.SetText(text);
        std::vector<std::string> lines;
        for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
        return lines;
    }
    static bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
    // The lines of the text that start with the prefix.
    static std::vector<std::string> LinesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& l : lines) {
            if (l.compare(0, prefix.size(), prefix) == 0) found.push_back(l);
        }
        return found;
    }

    // ---- What a person does and sees ----

    static Texts Items(const TStrings* items) {
        Texts texts;
        for (int i = 0; i < items->Count(); ++i) texts.push_back(items->Strings(i));
        return texts;
    }
    static Texts Items(const TComboBox* combo) { return Items(combo->Items()); }
    static Texts Items(const TListBox* list) { return Items(list->Items()); }
    static Texts Lines(const TListBox* box) { return Items(box->Items()); }
    // Rows of a view as "caption|sub|sub...".
    static Texts RowsOf(TListView* view) {
        Texts rows;
        for (int i = 0; i < view->Items()->Count(); ++i) {
            TListItem* r = view->Items()->Item(i);
            std::string text = r->Caption();
            for (int k = 0; k < r->SubItems()->Count(); ++k) text += "|" + r->SubItems()->Strings(k);
            rows.push_back(text);
        }
        return rows;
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
    // The item with that text selected from code: no handler runs.
    static void Select(TComboBox* combo, const std::string& text) {
        combo->SetItemIndex(combo->Items()->IndexOf(text));
        ASSERT_GE(combo->ItemIndex(), 0) << combo->Name() << ": " << text;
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

    // ---- The Multi-SSID page, the same in both editors ----

    // A person chooses the profile, fills in what is given and presses Save.
    struct MssidEntry {
        std::string Index;
        std::string Ssid;
        std::string Security = "None";
        std::string Vlan = "";
        std::string KeyIndex = "1";
        std::string KeySize = "64";
        std::string Key = "";  // typed into the user key
        std::string PassPhrase = "";
        std::string KeyType = "HEX";
        std::string Cipher = "";
    };
    void Save(const MssidEntry& e) {
        Pick(Form->CBoxMIndex, e.Index);
        Form->EdSSID->SetText(e.Ssid);
        Pick(Form->CBoxMSecru, e.Security);
        if (!e.Vlan.empty()) Form->EdGroupID->SetText(e.Vlan);
        if (Form->CBoxKeyIndex->Enabled() && Form->GBkeysetting->Visible()) {
            Pick(Form->CBoxKeyIndex, e.KeyIndex);
            Pick(Form->CBoxKeyType, e.KeyType);
            Pick(Form->CBoxKeySize, e.KeySize);
            Leave(Form->EdWepKeytoUser, e.Key);
        }
        if (!e.PassPhrase.empty()) Form->Ed11gMPassPhrase->SetText(e.PassPhrase);
        if (!e.Cipher.empty()) Pick(Form->CBox11gMCipherType, e.Cipher);
        Form->BtnAddMSSID->Click();
    }
    static Texts Captions(TListView* view) {
        Texts captions;
        for (int i = 0; i < view->Items()->Count(); ++i) captions.push_back(view->Items()->Item(i)->Caption());
        return captions;
    }
    // The Multi-SSID list's row of that caption.
    TListItem* MssidRow(const std::string& caption) {
        for (int i = 0; i < Form->LVMultiSSID->Items()->Count(); ++i) {
            TListItem* row = Form->LVMultiSSID->Items()->Item(i);
            if (row->Caption() == caption) return row;
        }
        ADD_FAILURE() << "no row " << caption;
        return Form->LVMultiSSID->Items()->Item(0);
    }

    TempDir Dir;
    std::unique_ptr<EditorMainWindow> Main;
    std::unique_ptr<FormT> Form;
    TListItem* DeviceRow = nullptr;
    std::vector<std::vector<QueuedStep>> Batches;
    std::function<void()> AtRun;  // what the device does while a batch runs, before it is dropped
};

}  // namespace vantrel::test
