// Shared by the engine tests: a small main window with a real device list and log list, the
// program's command queue, a TFTP server on an ephemeral loopback port and simulated devices
// whose QUMP socket is the destination of every request.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ApSimulator.h"
#include "Application.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigForm.h"
#include "Dialogs.h"
#include "EngineTestSupport.h"
#include "KsTFTPServer.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestSupport.h"

namespace vantrel::test {

// The main window as the engine sees it.
class TestMainForm : public TMainFormBase {
public:
    explicit TestMainForm(TComponent* owner) : TMainFormBase(owner) {
        DeviceListView = new TListView(this);
        DeviceListView->SetViewStyle(vsReport);
        DeviceListView->SetMultiSelect(true);
        for (const char* caption : {"Exist", "Model Name", "Mac Address", "IP Address", "Netmask", "F/W Version",
                                    "Device Name", "Action", "Status", "Retry"}) {
            DeviceListView->Columns()->Add()->SetCaption(caption);
        }
        MO_ActionMessage = new TListBox(this);
    }

    // A discovered row (six sub-items), selected unless told otherwise.
    TListItem* AddRow(const std::string& mac, const std::string& ip = "127.0.0.2",
                      const std::string& mask = "255.0.0.0", bool selected = true) {
        TListItem* row = DeviceListView->Items()->Add();
        row->SetCaption("29520");
        for (const std::string& text :
             {std::string("VNX-7350AP"), mac, ip, mask, std::string("2.50"), "AP " + mac.substr(8)}) {
            row->SubItems()->Add(text);
        }
        row->SetSelected(selected);
        return row;
    }

    // The log lines without their time prefix.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (int i = 0; i < MO_ActionMessage->Items()->Count(); ++i) {
            const std::string& line = MO_ActionMessage->Items()->Strings(i);
            const size_t blank = line.find(' ', 6);
            lines.push_back(blank == std::string::npos ? line : line.substr(blank + 1));
        }
        return lines;
    }
};

// An editor that records what the engine asks of it and answers with set results.
class RecordingEditor : public TConfig_Form {
public:
    explicit RecordingEditor(TComponent* owner) : TConfig_Form(owner) {}
    int Result = 0;                  // what every load returns
    int RogueResult = 0;             // LoadRogueApListFile
    int ApListResult = 0;            // LoadApListFile
    std::vector<std::string> Calls;  // "operation file"
    std::vector<std::string> ChannelLists;
    std::function<void()> DuringLoad;  // runs inside a load, before it returns

    int Load(const std::string& what, const std::string& file, int result) {
        Calls.push_back(what + " " + file);
        if (DuringLoad) DuringLoad();
        return result;
    }
    int LoadConfigFile(const std::string& f) override { return Load("config", f, Result); }
    int LoadSiteSurveyFile(const std::string& f) override { return Load("survey", f, Result); }
    int LoadRogueApListFile(const std::string& f) override { return Load("rogue", f, RogueResult); }
    int LoadApListFile(const std::string& f) override { return Load("aplist", f, ApListResult); }
    int LoadClientInfoFile(const std::string& f) override { return Load("clients", f, Result); }
    int LoadLogFile(const std::string& f) override { return Load("log", f, Result); }
    void SetChannelList(const std::string& channels) override { ChannelLists.push_back(channels); }
};

// Pumps the message loop until done() or the time is up; false on time-out.
inline bool PumpUntil(const std::function<bool()>& done, unsigned milliseconds) {
    const uint64_t end = GetTickCount64() + milliseconds;
    while (!done()) {
        const uint64_t now = GetTickCount64();
        if (now >= end) return false;
        Application->WaitMessage(static_cast<unsigned>(end - now));
    }
    return true;
}

// The steps of a configuration write with a restart, as the main window queues them: per row the
// transfer of its file and the flash write, the wait for every flash, the restarts, the reboot
// wait and the final mark.
inline void QueueConfigWrite(const TMainFormBase& form, const std::vector<std::pair<TListItem*, std::string>>& writes) {
    CommandQueue& q = *CommandQueue1;
    const std::string& pw = form.AccessPassword;
    for (const auto& [row, file] : writes) {
        SetDeviceStatus(row, ".....");
        q.AddCommand(CmdWriteConfig, row, SettingTicks(form.ConfigDownloadTime, form.TimingTolerance), pw, file);
        q.AddCommand(CmdFlashConfig, row, 0, pw);
    }
    q.AddCommand(CmdWaitAll, nullptr, SettingTicks(form.ConfigFlashUpdateTime, form.TimingTolerance), "..");
    q.AddCommand(CmdResetCount, nullptr, 0);
    for (const auto& [row, file] : writes) {
        q.AddCommand(CmdSetRetry, row, 0, "1");
        q.AddCommand(CmdReset, row, 0, pw);
    }
    q.AddCommand(CmdClearIfCount, nullptr, 0, "0");
    q.AddCommand(CmdDelay, nullptr, SettingTicks(form.RebootTime));
    for (const auto& [row, file] : writes) {
        q.AddCommand(CmdReplaceStatus, row, 0, "..", ".....");
        q.AddCommand(CmdConfigDone, row, 0, file, file.substr(0, file.size() - 3) + ".RD");
    }
}

// The form and the queue only: no network.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedDialogs().Reset();
        Form = new TestMainForm(nullptr);
        SetShortTimes(*Form);
        UseLoopbackInterface();
        OpenNetwork();
        CommandQueue1 = new CommandQueue(Form);
    }

    void TearDown() override {
        DropPendingRequests();
        delete CommandQueue1;
        CommandQueue1 = nullptr;
        delete Form;
        Server.reset();
        Sim.reset();
        SetQUMPAddress("");
        ResetNetInterfaces();
        CountryId.clear();
        ScriptedDialogs().Reset();
    }

    // Derived fixtures start their devices and server here.
    virtual void OpenNetwork() { SetQUMPAddress("127.0.0.1:9"); }

    TestMainForm* Form = nullptr;
    std::unique_ptr<apsim::Simulator> Sim;
    std::unique_ptr<KsTFTPServer> Server;
};

// Simulated devices on a loopback port and the PC's TFTP server on another, both ephemeral; the
// server admits only what the transfer steps offer, as the program's does.
class DeviceFixture : public EngineFixture {
protected:
    void OpenNetwork() override {
        Sim = std::make_unique<apsim::Simulator>(apsim::SimulatorOptions{});
        SetQUMPAddress("127.0.0.1:" + std::to_string(Sim->Port()));
        Server = std::make_unique<KsTFTPServer>(nullptr);
        Server->SetTimeout(100, 3);
        Server->SetRestricted(true);  // as the program's: the devices get only what the steps offer
        Server->Start(Dir.Path(), 0);
        Sim->SetTftpPort(Server->Port());
        Sim->SetRebootTime(100);
        Form->TftpServer = Server.get();
    }

    apsim::Device& AddDevice(const std::string& mac, const std::string& ip = "127.0.0.2",
                             const std::string& mask = "255.0.0.0") {
        apsim::DeviceSettings s;
        s.Mac = mac;
        s.Ip = ip;
        s.Netmask = mask;
        s.Name = "AP " + mac.substr(8);
        return Sim->AddDevice(s);
    }

    // Runs the queue; false when it did not end in time.
    bool RunQueue() {
        CommandQueue1->Run();
        return PumpUntil([] { return !CommandQueue1->IsBlocked(); }, 10000);
    }

    TempDir Dir;
};

}  // namespace vantrel::test
