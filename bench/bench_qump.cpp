// The QUMP codec and client: building and parsing a discover and a 20-variable get, one
// discover reply through the client, and a discover answered by 1000 simulated devices whose
// replies arrive within 100 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>
#include <set>

#include "ApProcess.h"
#include "Application.h"
#include "KsQUMPClient.h"
#include "KsQUMPCodec.h"
#include "SysUtils.h"

namespace {

// Measures the QUMP message code at three depths: pure encoding and parsing, one reply handed
// straight to a client, and a full discover over loopback against simulated devices. The constant
// tables here describe the variables; each benchmark wraps one in a KsQUMPVarList, and the
// builders turn that list into a body and then a datagram. Replies to parse are made by the same
// datagram builder, from bodies encoded variable by variable. The two client benchmarks also set a
// process-wide QUMP address and put it back to empty when they finish, so that later benchmarks
// don't inherit it.
const _QUMPResponseVar DiscoveryRows[] = {
    {235, "Product Code", QUMP_UINT16, nullptr, nullptr},    {1, "Model Name", QUMP_DISPLAYSTR, nullptr, nullptr},
    {2, "Mac Address", QUMP_MACADDRESS, nullptr, nullptr},   {3, "IP Address", QUMP_IPADDRESS, nullptr, nullptr},
    {4, "Netmask", QUMP_IPADDRESS, nullptr, nullptr},        {12, "F/W version", QUMP_DISPLAYSTR, nullptr, nullptr},
    {251, "Device Name", QUMP_DISPLAYSTR, nullptr, nullptr}, {0, nullptr, 0, nullptr, nullptr},
};
KsQUMPResponseVarList DiscoveryVarList(DiscoveryRows);
// The single row has no type of its own and points to DiscoveryVarList, so a discover's values are
// reached through Var(0)->SubList. The row with a null name closes the table, which is passed on
// without a length.
const _QUMPVar DiscoveryTable[] = {
    {0, "Discovery", 0, QUMP_READONLY, nullptr, &DiscoveryVarList, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

// Twenty variables of the usual kinds, with their values as a device sends them.
struct Sample {
    uint8_t type;
    const char* text;
};
const Sample Samples[20] = {
    {QUMP_UINT8, "11"},          {QUMP_UINT16, "2412"},         {QUMP_UINT32, "4000000000"},
    {QUMP_INT32, "-70"},         {QUMP_BOOL8, "true"},          {QUMP_BOOL16, "false"},
    {QUMP_IPADDRESS, "10.1.2.3"}, {QUMP_IPADDRESS, "255.255.0.0"}, {QUMP_MACADDRESS, "001122334455"},
    {QUMP_DISPLAYSTR, "Lobby access point"}, {QUMP_DISPLAYSTR, "2.50"}, {QUMP_OCTETSTR, "0FFE"},
    {QUMP_TIMETICKS, "1 day 2:03:04.05"}, {QUMP_INT16, "-2"},    {QUMP_INT8, "-5"},
    {QUMP_DISPLAYSTR, "WPA2-PSK"}, {QUMP_UINT8, "3"},            {QUMP_BITSTR, "FFFF0000"},
    {QUMP_UINT16, "64512"},      {QUMP_DOUBLE, "2.5"},
};

std::vector<_QUMPVar> GetTable() {
    // Callers keep the returned vector in a local declared before the list made from its data(),
    // so the rows outlive that list.
    std::vector<_QUMPVar> table;
    for (int i = 0; i < 20; ++i) {
        // The ids run from 100 to 119 and so fit the single byte that EncodeQUMPVariable is given.
        table.push_back({static_cast<uint32_t>(100 + i), "Var", Samples[i].type, QUMP_READWRITE, nullptr, nullptr,
                         nullptr});
    }
    table.push_back({0, nullptr, 0, 0, nullptr, nullptr, nullptr});
    return table;
}

const uint8_t Mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
const uint8_t AllDevices[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

std::vector<uint8_t> DiscoverReplyBody() {
    std::vector<uint8_t> body;
    // One text for each row of DiscoveryRows in the same order, leaving out the closing row. 29520
    // is 0x7350, matching the model name, and the third text spells the bytes of Mac.
    const char* texts[7] = {"29520", "VNX-7350AP", "001122334455", "10.0.0.1", "255.255.255.0", "2.50", "Lobby"};
    for (int i = 0; i < 7; ++i) EncodeQUMPVariable(static_cast<uint8_t>(DiscoveryRows[i].Id), static_cast<uint8_t>(DiscoveryRows[i].Type), texts[i], body);
    return body;
}

void BM_BuildDiscover(benchmark::State& state) {
    KsQUMPVarList vars(DiscoveryTable);
    std::vector<uint8_t> body, datagram;
    for (auto _ : state) {
        // clear() keeps the capacity, so passes after the first reuse the memory already
        // allocated.
        body.clear();
        BuildQUMPBody(vars, QUMP_DISCOVER, body);
        benchmark::DoNotOptimize(BuildQUMPDatagram(QUMP_DISCOVER, 1, AllDevices, "", body, datagram));
    }
}
BENCHMARK(BM_BuildDiscover);

void BM_ParseDiscoverReply(benchmark::State& state) {
    KsQUMPVarList vars(DiscoveryTable);
    std::vector<uint8_t> reply;
    BuildQUMPDatagram(QUMP_DISCOVER, 1, Mac, "", DiscoverReplyBody(), reply);
    for (auto _ : state) {
        QUMPReplyHeader header;
        ReadQUMPReplyHeader(reply.data(), reply.size(), header);
        // The body starts 36 bytes into the datagram. The reply must be at least that long, since
        // the unsigned subtraction would otherwise wrap to a huge length.
        benchmark::DoNotOptimize(ParseQUMPBody(vars, QUMP_DISCOVER, reply.data() + 36, reply.size() - 36));
    }
}
BENCHMARK(BM_ParseDiscoverReply);

void BM_BuildGet20(benchmark::State& state) {
    const std::vector<_QUMPVar> table = GetTable();
    KsQUMPVarList vars(table.data());
    std::vector<uint8_t> body, datagram;
    for (auto _ : state) {
        body.clear();
        BuildQUMPBody(vars, QUMP_GET, body);
        benchmark::DoNotOptimize(BuildQUMPDatagram(QUMP_GET, 1, Mac, "password", body, datagram));
    }
}
BENCHMARK(BM_BuildGet20);

void BM_BuildSet20(benchmark::State& state) {
    const std::vector<_QUMPVar> table = GetTable();
    KsQUMPVarList vars(table.data());
    // The values are filled in once, outside the timed loop; only encoding them is measured.
    for (int i = 0; i < 20; ++i) vars.Var(i)->Value = Samples[i].text;
    std::vector<uint8_t> body, datagram;
    for (auto _ : state) {
        body.clear();
        BuildQUMPBody(vars, QUMP_SET, body);
        benchmark::DoNotOptimize(BuildQUMPDatagram(QUMP_SET, 1, Mac, "password", body, datagram));
    }
}
BENCHMARK(BM_BuildSet20);

void BM_ParseGet20Reply(benchmark::State& state) {
    const std::vector<_QUMPVar> table = GetTable();
    KsQUMPVarList vars(table.data());
    std::vector<uint8_t> body;
    // The ids must match those of GetTable, or the parsed values would not belong to the variables
    // in vars.
    for (int i = 0; i < 20; ++i) EncodeQUMPVariable(static_cast<uint8_t>(100 + i), Samples[i].type, Samples[i].text, body);
    std::vector<uint8_t> reply;
    BuildQUMPDatagram(QUMP_GET, 1, Mac, "", body, reply);
    for (auto _ : state) {
        QUMPReplyHeader header;
        ReadQUMPReplyHeader(reply.data(), reply.size(), header);
        benchmark::DoNotOptimize(ParseQUMPBody(vars, QUMP_GET, reply.data() + 36, reply.size() - 36));
    }
}
BENCHMARK(BM_ParseGet20Reply);

// One discover reply through the client: checks, decoding, the copy for the handler and the call.
void BM_ClientDiscoverReply(benchmark::State& state) {
    SetQUMPAddress("127.0.0.1:9");
    KsQUMPClient client(nullptr);
    KsQUMPVarList vars(DiscoveryTable);
    size_t calls = 0;
    // The request is entered in Pending by hand instead of being sent. Its number, 1, is the one
    // the reply below is built with, and the one entry serves every pass.
    AddQUMPReqData(client.Pending, 1, AllDevices, "", QUMP_DISCOVER, vars,
                   [&calls](KsQUMPError*, KsQUMPVarList*) { ++calls; }, 100000);
    std::vector<uint8_t> reply;
    BuildQUMPDatagram(QUMP_DISCOVER, 1, Mac, "", DiscoverReplyBody(), reply);
    for (auto _ : state) client.ProcessDatagram(reply.data(), reply.size(), 9);
    // The handler refers to calls, which is destroyed before client, so the entry is dropped while
    // calls still exists.
    client.Pending.clear();
    SetQUMPAddress("");
    state.counters["handler_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_ClientDiscoverReply);

// A discover answered by 1000 devices of another process whose replies arrive within the window
// given in milliseconds (0: all at once).
void BM_Discover1000Devices(benchmark::State& state) {
#ifdef VANTREL_APSIM_PATH
    constexpr size_t Devices = 1000;
    apsim::ApsimProcess lan(VANTREL_APSIM_PATH,
                            {"--generate", std::to_string(Devices), "--spread", std::to_string(state.range(0))});
    SetQUMPAddress("127.0.0.1:" + std::to_string(lan.Port()));
    auto client = std::make_unique<KsQUMPClient>(nullptr);
    // worst starts at the highest possible count so that the first round's std::min replaces it.
    double received = 0, spread = 0, worst = Devices;
    for (auto _ : state) {
        KsQUMPVarList vars(DiscoveryTable);
        std::set<std::string> macs;
        uint64_t first = 0, last = 0;
        // The handler captures this round's locals by reference; Pending is therefore cleared
        // before they go out of scope.
        client->SendRequest("FFFFFFFFFFFF", "", &vars, QUMP_DISCOVER,
                            [&](KsQUMPError* result, KsQUMPVarList* values) {
                                if (result->Code != 0) return;
                                last = GetTickCount64();
                                // An empty set marks the round's first reply, so this test has to
                                // come before the insert.
                                if (macs.empty()) first = last;
                                // Item(2) is the Mac Address row. Using a set counts a device once
                                // even if its reply arrives twice.
                                macs.insert(values->Var(0)->SubList->Item(2)->Value);
                            },
                            100000);
        // A lost reply can't hang the round: it ends at 1000 distinct devices or after 3 seconds,
        // whichever comes first.
        const uint64_t end = GetTickCount64() + 3000;
        while (macs.size() < Devices && GetTickCount64() < end) Application->WaitMessage(50);
        client->Pending.clear();
        received += static_cast<double>(macs.size());
        worst = std::min(worst, static_cast<double>(macs.size()));
        spread += static_cast<double>(last - first);
    }
    client.reset();
    SetQUMPAddress("");
    const std::string summary = lan.Stop();
    const double n = static_cast<double>(state.iterations());
    state.counters["replies_sent"] = static_cast<double>(Devices);
    state.counters["replies_received_avg"] = received / n;
    state.counters["replies_received_min"] = worst;
    state.counters["first_to_last_ms"] = spread / n;
    // Only the summary's first line becomes the label; without a line break, find gives npos and
    // substr takes it all.
    state.SetLabel(summary.substr(0, summary.find('\n')));
#else
    state.SkipWithError("apsim is not built");
#endif
}
// Real time is used because the round is mostly spent waiting for another process, which CPU time
// would hardly show.
BENCHMARK(BM_Discover1000Devices)->Arg(100)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    TApplication app;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
