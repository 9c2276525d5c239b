// Shared by the tests of the main window's workflows: the program with simulated devices on
// loopback, rows at 127.x addresses (the loopback network, so the file transfers find the PC's
// interface), and the record of the batch a workflow hands the command queue.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ApSimulator.h"
#include "AppTestSupport.h"
#include "CmdQueue.h"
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

class WorkflowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Sim = std::make_unique<apsim::Simulator>(apsim::SimulatorOptions{});
        SetQUMPAddress("127.0.0.1:" + std::to_string(Sim->Port()));
        Sim->SetTftpPort(TftpPort);
        Sim->SetRebootTime(100);
        Start();
        Main->Timer1->SetEnabled(false);
        CommandQueue1->OnRun = [this](const CommandQueue& queue) {
            Batches.push_back(Record(queue));
            if (ProgressForm) Progress.push_back(ProgressForm->Caption() + "|" + ProgressForm->LB_Prompt->Caption());
            if (HoldBack) CommandQueue1->Clear();
        };
    }

    void TearDown() override {
        if (CommandQueue1) CommandQueue1->OnRun = nullptr;
        // A request of a silent device would keep the end waiting for its time-out.
        if (CommandClient) {
            CommandClient->Pending.clear();
            CommandClient->PendingEx.clear();
        }
        AppTest::TearDown();
        Sim.reset();
    }

    // Times short enough for the simulated devices, long enough for a loaded machine.
    void ShortTimes() const {
        Main->QumpSetTimeout = 100;
        Main->TimingTolerance = 100;
        Main->ConfigDownloadTime = 400;
        Main->ConfigFlashUpdateTime = 400;
        Main->RebootTime = 20;
    }

    // A present row on the loopback network, selected unless told otherwise.
    TListItem* Row(const std::string& mac, const std::string& ip, bool selected = true) const {
        TListItem* row = Main->DeviceListView->Items()->Add();
        row->SetImageIndex(IconPresent);
        row->SetCaption("29520");
        for (const std::string& text : {std::string("VNX-7350AP"), mac, ip, std::string("255.0.0.0"),
                                        std::string("2.50"), "AP " + mac.substr(8)}) {
            row->SubItems()->Add(text);
        }
        row->SetSelected(selected);
        return row;
    }

    apsim::Device& Device(const std::string& mac, const std::string& ip, const std::string& config = "") const {
        apsim::DeviceSettings s;
        s.Mac = mac;
        s.Ip = ip;
        s.Netmask = "255.0.0.0";
        s.Config = config;
        return Sim->AddDevice(s);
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
    std::vector<Step> Batch() const { return Batches.size() == 1 ? Batches[0] : std::vector<Step>{}; }

    std::unique_ptr<apsim::Simulator> Sim;
    std::vector<std::vector<Step>> Batches;  // each batch as Run found it
    std::vector<std::string> Progress;       // the progress window of each run: "caption|prompt"
    bool HoldBack = true;                    // empty the queue instead of running it
};

inline std::string MacOf(int n) {
    char mac[13];
    std::snprintf(mac, sizeof mac, "0200000000%02X", n);
    return mac;
}

}  // namespace vantrel::test
