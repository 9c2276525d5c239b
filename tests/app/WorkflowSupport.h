// Shared by the tests of the main window's workflows: the program started in a temporary folder
// with simulated devices on loopback that fetch from and upload to its TFTP server, editors that
// read as the real ones do (the engine's upload and load steps) and record what they are asked,
// and a look at the command queue at the moment its progress window appears (before it runs).
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApSimulator.h"
#include "AppTestSupport.h"
#include "CmdQueue.h"
#include "ConfigForm.h"
#include "EditorForms.h"
#include "Progress.h"
#include "Renderer.h"

namespace vantrel::test {

// One queued command as text: "type row ticks [args...]" (row: its index in the list, or "-").
inline std::string DescribeCommand(const Command& c) {
    std::string text = std::to_string(c.Type) + " ";
    text += c.Item ? std::to_string(c.Item->Index()) : std::string("-");
    text += " " + std::to_string(c.Ticks);
    for (int i = 0; i < c.Args->Count(); ++i) text += " [" + c.Args->Strings(i) + "]";
    return text;
}

// Records, each time a progress window is shown, its caption, its prompt and the queue then.
class ProgressWatch : public IRenderer {
public:
    struct Shown {
        std::string Caption;
        std::string Prompt;
        std::vector<std::string> Queue;
    };
    std::vector<Shown> Windows;
    std::function<void()> OnShown;  // runs when a progress window is shown

    void Changed(TComponent*, TProp, int) override {}
    void Destroyed(TComponent*) override {}
    void FormHidden(TForm*) override {}
    void FormShown(TForm* form, bool) override {
        auto* progress = dynamic_cast<TProgressForm*>(form);
        if (!progress) return;
        Shown shown{progress->Caption(), progress->LB_Prompt->Caption(), {}};
        for (int i = 0; CommandQueue1 && i < CommandQueue1->Count(); ++i) {
            shown.Queue.push_back(DescribeCommand(*CommandQueue1->Items(i)));
        }
        Windows.push_back(std::move(shown));
        if (OnShown) OnShown();
    }
};

// What an editor's reader saw of the paste hand-over, both units.
struct PasteSeen {
    std::string Ip;
    bool Pending = false;
    std::string OlderIp;
    bool OlderPending = false;
    bool operator==(const PasteSeen&) const = default;
};

// An editor that reads as the real editors do: the first selected device (or the copy's source)
// uploads its configuration to Config/Temp/<MAC>.RD and the load step hands the file to this form.
template <class Base>
class TestEditor : public Base {
public:
    explicit TestEditor(TComponent* owner) : Base(owner) {}

    std::vector<std::string> Calls;  // "single", "multiple", "read MAC", "copy MAC MAC", "load"
    std::string Loaded;              // the text of the last file loaded
    PasteSeen SeenAtLoad;
    bool CopyMode = false;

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
        SeenAtLoad = {PasteTargetIP, PastePending, Vnx_7350v240::PasteTargetIP, Vnx_7350v240::PastePending};
        return 0;
    }

private:
    static void QueueRead(TListItem* from, TListItem* into) {
        const std::string file = MainForm->AppDir + "Config/Temp/" + GetDeviceField(from, "Mac Address") + ".RD";
        CommandQueue1->AddCommand(CmdReadConfig, from,
                                  static_cast<int>(MainForm->ConfigUploadTime + MainForm->TimingTolerance),
                                  MainForm->AccessPassword, file);
        CommandQueue1->AddCommand(CmdLoadConfig, into, 0, file);
    }
};

using NewerEditor = TestEditor<TConfig_VNX_7350>;
using OlderEditor = TestEditor<TVNX_7350V240>;

// The program with simulated devices on loopback, short times, and the test editors in place of
// the two configuration editors.
class WorkflowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Sim = std::make_unique<apsim::Simulator>(apsim::SimulatorOptions{});
        SetQUMPAddress("127.0.0.1:" + std::to_string(Sim->Port()));
        Sim->SetTftpPort(TftpPort);
        Sim->SetRebootTime(100);
        SetNetInterfaceSource([](KsNetInterface out[10]) {
            out[0].Address = "127.0.0.1";
            out[0].Netmask = "255.0.0.0";
            return 1;
        });
        Start();
        Main->Timer1->SetEnabled(false);  // no presence checks under the test's feet
        Main->QumpSetTimeout = 50;
        Main->ConfigUploadTime = 300;
        Main->FWDownloadTime = 300;
        Main->FWFlashUpdateTime = 300;
        Main->TimingTolerance = 50;
        Main->RebootTime = 20;
        delete Config_VNX_7350;
        Newer = new NewerEditor(Application);
        Config_VNX_7350 = Newer;
        delete VNX_7350V240;
        Older = new OlderEditor(Application);
        VNX_7350V240 = Older;
        SetRenderer(&Watch);
    }

    void TearDown() override {
        SetRenderer(nullptr);
        PasteTargetIP.clear();
        PastePending = false;
        Vnx_7350v240::PasteTargetIP.clear();
        Vnx_7350v240::PastePending = false;
        AppTest::TearDown();
        SetNetInterfaceSource({});
        Sim.reset();
    }

    // A simulated device and its row (selected), both at 127.0.0.<host>.
    TListItem* AddDevice(int host, const std::string& firmware = "V2.50", const std::string& model = "VNX-7350AP") {
        apsim::DeviceSettings s;
        s.Mac = MacOf(host);
        s.Ip = "127.0.0." + std::to_string(host);
        s.Netmask = "255.0.0.0";
        s.Model = model;
        s.Config = ConfigOf(host);
        Sim->AddDevice(s);
        TListItem* row = AddRow(model, s.Mac, s.Ip);
        row->SubItems()->SetString(4, firmware);
        row->SetSelected(true);
        return row;
    }

    apsim::Device& DeviceOf(int host) {
        for (size_t i = 0; i < Sim->DeviceCount(); ++i) {
            if (Sim->DeviceAt(i).Settings().Mac == MacOf(host)) return Sim->DeviceAt(i);
        }
        throw std::runtime_error("no device " + MacOf(host));
    }

    static std::string MacOf(int host) {
        char mac[13];
        std::snprintf(mac, sizeof mac, "0200000000%02X", host);
        return mac;
    }
    static std::string ConfigOf(int host) {
        std::string text = "VNX-7350AP\r\nip=127.0.0." + std::to_string(host) + "\r\n";
        while (text.size() < 1300) text += "key" + std::to_string(text.size()) + "=" + std::to_string(host) + "\r\n";
        return text;
    }

    // A plain message box as Boxes() lists it: the application's title is its caption.
    static std::string Plain(const std::string& text) { return Application->Title + "|" + text; }
    std::string Temp(const std::string& name) const { return Main->AppDir + "Config/Temp/" + name; }
    TListItem* Row(int index) const { return Main->DeviceListView->Items()->Item(index); }

    std::unique_ptr<apsim::Simulator> Sim;
    NewerEditor* Newer = nullptr;
    OlderEditor* Older = nullptr;
    ProgressWatch Watch;
};

}  // namespace vantrel::test
