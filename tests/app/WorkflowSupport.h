// Shared by the tests of the main window's workflows: the program started in a temporary folder
// with simulated devices on loopback that fetch from and upload to its TFTP server (rows at 127.x
// addresses, the PC's interface on the loopback network), the program's own configuration editors
// (for firmware 2.50 and later and for older firmware) and wizard, a stand-in editor that reads as
// the real ones do (the engine's upload and load steps) and writes what a test gives it, failures
// included, and the record of each batch a workflow hands the command queue, as Run finds it, with
// the progress window then shown.
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApConfig.h"
#include "ApSimulator.h"
#include "ApStore.h"
#include "AppTestSupport.h"
#include "CmdQueue.h"
#include "ConfigEnvelope.h"
#include "ConfigForm.h"
#include "DeviceConfigText.h"
#include "EditorForms.h"
#include "EditorLinks.h"
#include "EngineTestSupport.h"
#include "Progress.h"

namespace vantrel::test {

// One queued command as a workflow built it: its type, the index of its row (-1: none), its
// ticks and its text arguments.
struct Step {
    int Type = 0;
    int Row = -1;
    int Ticks = 0;
    std::vector<std::string> Args;
    bool operator==(const Step&) const = default;
};

inline void PrintTo(const Step& s, std::ostream* os) {
    *os << "{type " << s.Type << ", row " << s.Row << ", ticks " << s.Ticks << ",";
    for (const std::string& a : s.Args) *os << " \"" << a << "\"";
    *os << "}";
}

// One run of the command queue: the progress window shown then ("caption|prompt", empty when
// the queue ran without one) and the whole batch before its first command executed.
struct QueueRun {
    std::string Window;
    std::vector<Step> Steps;
};

inline std::string MacOf(int n) {
    char mac[13];
    std::snprintf(mac, sizeof mac, "0200000000%02X", static_cast<unsigned>(n) & 0xFFu);
    return mac;
}

// A configuration a simulated device stores, as its keys and each key's values in file order (a
// list key has many). With flags, a line without "=" counts as a key with one empty value; with
// decoded, a quoted text is given as the text it stands for (a device that takes a write in the
// other coding keeps its texts, re-coded).
using KeyValues = std::map<std::string, std::vector<std::string>>;
struct KeyValueReading {
    bool Flags = false;
    bool Decoded = false;
};

inline KeyValues KeyValuesOf(const std::string& stored, KeyValueReading how = {}) {
    std::string text;
    EXPECT_TRUE(apsim::ConfigurationText(stored, text));
    TStringList lines;
    lines.SetText(text);
    bool ascii = false;
    KeyValues values;
    for (int i = 1; i < lines.Count(); ++i) {  // the model line first
        const std::string& line = lines[i];
        if (Trim(line) == "USEASCII") ascii = true;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            if (how.Flags) values[Trim(line)].emplace_back();
            continue;
        }
        std::string value = Trim(line.substr(eq + 1));
        if (how.Decoded && value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = UnquotedDeviceText(value, ascii);
        values[Trim(line.substr(0, eq))].push_back(value);
    }
    return values;
}

// A configuration of some size that names the device at 127.0.0.<host>.
inline std::string ConfigOf(int host) {
    std::string text = "VNX-7350AP\r\nip=127.0.0." + std::to_string(host) + "\r\n";
    while (text.size() < 1300) text += "key" + std::to_string(text.size()) + "=" + std::to_string(host) + "\r\n";
    return text;
}

// An editor that reads as the real editors do: the first selected device (or the copy's source)
// uploads its configuration to Config/Temp/<MAC>.RD and the load step hands the file to this form.
// Asked to write a device's configuration, it writes the text given for the device.
template <class Base>
class TestEditor : public Base {
public:
    explicit TestEditor(TComponent* owner) : Base(owner) {
        // The re-save step of a write enciphers the file through this list.
        if (!this->ConfigListBox) this->ConfigListBox = new TListBox(this);
    }

    std::vector<std::string> Calls;  // "single", "multiple", "read MAC", "copy MAC MAC", "load"
    std::string Loaded;              // the text of the last file loaded
    TPasteTarget SeenAtLoad;         // what the reader saw of the paste hand-over
    bool CopyMode = false;

    std::map<std::string, std::string> Texts;  // to write, by MAC; others get Default
    std::string Default = "VNX-7350AP\r\nname=AP\r\n";
    std::map<std::string, int> Results;  // of the writes, by MAC; others 0
    std::string Throws;                  // the MAC whose write throws
    std::vector<std::string> Written;    // the files asked for, in order

    void SetDeviceConfigMode() override {
        Base::SetDeviceConfigMode();
        Calls.emplace_back("single");
    }
    void SetMultipleDeviceConfigMode() override {
        Base::SetMultipleDeviceConfigMode();
        Calls.emplace_back("multiple");
    }
    void ReadConfiguration() override {
        TListItem* row = MainForm->DeviceListView->Selected();
        Calls.push_back("read " + GetDeviceField(row, "Mac Address"));
        CopyMode = false;
        SetDeviceStatus(row, ".....");
        QueueRead(row, row);
        CommandQueue1->Run();
    }
    void CopyConfiguration(TListItem* source, TListItem* target) override {
        Calls.push_back("copy " + GetDeviceField(source, "Mac Address") + " " + GetDeviceField(target, "Mac Address"));
        SetDeviceStatus(source, ".....");
        SetDeviceStatus(target, ".....");
        QueueRead(source, target);
        CommandQueue1->Run();
        CopyMode = true;
    }
    int LoadConfigFile(const std::string& file) override {
        Calls.emplace_back("load");
        if (!FileExists(file)) return -1;
        std::ifstream in(file, std::ios::binary);
        Loaded.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        SeenAtLoad = PasteTarget;
        return 0;
    }
    int SaveConfigFile(TListItem* device, const std::string& fileName) override {
        Written.push_back(fileName);
        const std::string mac = GetDeviceField(device, "Mac Address");
        if (mac == Throws) throw Exception("Cannot create file \"" + fileName + "\"");
        if (Results.count(mac) && Results[mac] != 0) return Results[mac];
        const std::string& text = Texts.count(mac) ? Texts[mac] : Default;
        WriteFileBytes(fileName, text);
        this->ConfigListBox->Items()->SetText(text);  // what was written, as a writer leaves it
        return 0;
    }

private:
    static void QueueRead(TListItem* from, TListItem* into) {
        const std::string file = MainForm->AppDir + "Config/Temp/" + GetDeviceField(from, "Mac Address") + ".RD";
        CommandQueue1->AddCommand(CmdReadConfig, from,
                                  SettingTicks(MainForm->ConfigUploadTime, MainForm->TimingTolerance),
                                  MainForm->AccessPassword, file);
        CommandQueue1->AddCommand(CmdLoadConfig, into, 0, file);
    }
};

using StandInEditor = TestEditor<TConfig_Form>;

// The program with simulated devices on loopback, its own configuration editors, and every run of
// the command queue recorded.
class WorkflowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Sim = std::make_unique<apsim::Simulator>(apsim::SimulatorOptions{});
        SetQUMPAddress("127.0.0.1:" + std::to_string(Sim->Port()));
        Sim->SetRebootTime(100);
        UseLoopbackInterface();
        Start();
        Sim->SetTftpPort(TftpPort);
        Main->Timer1->SetEnabled(false);  // no presence checks under the test's feet
        Newer = Config_VNX_7350;
        Older = VNX_7350V240;
        CommandQueue1->OnRun = [this](const CommandQueue& queue) {
            QueueRun run;
            if (ProgressForm) run.Window = ProgressForm->Caption() + "|" + ProgressForm->LB_Prompt->Caption();
            run.Steps = Record(queue);
            Runs.push_back(std::move(run));
            if (AtRun) AtRun();
            if (HoldBack) CommandQueue1->Clear();
        };
    }

    void TearDown() override {
        if (CommandQueue1) CommandQueue1->OnRun = nullptr;
        DropPendingRequests();
        PasteTarget = {};
        AppTest::TearDown();
        ResetNetInterfaces();
        Sim.reset();
    }

    void ShortTimes() const { SetShortTimes(*Main); }

    // A present row of the model on the loopback network (mask 255.0.0.0), selected unless told
    // otherwise.
    TListItem* ListRow(const std::string& mac, const std::string& ip, bool selected = true,
                       const std::string& model = "VNX-7350AP") const {
        TListItem* row = AddRow(model, mac, ip, "AP " + mac.substr(8));
        row->SetCaption("29520");
        SetDeviceField(row, "Netmask", "255.0.0.0");
        row->SetSelected(selected);
        return row;
    }

    // A simulated device (mask 255.0.0.0).
    apsim::Device& Device(const std::string& mac, const std::string& ip, const std::string& config = "",
                          const std::string& model = "VNX-7350AP") const {
        apsim::DeviceSettings s;
        s.Mac = mac;
        s.Ip = ip;
        s.Netmask = "255.0.0.0";
        s.Model = model;
        s.Config = config;
        return Sim->AddDevice(s);
    }

    // A simulated device holding ConfigOf(host) and its row (selected), both at 127.0.0.<host>.
    TListItem* AddDevice(int host, const std::string& firmware = "V2.50", const std::string& model = "VNX-7350AP") {
        const std::string ip = "127.0.0." + std::to_string(host);
        Device(MacOf(host), ip, ConfigOf(host), model);
        TListItem* row = ListRow(MacOf(host), ip, true, model);
        SetDeviceField(row, "F/W Version", firmware);
        return row;
    }

    apsim::Device& DeviceOf(int host) const {
        for (size_t i = 0; i < Sim->DeviceCount(); ++i) {
            if (Sim->DeviceAt(i).Settings().Mac == MacOf(host)) return Sim->DeviceAt(i);
        }
        throw std::runtime_error("no device " + MacOf(host));
    }

    std::vector<Step> Record(const CommandQueue& queue) const {
        std::vector<Step> steps;
        for (int i = 0; i < queue.Count(); ++i) {
            const Command* c = queue.Items(i);
            Step s{c->Type, c->Item ? Main->DeviceListView->Items()->IndexOf(c->Item) : -1, c->Ticks, {}};
            for (int k = 0; k < c->Args->Count(); ++k) s.Args.push_back(c->Args->Strings(k));
            steps.push_back(s);
        }
        return steps;
    }

    // The single batch run so far.
    std::vector<Step> Batch() const { return Runs.size() == 1 ? Runs[0].Steps : std::vector<Step>{}; }
    // The progress windows shown by the runs so far, "caption|prompt".
    std::vector<std::string> Windows() const {
        std::vector<std::string> shown;
        for (const QueueRun& run : Runs) {
            if (!run.Window.empty()) shown.push_back(run.Window);
        }
        return shown;
    }

    // The line of a key in an editor's key map ("<none>" when it has none).
    static std::string KeyLine(const TConfig_Form* editor, const std::string& key) {
        const int i = editor->IndexOfKey(key);
        return i < 0 ? "<none>" : editor->KeyTable->Strings(i);
    }

    // The text the editor's writer wrote for the device at 127.0.0.<host>, read through the
    // envelope when the file was enciphered afterwards.
    std::string WrittenText(int host) const {
        const std::string bytes = Dir.Read("Config/Temp/" + MacOf(host) + ".WR");
        std::string text;
        bool digestMatches = false;
        if (!IsPlainConfigHead(bytes.substr(0, bytes.find('\r'))) && DecipherConfigText(bytes, text, digestMatches) &&
            digestMatches) {
            return text;
        }
        return bytes;
    }

    // The device holds every line the program wrote: a device keeps what a write does not bring
    // (apsim's store), so writing the same text again would change nothing.
    static bool Holds(const apsim::Device& device, const std::string& written) {
        return apsim::MergedConfiguration(device.Settings().Config, written) == device.Settings().Config;
    }

    // Once the program's editor opens and has handled what was pending: the edit (as a person
    // makes it), then Apply. An Apply that refuses ends the editor as Exit would, so a test never
    // hangs in it. The editor for firmware 2.50 and later, or the older firmware's.
    void ApplyWhenOpened(std::function<void()> edit = {}) const { ApplyWhenOpened(Newer->BtnWriteConfig, edit); }
    void OlderApplyWhenOpened(std::function<void()> edit = {}) const { ApplyWhenOpened(Older->BtnWriteConfig, edit); }
    static void ApplyWhenOpened(TButton* apply, std::function<void()> edit) {
        ScriptedDialogs().QueueModal([apply, edit](TForm& form) {
            Application->ProcessMessages();
            if (edit) edit();
            apply->UserClick();
            if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
        });
    }

    // A simulated device of firmware 2.50 with its whole configuration, named "AP <host>", and its
    // row (selected), both at 127.0.0.<host>.
    TListItem* WholeDevice(int host, const std::string& password = "") {
        return SimulatedDevice(host, password, false, "", "V2.50");
    }
    // The same for firmware below 2.50 with that firmware's whole configuration.
    TListItem* OlderDevice(int host, const std::string& password = "", const std::string& mssidVersion = "2") {
        return SimulatedDevice(host, password, true, mssidVersion, "V2.45");
    }

    // What the older editor's read of the device at 127.0.0.<host> (row index row) queues: the
    // upload, one second, the load.
    std::vector<Step> OlderReadSteps(int host, int row, const std::string& password = "") const {
        const std::string rd = Temp(MacOf(host) + ".RD");
        const int ticks = SettingTicks(Main->ConfigUploadTime, Main->TimingTolerance);
        return {{CmdReadConfig, row, ticks, {password, rd}}, {CmdDelay, -1, 100, {}}, {CmdLoadConfig, row, 0, {rd}}};
    }

    // The five seconds a single device is given to take its new address: a simulated one needs
    // none.
    void NoAddressDelay() {
        AtRun = [] {
            for (int i = 0; i < CommandQueue1->Count(); ++i) {
                Command* step = CommandQueue1->Items(i);
                if (step->Type == CmdDelay && step->Ticks == 500) step->Ticks = 1;
            }
        };
    }

    // The value of the first line of that name in a configuration text ("<none>" without one).
    static std::string LineValue(const std::string& text, const std::string& name) {
        TStringList lines;
        lines.SetText(text);
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string& line = lines[i];
            const size_t eq = line.find('=');
            if (eq != std::string::npos && Trim(line.substr(0, eq)) == name) return line.substr(eq + 1);
        }
        return "<none>";
    }

    // The pages that hold the control are brought to the front, as a person does before using it.
    static void Reveal(TControl* control) {
        for (TControl* c = control; c; c = c->Parent()) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl()) {
                sheet->PageControl()->SetActivePage(sheet);
            }
        }
    }
    // A person types into an edit of an editor and leaves it.
    static void TypeInto(TEdit* edit, const std::string& text, TWinControl* next) {
        Reveal(edit);
        edit->SetFocus();
        edit->SelectAll();
        edit->UserType(text);
        next->SetFocus();
    }
    // A person types the address into the panel's four fields and leaves it for `next`.
    static void TypeAddress(TPanel* panel, const std::string& address, TWinControl* next) {
        Reveal(panel);
        std::vector<std::string> parts(1);
        for (char c : address) {
            if (c == '.')
                parts.emplace_back();
            else
                parts.back() += c;
        }
        for (int i = 0; i < panel->ControlCount(); ++i) {
            auto* octet = dynamic_cast<TEdit*>(panel->Controls(i));
            if (!octet || octet->Tag() < 0 || octet->Tag() > 3) continue;
            octet->SetFocus();
            octet->SelectAll();
            octet->UserType(parts[static_cast<size_t>(octet->Tag())]);
        }
        next->SetFocus();
    }
    // A person chooses a combo's item and leaves the combo.
    static void ChooseIn(TComboBox* combo, const std::string& text, TWinControl* next) {
        Reveal(combo);
        combo->SetFocus();
        ASSERT_TRUE(combo->UserSelectText(text)) << text;
        next->SetFocus();
    }

    // The modal forms shown so far, by name.
    std::vector<std::string> Modals() const { return ScriptedDialogs().ModalForms(); }
    // The middle of a row of the device list, left.
    TPoint CentreOf(int index) const {
        const TRect r = Main->DeviceListView->ItemRect(index);
        return {r.Left + 10, (r.Top + r.Bottom) / 2};
    }

    // A plain message box as Boxes() lists it: the application's title is its caption.
    static std::string Plain(const std::string& text) { return Application->Title + "|" + text; }
    std::string Temp(const std::string& name) const { return Main->AppDir + "Config/Temp/" + name; }
    TListItem* Row(int index) const { return Main->DeviceListView->Items()->Item(index); }

    std::unique_ptr<apsim::Simulator> Sim;
    // A simulated device of firmware 2.50 and later, or below 2.50 with its multi-SSID version, with
    // the firmware's whole configuration, and its row.
    TListItem* SimulatedDevice(int host, const std::string& password, bool older, const std::string& mssidVersion,
                               const std::string& firmware) {
        apsim::DeviceSettings s = SettingsOf(host);
        s.Password = password;
        if (older) s.MssidVersion = mssidVersion;
        s.Config = older ? apsim::OlderWholeConfiguration(s) : apsim::WholeConfiguration(s);
        return AddSimulated(s, firmware, true);
    }
    // A simulated device at 127.0.0.<host> named "AP <host>" (mask 255.0.0.0), not yet added.
    static apsim::DeviceSettings SettingsOf(int host) {
        apsim::DeviceSettings s;
        s.Mac = MacOf(host);
        s.Ip = "127.0.0." + std::to_string(host);
        s.Netmask = "255.0.0.0";
        s.Name = "AP " + std::to_string(host);
        return s;
    }
    // The device added to the simulator with its row (selected or not), which shows the firmware
    // and the device's name.
    TListItem* AddSimulated(const apsim::DeviceSettings& s, const std::string& firmware, bool selected) {
        Sim->AddDevice(s);
        TListItem* row = ListRow(s.Mac, s.Ip, selected);
        SetDeviceField(row, "F/W Version", firmware);
        SetDeviceField(row, "Device Name", s.Name);
        return row;
    }

    TConfig_VNX_7350* Newer = nullptr;  // the program's own
    StandInEditor* StandIn = nullptr;   // writes what a test gives it, made by the tests that use it
    TVNX_7350V240* Older = nullptr;     // the program's own
    std::vector<QueueRun> Runs;         // each run of the queue as Run found it
    std::function<void()> AtRun;        // runs as each run is recorded, before its first command
    bool HoldBack = false;              // empty the queue instead of running it
};

}  // namespace vantrel::test
