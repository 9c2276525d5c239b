// Shared by the QUMP client tests: a client talking to simulated devices on a loopback port of
// their own, the discovery list, and a recorder of completions.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ApSimulator.h"
#include "Application.h"
#include "KsQUMPClient.h"
#include "SysUtils.h"

namespace vantrel::test {

inline const _QUMPResponseVar DiscoveryRows[] = {
    {235, "Product Code", QUMP_UINT16, nullptr, nullptr},    {1, "Model Name", QUMP_DISPLAYSTR, nullptr, nullptr},
    {2, "Mac Address", QUMP_MACADDRESS, nullptr, nullptr},   {3, "IP Address", QUMP_IPADDRESS, nullptr, nullptr},
    {4, "Netmask", QUMP_IPADDRESS, nullptr, nullptr},        {12, "F/W version", QUMP_DISPLAYSTR, nullptr, nullptr},
    {251, "Device Name", QUMP_DISPLAYSTR, nullptr, nullptr}, {0, nullptr, 0, nullptr, nullptr},
};
inline KsQUMPResponseVarList DiscoveryVarList(DiscoveryRows);
inline const _QUMPVar DiscoveryTable[] = {
    {0, "Discovery", 0, QUMP_READONLY, nullptr, &DiscoveryVarList, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

// One completion as the handler saw it.
struct Completion {
    KsQUMPError Result;
    KsQUMPVarList Values;
    uint64_t At = 0;
    std::string Sub(int item) const { return Values.Var(0)->SubList->Item(item)->Value; }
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

class QUMPFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Sim = std::make_unique<apsim::Simulator>(apsim::SimulatorOptions{});
        SetQUMPAddress("127.0.0.1:" + std::to_string(Sim->Port()));
        Client = std::make_unique<KsQUMPClient>(nullptr);
    }

    void TearDown() override {
        if (Client) {
            // Nothing left for the destructor to wait for.
            Client->Pending.clear();
            Client->PendingEx.clear();
            Client.reset();
        }
        SetQUMPAddress("");
        Sim.reset();
    }

    apsim::Device& AddDevice(const std::string& mac, apsim::Behaviour mode = apsim::Behaviour::Normal,
                             const std::string& password = "") {
        apsim::DeviceSettings s;
        s.Mac = mac;
        s.Name = "AP " + mac.substr(8);
        s.Mode = mode;
        s.Password = password;
        return Sim->AddDevice(s);
    }

    TQUMPResponseEvent Recorder() {
        return [this](KsQUMPError* result, KsQUMPVarList* values) {
            Calls.push_back(Completion{*result, *values, GetTickCount64()});
        };
    }

    bool WaitForCalls(size_t count, unsigned milliseconds) {
        return PumpUntil([&] { return Calls.size() >= count; }, milliseconds);
    }

    std::unique_ptr<apsim::Simulator> Sim;
    std::unique_ptr<KsQUMPClient> Client;
    std::vector<Completion> Calls;
};

}  // namespace vantrel::test
