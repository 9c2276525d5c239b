/*
 * Runs KsQUMPClient against devices played over UDP and checks how each request ends: by a reply,
 * an error code or a time-out. In the fixture's tests a request goes from Client to the devices in
 * Sim, and Recorder() appends every completion to Calls. Replies, repeats and time-outs are
 * handled in turns of the message loop, so a test has to pump before it looks at Calls or Pending.
 * Tests that need exact bytes, ports or arrival times open a TUdpSocket of their own or hand
 * datagrams straight to the client. Time-outs passed to a send count hundredths of a second, so
 * 300 is 3 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "ApWire.h"
#include "KsMessages.h"
#include "KsQUMPClient.h"
#include "QUMPTestSupport.h"
#include "SysUtils.h"
#include "Timer.h"
#include "UdpSocket.h"

namespace {

using apsim::Behaviour;
using vantrel::test::DiscoveryTable;
using vantrel::test::QUMPFixture;

// The row with the null name ends a table. The order of the rows gives the index for Var(), so the
// version read back is Var(0).
const _QUMPVar VersionTable[] = {
    {12, "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

// The rows carry no values of their own, so tests that write set them through Var(0) to Var(2)
// before sending.
const _QUMPVar AddressTable[] = {
    {3, "IP Address", QUMP_IPADDRESS, QUMP_READWRITE, nullptr, nullptr, nullptr},
    {4, "IP Netmask", QUMP_IPADDRESS, QUMP_READWRITE, nullptr, nullptr, nullptr},
    {251, "Device Name", QUMP_DISPLAYSTR, QUMP_READWRITE, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

using QUMPClient = QUMPFixture;

// A discover cannot know how many devices will answer, so a reply does not complete it: every
// reply calls the handler and the request stays pending until its time runs out. Three devices
// therefore give four calls.
TEST_F(QUMPClient, DiscoverCallsOncePerDeviceThenTimesOut) {
    const std::set<std::string> macs = {"001122330001", "001122330002", "001122330003"};
    for (const std::string& mac : macs) AddDevice(mac);
    KsQUMPVarList vars(DiscoveryTable);
    const uint64_t sent = GetTickCount64();
    const uint8_t seq = Client->SendRequest("FFFFFFFFFFFF", "", &vars, QUMP_DISCOVER, Recorder(), 300);
    ASSERT_TRUE(WaitForCalls(4, 5000));
    EXPECT_GE(Calls[3].At - sent, 3000u);  // not before its time-out

    std::set<std::string> answered;
    for (int i = 0; i < 3; ++i) {
        const auto& call = Calls[static_cast<size_t>(i)];
        EXPECT_EQ(call.Result.Code, 0);
        EXPECT_EQ(call.Result.Message, "(KsQUMP) Ok!");
        // The result repeats the address the request was sent to, here all devices. Which device
        // answered is seen only from the values, at index 2.
        EXPECT_EQ(call.Result.Mac, "FFFFFFFFFFFF");
        EXPECT_EQ(call.Result.Command, QUMP_DISCOVER);
        EXPECT_EQ(call.Result.Seq, seq);
        EXPECT_LT(call.At - sent, 3000u);  // as it came, not held until the time-out
        answered.insert(call.Sub(2));
        EXPECT_EQ(call.Sub(0), "29520");  // product code 0x7350
        EXPECT_EQ(call.Sub(1), "VNX-7350AP");
        EXPECT_EQ(call.Sub(3), "10.0.0.1");
        EXPECT_EQ(call.Sub(4), "255.255.255.0");
        EXPECT_EQ(call.Sub(5), "V2.50us");
        // The simulated name ends in the last four digits of the MAC: 001122330001 gives "AP
        // 0001".
        EXPECT_EQ(call.Sub(6), "AP " + call.Sub(2).substr(8));
    }
    EXPECT_EQ(answered, macs);
    EXPECT_EQ(Calls[3].Result.Code, -1014);
    EXPECT_EQ(Calls[3].Result.Message, "(KsQUMP) Timeout!");
    EXPECT_EQ(Calls[3].Sub(2), Calls[2].Sub(2));  // the values of the last reply
    EXPECT_TRUE(Client->Pending.empty());
}

TEST_F(QUMPClient, EveryWaitingReplyIsReadWhenTheSocketReportsReadable) {
    // A discovery's replies arrive together; reading one per turn of the message loop would make
    // a thousand devices take a thousand turns.
    constexpr int devices = 300;
    // Seven fixed digits and five from the counter make a full MAC of twelve: 299 is 12B in hex,
    // so the last device is 00112230012B.
    for (int i = 0; i < devices; ++i) AddDevice(Format("0011223%05X", i));
    KsQUMPVarList vars(DiscoveryTable);
    Client->SendRequest("FFFFFFFFFFFF", "", &vars, QUMP_DISCOVER, Recorder(), 300);
    const uint64_t deadline = GetTickCount64() + 10000;
    while (Sim->RepliesSent() < static_cast<size_t>(devices) && GetTickCount64() < deadline)
        Application->WaitMessage(10);
    ASSERT_EQ(Sim->RepliesSent(), static_cast<size_t>(devices));
    // Once the last reply has been sent, two turns of the loop have to be enough for whatever
    // still waits on the socket, however many datagrams that is.
    for (int turn = 0; turn < 2 && Calls.size() < static_cast<size_t>(devices); ++turn) Application->ProcessMessages();
    EXPECT_EQ(Calls.size(), static_cast<size_t>(devices));
}

TEST_F(QUMPClient, GetAnsweredTwiceCallsItsHandlerOnce) {
    AddDevice("001122334455", Behaviour::Twice);
    KsQUMPVarList vars(VersionTable);
    Client->SendRequest("001122334455", "", &vars, QUMP_GET, Recorder(), 100);
    ASSERT_TRUE(WaitForCalls(1, 1000));
    // The second reply gets time to arrive. The first one removed the request from Pending, so the
    // second finds nothing to complete; RepliesSent() below confirms that it really was sent.
    Application->PumpFor(100);
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Result.Code, 0);
    EXPECT_EQ(Calls[0].Values.Var(0)->Value, "V2.50us");
    EXPECT_EQ(Sim->RepliesSent(), 2u);
    EXPECT_TRUE(Client->Pending.empty());
}

TEST_F(QUMPClient, PasswordIsCheckedByTheDevice) {
    AddDevice("001122334455", Behaviour::Normal, "s3cret");
    KsQUMPVarList vars(VersionTable);
    const uint64_t sent = GetTickCount64();
    // The time-out of 500 is 5 s. A refusal by the device is an answer like any other and ends the
    // get at once, which the limit of 5000 ms below tells apart from a time-out.
    Client->SendRequest("001122334455", "wrong", &vars, QUMP_GET, Recorder(), 500);
    ASSERT_TRUE(WaitForCalls(1, 10000));
    EXPECT_LT(Calls[0].At - sent, 5000u);  // at the answer, not at the time-out
    EXPECT_EQ(Calls[0].Result.Code, -1011);
    EXPECT_EQ(Calls[0].Result.Message, "(KsQUMP) Password Error!");
    EXPECT_EQ(Calls[0].Result.Password, "wrong");
    EXPECT_TRUE(Client->Pending.empty());

    Client->SendRequest("001122334455", "s3cret", &vars, QUMP_GET, Recorder(), 500);
    ASSERT_TRUE(WaitForCalls(2, 1000));
    EXPECT_EQ(Calls[1].Result.Code, 0);
    EXPECT_EQ(Calls[1].Values.Var(0)->Value, "V2.50us");
}

// A reply with a bad length or from a bad port is dropped, so its request runs into the time-out,
// -1014. An overrun is reported to the handler as -1013 instead. For a get that is the end, but a
// discover stays pending after it and times out as well, which makes two calls.
TEST_F(QUMPClient, MisbehavingRepliesEndAsTheirCheckSays) {
    struct Case {
        Behaviour mode;
        uint8_t command;
        int code;
    } cases[] = {
        {Behaviour::Silent, QUMP_GET, -1014},  {Behaviour::BadLength, QUMP_GET, -1014},
        {Behaviour::BadPort, QUMP_GET, -1014}, {Behaviour::BadLength, QUMP_DISCOVER, -1014},
        {Behaviour::Overrun, QUMP_GET, -1013}, {Behaviour::Overrun, QUMP_DISCOVER, -1013},
        {Behaviour::BadPort, QUMP_SET, -1014},
    };
    for (const Case& c : cases) {
        Sim->AddDevice(apsim::DeviceSettings{}).Settings().Mode = c.mode;
        KsQUMPVarList vars(c.command == QUMP_DISCOVER ? DiscoveryTable : AddressTable);
        if (c.command == QUMP_SET) {
            vars.Var(0)->Value = "10.0.0.7";
            vars.Var(1)->Value = "255.0.0.0";
        }
        const std::string mac = Sim->DeviceAt(Sim->DeviceCount() - 1).Settings().Mac;
        Client->SendRequest(c.command == QUMP_DISCOVER ? "FFFFFFFFFFFF" : mac, "", &vars, c.command, Recorder(), 20);
        const bool discoverEndsTwice = c.command == QUMP_DISCOVER && c.code != -1014;
        ASSERT_TRUE(WaitForCalls(discoverEndsTwice ? 2 : 1, 2000));
        // A surplus call would come after the expected ones, so the loop runs a little longer
        // before the calls are counted.
        Application->PumpFor(50);
        EXPECT_EQ(Calls.front().Result.Code, c.code) << static_cast<int>(c.mode) << " " << int(c.command);
        if (discoverEndsTwice) {
            ASSERT_EQ(Calls.size(), 2u);
            EXPECT_EQ(Calls[1].Result.Code, -1014);
        } else {
            EXPECT_EQ(Calls.size(), 1u);
        }
        EXPECT_TRUE(Client->Pending.empty());
        Calls.clear();
        // Devices stay in the simulator from case to case. The used one is silenced, because it
        // would otherwise answer the next discover too, in its own faulty way.
        Sim->DeviceAt(Sim->DeviceCount() - 1).Settings().Mode = Behaviour::Silent;
    }
}

TEST_F(QUMPClient, SetWritesValuesThatGetReadsBack) {
    apsim::Device& device = AddDevice("001122334455");
    // Item 40 holds one byte and item 41 two, the sizes of the UINT8 and INT16 rows that write
    // them below. Both start at zero, so the values read back later can only come from the set.
    device.DefineStored({0, 40}, apsim::UInt8, {0});
    device.DefineStored({0, 41}, apsim::Int16, {0, 0});
    KsQUMPVarList vars(AddressTable);
    vars.Var(0)->Value = "10.9.8.7";
    vars.Var(1)->Value = "255.255.0.0";
    vars.Var(2)->Value = "Hall";
    Client->SendRequest("001122334455", "", &vars, QUMP_SET, Recorder(), 100);
    ASSERT_TRUE(WaitForCalls(1, 1000));
    EXPECT_EQ(Calls[0].Result.Code, 0);
    EXPECT_EQ(Calls[0].Result.Command, QUMP_SET);
    EXPECT_EQ(device.Settings().Ip, "10.9.8.7");
    EXPECT_EQ(device.Settings().Netmask, "255.255.0.0");
    EXPECT_EQ(device.Settings().Name, "Hall");

    // The last field gives a variable its starting value, so this list can be sent without filling
    // it first. 300 does not fit in eight bits; the send is not refused, and only the low byte is
    // kept.
    const _QUMPVar numbers[] = {
        {40, "Level", QUMP_UINT8, QUMP_READWRITE, nullptr, nullptr, "300"},
        {41, "Offset", QUMP_INT16, QUMP_READWRITE, nullptr, nullptr, "-2"},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    KsQUMPVarList set(numbers);
    Client->SendRequest("001122334455", "", &set, QUMP_SET, Recorder(), 100);
    ASSERT_TRUE(WaitForCalls(2, 1000));
    EXPECT_EQ(Calls[1].Result.Code, 0);

    // The bytes are read according to the type in the asking table, not the one they were written
    // with: -2 is stored as FFFE, which read as unsigned is 65534. The address row shows that the
    // earlier set is still in place.
    const _QUMPVar unsignedOffset[] = {
        {40, "Level", QUMP_UINT8, QUMP_READONLY, nullptr, nullptr, nullptr},
        {41, "Offset", QUMP_UINT16, QUMP_READONLY, nullptr, nullptr, nullptr},
        {3, "IP Address", QUMP_IPADDRESS, QUMP_READONLY, nullptr, nullptr, nullptr},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    // This list starts with "300" and "-2" from its table. The "44" expected below shows that the
    // reply's value replaces the starting one.
    KsQUMPVarList get(numbers);
    Client->SendRequest("001122334455", "", &get, QUMP_GET, Recorder(), 100);
    KsQUMPVarList getUnsigned(unsignedOffset);
    Client->SendRequest("001122334455", "", &getUnsigned, QUMP_GET, Recorder(), 100);
    ASSERT_TRUE(WaitForCalls(4, 1000));
    EXPECT_EQ(Calls[2].Values.Var(0)->Value, "44");  // 300 mod 256
    EXPECT_EQ(Calls[2].Values.Var(1)->Value, "-2");
    EXPECT_EQ(Calls[3].Values.Var(1)->Value, "65534");
    EXPECT_EQ(Calls[3].Values.Var(2)->Value, "10.9.8.7");
}

TEST_F(QUMPClient, RepliesFromTheWrongDeviceAreIgnored) {
    AddDevice("001122334455");
    AddDevice("001122334466");
    KsQUMPVarList vars(AddressTable);
    // Every device answers a set to all devices, each with its own MAC: none matches.
    Client->SendRequest("FFFFFFFFFFFF", "", &vars, QUMP_SET, Recorder(), 20);
    ASSERT_TRUE(WaitForCalls(1, 1000));
    EXPECT_EQ(Calls[0].Result.Code, -1014);
    // Both devices did answer, so the time-out above comes from their MACs not matching the
    // FFFFFFFFFFFF of the request, not from silence. Only a discover takes replies from devices it
    // did not name.
    EXPECT_EQ(Sim->RepliesSent(), 2u);
}

TEST_F(QUMPClient, TimeOutsEndOnePerTick) {
    AddDevice("001122334455", Behaviour::Silent);
    KsQUMPVarList vars(VersionTable);
    // The client's own ticks are counted. It is held while the requests go out and until every
    // one of them is overdue, so that from then on each tick has one to end.
    unsigned ticks = 0;
    // The client's own handler is kept and called from the wrapper, since it is what ends the
    // requests. The count goes up before that call, so a request ended in the first tick records
    // 1.
    const TNotifyEvent tick = Client->Timer->OnTimer;
    Client->Timer->OnTimer = [&](TObject* sender) {
        ++ticks;
        tick(sender);
    };
    Client->Timer->SetEnabled(false);
    std::vector<uint8_t> seqs;
    std::vector<unsigned> endedAt;
    for (int i = 0; i < 10; ++i) {
        // Recorder() is taken by value into the handler, because this variable is gone by the time
        // the request ends. The handler notes the tick first and then records the call as usual.
        TQUMPResponseEvent record = Recorder();
        seqs.push_back(Client->SendRequest(
            "001122334455", "", &vars, QUMP_GET,
            [&, record](KsQUMPError* result, KsQUMPVarList* values) {
                endedAt.push_back(ticks);
                record(result, values);
            },
            5));
    }
    // All ten requests have the same time-out, so the last one sent has the latest deadline, and
    // once that has passed all are overdue.
    const uint64_t overdue = Client->Pending.back()->Deadline + 1;
    // The time is read in the condition, so the subtraction in the body cannot go below zero. The
    // loop ends only when the clock is past overdue, even if a message wakes it early.
    for (uint64_t now; (now = GetTickCount64()) <= overdue;)
        Application->WaitMessage(static_cast<unsigned>(overdue - now));
    Client->Timer->SetEnabled(true);
    ASSERT_TRUE(WaitForCalls(10, 30000));
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(Calls[i].Result.Code, -1014);
        EXPECT_EQ(Calls[i].Result.Seq, seqs[i]);  // in sending order
        EXPECT_EQ(endedAt[i], i + 1);             // one at each tick, however late the ticks come
    }
}

// A send that fails must throw before it changes anything: the sequence number stays, nothing is
// pending, no datagram leaves and no handler runs. Otherwise a caller that caught the exception
// could still get a call later.
TEST_F(QUMPClient, FailedSendLeavesNoTrace) {
    const _QUMPVar badType[] = {
        {9, "Record", QUMP_RECORD, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    const _QUMPVar badNumber[] = {
        {9, "Level", QUMP_UINT8, QUMP_WRITEONLY, nullptr, nullptr, "high"},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    const std::string tooLong(8192, 'x');
    const _QUMPVar tooLarge[] = {
        {9, "Text", QUMP_DISPLAYSTR, QUMP_WRITEONLY, nullptr, nullptr, tooLong.c_str()},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    // The cases are a MAC of ten digits, one with dashes, an unknown command, a type that cannot
    // be sent, a text that is no number, and a value too long for a request.
    struct Case {
        const char* mac;
        const _QUMPVar* table;
        uint8_t command;
        int code;  // 0: the conversion error
    } cases[] = {
        {"0011223344", VersionTable, QUMP_GET, -1010}, {"00-11-22-33-44-55", VersionTable, QUMP_GET, -1010},
        {"001122334455", VersionTable, 4, -1006},      {"001122334455", badType, QUMP_SET, -1007},
        {"001122334455", badNumber, QUMP_SET, 0},      {"001122334455", tooLarge, QUMP_SET, -1013},
    };
    // Starting at a number other than zero makes both a step forward and a reset visible.
    Client->Sequence = 200;
    for (const Case& c : cases) {
        KsQUMPVarList vars(c.table);
        try {
            Client->SendRequest(c.mac, "", &vars, c.command, Recorder(), 10);
            ADD_FAILURE() << c.mac << " " << c.code;
        } catch (const EConvertError&) {
            EXPECT_EQ(c.code, 0);
        } catch (const Exception& e) {
            EXPECT_EQ(e.HelpContext, c.code);
            EXPECT_EQ(e.Message, GetQUMPMessage(c.code));
        }
        EXPECT_EQ(Client->Sequence, 200);
        EXPECT_TRUE(Client->Pending.empty());
    }
    // A datagram that had left in spite of the exception would need a few turns of the loop to
    // reach the simulator and be counted.
    Application->PumpFor(50);
    EXPECT_EQ(Sim->RequestsReceived(), 0u);
    EXPECT_TRUE(Calls.empty());
}

// Sequence holds the number of the next request in one byte, so 255 is followed by 0 and then 1. A
// MAC of eleven digits gets a leading zero: 12345678901 and 012345678901 are the same device, as
// the equal Mac fields show.
TEST_F(QUMPClient, SequenceNumbersWrapAndElevenDigitMacIsAccepted) {
    AddDevice("012345678901", Behaviour::Silent);
    KsQUMPVarList vars(VersionTable);
    Client->Sequence = 255;
    EXPECT_EQ(Client->SendRequest("12345678901", "", &vars, QUMP_GET, Recorder(), 100), 255);
    EXPECT_EQ(Client->SendRequest("012345678901", "", &vars, QUMP_GET, Recorder(), 100), 0);
    EXPECT_EQ(Client->Sequence, 1);
    ASSERT_EQ(Client->Pending.size(), 2u);
    EXPECT_EQ(Client->Pending.front()->Mac, Client->Pending.back()->Mac);
}

TEST_F(QUMPClient, ReplyGoesToTheOldestRequestOfItsSequenceExtendedFirst) {
    const uint8_t mac[6] = {0, 0x11, 0x22, 0x33, 0x44, 0x55};
    KsQUMPVarList vars(VersionTable);
    std::vector<int> order;
    // Each handler writes its own number into order. The number is captured by value, since the
    // parameter is gone once mark returns.
    auto mark = [&order](int n) { return [&order, n](KsQUMPError*, KsQUMPVarList*) { order.push_back(n); }; };
    // The requests are put into the lists directly instead of being sent. That allows three with
    // the same sequence number 5 at once, and no real reply can interfere.
    AddQUMPReqData(Client->Pending, 5, mac, "", QUMP_SET, vars, mark(1), 100);
    AddQUMPReqData(Client->Pending, 5, mac, "", QUMP_SET, vars, mark(2), 100);
    KsQUMPVarListEx varsEx;
    AddQUMPReqDataEx(
        Client->PendingEx, 5, mac, "", QUMP_SET, varsEx,
        [&order](KsQUMPError*, KsQUMPVarListEx*) { order.push_back(3); }, 100);

    apsim::Request request;
    request.Command = QUMP_SET;
    request.Seq = 5;
    const apsim::Bytes reply = apsim::BuildReply(request, 0, mac, {});
    const uint16_t port = Client->Destination.Port;
    // One and the same reply is handed in four times. The first goes to the extended request, 3;
    // the second comes from the wrong port and completes nothing; the last two go to the plain
    // requests, oldest first, 1 and then 2.
    Client->ProcessDatagram(reply.data(), reply.size(), port);
    Client->ProcessDatagram(reply.data(), reply.size(), static_cast<uint16_t>(port + 1));  // wrong source port
    Client->ProcessDatagram(reply.data(), reply.size(), port);
    Client->ProcessDatagram(reply.data(), reply.size(), port);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

// A handler may use the client again, even to wait for another reply. This works only because a
// request leaves Pending before its handler runs; if it were still listed, the nested loop could
// complete it a second time.
TEST_F(QUMPClient, HandlerMaySendAgainAndPumpForItsReply) {
    AddDevice("001122334455");
    KsQUMPVarList vars(VersionTable);
    std::vector<int> codes;
    bool nestedDone = false;
    Client->SendRequest(
        "001122334455", "", &vars, QUMP_GET,
        [&](KsQUMPError* result, KsQUMPVarList*) {
            codes.push_back(result->Code);
            EXPECT_TRUE(Client->Pending.empty());  // removed before the handler runs
            KsQUMPVarList again(VersionTable);
            Client->SendRequest(
                "001122334455", "", &again, QUMP_GET,
                [&](KsQUMPError* inner, KsQUMPVarList* values) {
                    codes.push_back(inner->Code);
                    EXPECT_EQ(values->Var(0)->Value, "V2.50us");
                    nestedDone = true;
                },
                100);
            // A blocking wait inside a handler: the next reply arrives nested.
            EXPECT_TRUE(vantrel::test::PumpUntil([&] { return nestedDone; }, 1000));
        },
        100);
    // This wait gets control back only when the outer handler has returned, and by then the inner
    // reply has been handled. The outer code is recorded first, the inner one second.
    ASSERT_TRUE(vantrel::test::PumpUntil([&] { return nestedDone; }, 2000));
    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
}

TEST_F(QUMPClient, ExtendedRequestsTravelTheSameWay) {
    AddDevice("001122334455");
    const _QUMPVarEx table[] = {
        {QUMPExId(0, 12), "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
        {QUMPExId(0, 251), "Device Name", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    KsQUMPVarListEx vars(table);
    std::vector<std::string> values;
    // The value 1 stands for no call yet. The wait below therefore ends on an error code as well
    // as on success, and the comparison after it shows which it was.
    int code = 1;
    Client->SendRequestEx(
        "001122334455", "", &vars, QUMP_GET,
        [&](KsQUMPError* result, KsQUMPVarListEx* list) {
            code = result->Code;
            values = {list->Var(0)->Value, list->Var(1)->Value};
        },
        100);
    ASSERT_TRUE(vantrel::test::PumpUntil([&] { return code != 1; }, 1000));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(values, (std::vector<std::string>{"V2.50us", "AP 4455"}));
    EXPECT_TRUE(Client->PendingEx.empty());
}

// A get whose answer does not come is sent again, byte for byte (its sequence number with it),
// while its time runs: first after a tenth of that time, each wait then twice the one before; the
// first answer to any of the sends completes it, once. A set goes again so only while its caller's
// test says it may, and once without one. A discover and a request to every device go once. The
// device's socket stamps each datagram as it arrives, so the gaps are the client's, however late
// this loop reads them.
TEST(QUMPClientResend, AnUnansweredRequestGoesAgainUntilItsAnswerComes) {
    TUdpSocket device;  // a device that hears everything and answers only when told
    ASSERT_TRUE(device.Open(0x7F000001, 0));
    ASSERT_TRUE(device.StampArrivals());
    // The port is chosen by the system when the socket opens, so the address can be set only now,
    // and it must be set before the client is created.
    SetQUMPAddress("127.0.0.1:" + std::to_string(device.LocalPort()));
    struct Heard {
        int64_t At;  // ns
        apsim::Request Request;
        TInetAddress From;
    };
    std::vector<Heard> heard;
    device.SetOnReadable([&] {
        uint8_t buffer[2048];
        TInetAddress from;
        bool truncated = false;
        int64_t at = 0;
        // Everything waiting is read in one go, until a negative length says the socket is empty.
        // Datagrams that do not parse as a request are left out of heard.
        for (long n; (n = device.ReceiveStamped(buffer, sizeof buffer, from, truncated, at)) >= 0;) {
            Heard h{at, {}, from};
            if (apsim::ReadRequest(buffer, static_cast<size_t>(n), h.Request)) heard.push_back(h);
        }
    });
    // The sends of each request (by its sequence number) as they came.
    const auto sendsOf = [&heard](uint8_t seq) {
        std::vector<Heard> sends;
        for (const Heard& h : heard) {
            if (h.Request.Seq == seq) sends.push_back(h);
        }
        return sends;
    };
    const auto ms = [](int64_t ns) { return ns / 1000000; };
    std::vector<std::pair<uint8_t, int>> ends;  // sequence number, code
    std::string version;
    const auto recorder = [&](KsQUMPError* result, KsQUMPVarList* values) {
        // Every completion is noted with its sequence number, which tells the seven requests
        // apart. The version is taken only from a successful get, as the time-outs bring no new
        // value.
        ends.emplace_back(result->Seq, result->Code);
        if (result->Code == 0 && result->Command == QUMP_GET) version = values->Var(0)->Value;
    };
    {
        KsQUMPClient client(nullptr);
        KsQUMPVarList vars(VersionTable);
        KsQUMPVarList discovery(DiscoveryTable);
        KsQUMPVarList name(AddressTable);
        name.Var(0)->Value = "10.0.0.2";
        name.Var(1)->Value = "255.255.255.0";
        name.Var(2)->Value = "AP";
        // The test is asked before each repeat. Its first yes allows a second send, its no ends
        // the repeats for good, so two sends and two questions are expected.
        int asked = 0;  // the set's test: yes once, then no
        const uint8_t answered = client.SendRequest("001122334455", "", &vars, QUMP_GET, recorder, 200);
        const uint8_t silent = client.SendRequest("001122334466", "", &vars, QUMP_GET, recorder, 200);
        const uint8_t all = client.SendRequest("FFFFFFFFFFFF", "", &vars, QUMP_GET, recorder, 200);
        const uint8_t discover = client.SendRequest("FFFFFFFFFFFF", "", &discovery, QUMP_DISCOVER, recorder, 200);
        const uint8_t once = client.SendRequest("001122334477", "", &name, QUMP_SET, recorder, 200);
        const uint8_t twice =
            client.SendRequest("001122334488", "", &name, QUMP_SET, recorder, 200, [&asked] { return ++asked == 1; });
        const uint8_t always =
            client.SendRequest("001122334499", "", &name, QUMP_SET, recorder, 200, QUMPAlwaysRepeatable);

        ASSERT_TRUE(vantrel::test::PumpUntil([&] { return sendsOf(answered).size() >= 3; }, 5000));
        // The third send goes out about 600 ms after the first, following waits of 200 and 400 ms.
        // Answering it shows that a reply to a repeat completes the request just as a reply to the
        // first send would.
        const Heard third = sendsOf(answered)[2];
        apsim::Bytes body;
        apsim::PutItem(body, apsim::Item{{0, 12}, apsim::TextBytes("V9.99")});
        const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
        const apsim::Bytes reply = apsim::BuildReply(third.Request, apsim::StatusOk, mac, body);
        // The reply goes out twice. The second copy must find nothing pending, or there would be
        // an eighth entry in ends.
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(device.SendTo(reply.data(), reply.size(), third.From));
        // All seven requests have the same time-out, so those without an answer end in the order
        // they were sent. The answered one comes first, well before its 2 s are over.
        ASSERT_TRUE(vantrel::test::PumpUntil([&] { return ends.size() == 7; }, 5000));
        Application->PumpFor(100);
        EXPECT_EQ(ends, (std::vector<std::pair<uint8_t, int>>{{answered, 0},
                                                              {silent, -1014},
                                                              {all, -1014},
                                                              {discover, -1014},
                                                              {once, -1014},
                                                              {twice, -1014},
                                                              {always, -1014}}));
        EXPECT_EQ(version, "V9.99");

        // The answered request went three times, the silent one until its time ran out, each
        // send the first one's bytes, each wait twice the one before; the others as their kind.
        const std::vector<Heard> sends = sendsOf(silent);
        EXPECT_EQ(sendsOf(answered).size(), 3u);
        // Repeats are due 200, 600 and 1400 ms after the first send; the next would come at 3000
        // ms, past the time-out of 2 s. That makes four sends, and the bounds leave room for one
        // more or less.
        EXPECT_GE(sends.size(), 3u);
        EXPECT_LE(sends.size(), 5u);
        for (const Heard& h : sends) {
            EXPECT_EQ(h.Request.Datagram, sends[0].Request.Datagram);
            EXPECT_LT(ms(h.At - sends[0].At), 2000);  // within its time
        }
        EXPECT_EQ(sendsOf(answered)[1].Request.Datagram, sendsOf(answered)[0].Request.Datagram);
        // The lower bounds sit slightly under the nominal 200 and 400 ms to allow for timer and
        // clock rounding. There is no upper bound, since a busy machine may delay a send.
        EXPECT_GE(ms(sends[1].At - sends[0].At), 195);  // a tenth of 2 s
        EXPECT_GE(ms(sends[2].At - sends[1].At), 380);  // twice that
        EXPECT_EQ(sendsOf(all).size(), 1u);
        EXPECT_EQ(sendsOf(discover).size(), 1u);
        EXPECT_EQ(sendsOf(once).size(), 1u);
        EXPECT_EQ(sendsOf(twice).size(), 2u);
        EXPECT_EQ(asked, 2);  // and never after its no
        EXPECT_GE(sendsOf(always).size(), 3u);
    }
    SetQUMPAddress("");
}

TEST(QUMPAddress, SettingEnvironmentAndDefault) {
    const char* before = std::getenv("VANTREL_QUMP_ADDRESS");
    // The text is copied because the pointer from getenv may no longer be valid once the variable
    // is changed. After this, before only tells whether the variable was set at all, so that the
    // end can restore it or remove it again.
    const std::string saved = before ? before : "";
    TInetAddress to;
    SetQUMPAddress("");
    unsetenv("VANTREL_QUMP_ADDRESS");
    ASSERT_TRUE(ResolveQUMPAddress(to));
    EXPECT_EQ(to, (TInetAddress{0xFFFFFFFFu, 64512}));
    // An address without a port keeps the default port 64512, and with the in-process setting
    // empty the environment is used.
    setenv("VANTREL_QUMP_ADDRESS", "127.0.0.2", 1);
    ASSERT_TRUE(ResolveQUMPAddress(to));
    EXPECT_EQ(to, (TInetAddress{0x7F000002u, 64512}));
    SetQUMPAddress("localhost:4000");  // the in-process setting wins
    ASSERT_TRUE(ResolveQUMPAddress(to));
    EXPECT_EQ(to, (TInetAddress{0x7F000001u, 4000}));
    // "no host" cannot be a host name: refused without asking a name server.
    for (const char* bad : {"127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:x", "no host"}) {
        // Ports run from 1 to 65535, so 0 and 65536 are the values just outside. The environment
        // still holds a good address here: a bad setting makes the call fail and does not fall
        // back to it.
        SetQUMPAddress(bad);
        EXPECT_FALSE(ResolveQUMPAddress(to)) << bad;
    }
    SetQUMPAddress("");
    if (before) {
        setenv("VANTREL_QUMP_ADDRESS", saved.c_str(), 1);
    } else {
        unsetenv("VANTREL_QUMP_ADDRESS");
    }
}

// A destination that cannot be resolved never falls back to the broadcast address: the client
// exists, and every send fails with -1009 and leaves no trace.
TEST(QUMPClientSocket, SendWithoutDestinationIsRefused) {
    // The client takes its destination when it is created, so the setting can be cleared right
    // afterwards without giving this client a usable address.
    SetQUMPAddress("no host");
    KsQUMPClient client(nullptr);
    SetQUMPAddress("");
    KsQUMPVarList vars(VersionTable);
    try {
        // The handler may be null here because the send throws before there is anything to
        // complete.
        client.SendRequest("001122334455", "", &vars, QUMP_GET, nullptr, 10);
        ADD_FAILURE() << "sent";
    } catch (const Exception& e) {
        EXPECT_EQ(e.HelpContext, -1009);
    }
    EXPECT_EQ(client.Sequence, 0);
    EXPECT_TRUE(client.Pending.empty());
}

}  // namespace

namespace {

// A reply larger than the receive buffer is dropped whole, even when its first 8912 bytes would
// pass every check; one of exactly 8912 bytes is taken.
TEST(QUMPClientReceive, DatagramLargerThanTheBufferIsDropped) {
    TUdpSocket device;
    ASSERT_TRUE(device.Open(0x7F000001, 0));
    SetQUMPAddress("127.0.0.1:" + std::to_string(device.LocalPort()));
    KsQUMPClient client(nullptr);
    // The client already holds the device's address, so clearing the setting now affects only
    // clients created later, including those of other tests.
    SetQUMPAddress("");
    std::vector<vantrel::test::Completion> calls;
    for (size_t size : {9000u, 8912u}) {
        KsQUMPVarList vars(VersionTable);
        const uint8_t seq = client.SendRequest(
            "001122334455", "", &vars, QUMP_GET,
            [&](KsQUMPError* result, KsQUMPVarList* values) {
                calls.push_back({*result, *values, GetTickCount64()});
            },
            30);
        std::vector<uint8_t> request(100);
        TInetAddress from;
        bool truncated = false;
        // This request's first send (the unanswered one before it went again meanwhile: every
        // datagram waiting is read at once).
        const auto arrived = [&] {
            // Byte 5 of a request is its sequence number, and the length is checked before that
            // byte is read. Repeats of the earlier request may still be waiting, and they are
            // skipped. On a match, request and from belong to the datagram to be answered.
            for (long n; (n = device.ReceiveFrom(request.data(), request.size(), from, truncated)) >= 0;) {
                if (n > 5 && request[5] == seq) return true;
            }
            return false;
        };
        ASSERT_TRUE(vantrel::test::PumpUntil(arrived, 1000));
        // Header and one text item that fill exactly 8912 bytes; the rest runs over.
        std::vector<uint8_t> reply(size, 'A');
        // The reply starts from the request's own 36-byte header, which keeps the sequence number
        // the client will look for.
        std::copy(request.begin(), request.begin() + 36, reply.begin());
        // Lengths are written high byte first: 8912 is 22D0 in hex. The value is the same in both
        // cases, so the 9000-byte reply is a valid one followed by 88 extra bytes, and only its
        // real size can get it refused.
        reply[6] = 8912 >> 8;
        reply[7] = 8912 & 0xFF;
        reply[10] = 0x10;
        reply[36] = 12;
        // The item's length of 8876 runs from byte 36 to the end and includes its own three bytes
        // of id and length. That leaves 8873 characters of text, the 8912 - 39 expected below.
        reply[37] = (8912 - 36) >> 8;
        reply[38] = (8912 - 36) & 0xFF;
        ASSERT_TRUE(device.SendTo(reply.data(), reply.size(), from));
        ASSERT_TRUE(vantrel::test::PumpUntil([&] { return !calls.empty(); }, 1000));
        if (size > 8912) {
            // A dropped reply leaves the request pending, so it ends through its time-out of 300
            // ms, well within the 1000 ms waited above.
            EXPECT_EQ(calls[0].Result.Code, -1014);
        } else {
            EXPECT_EQ(calls[0].Result.Code, 0);
            EXPECT_EQ(calls[0].Values.Var(0)->Value, std::string(8912 - 39, 'A'));
        }
        calls.clear();
    }
}

}  // namespace
