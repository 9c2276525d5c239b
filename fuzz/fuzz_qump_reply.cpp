// Feeds arbitrary datagrams to the reply path of the QUMP client: the checks, the search for the
// pending request and the body decoder, with pending requests whose lists hold every value type.
// Each input is copied into a buffer of exactly its size, so a read past the datagram is caught.
//
// The first input byte steers the shape: bit 0 repairs magic and total length so that the body
// decoder is reached, bit 1 puts the target MAC into the header, bits 2-3 choose the sequence
// number of one of the pending requests.
#include <QCoreApplication>
#include <cstring>
#include <vector>

#include "Application.h"
#include "FuzzAccepted.h"
#include "KsQUMPClient.h"
#include "KsQUMPCodec.h"

namespace {

const uint8_t AllDevices[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const uint8_t Target[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

const _QUMPResponseVar DiscoveryRows[] = {
    {235, "Product Code", QUMP_UINT16, nullptr, nullptr},    {1, "Model Name", QUMP_DISPLAYSTR, nullptr, nullptr},
    {2, "Mac Address", QUMP_MACADDRESS, nullptr, nullptr},   {3, "IP Address", QUMP_IPADDRESS, nullptr, nullptr},
    {4, "Netmask", QUMP_IPADDRESS, nullptr, nullptr},        {12, "F/W version", QUMP_DISPLAYSTR, nullptr, nullptr},
    {251, "Device Name", QUMP_DISPLAYSTR, nullptr, nullptr}, {0, nullptr, 0, nullptr, nullptr},
};
KsQUMPResponseVarList* DiscoveryVarList;
const _OptionItem Names[] = {{0, "Off"}, {1, "On"}, {0, nullptr}};
KsOptionList* OnOff;

KsQUMPClient* Client;
KsQUMPVarList* Discovery;
KsQUMPVarList* EveryType;
KsQUMPVarListEx* Extended;
size_t Touched;
bool Answered;  // a pending request took the reply without an error

void Consume(KsQUMPError* result, KsQUMPVarList* values) {
    Answered = Answered || result->Code == 0;
    Touched += result->Message.size();
    for (int i = 0; i < values->GetCount(); ++i) {
        const KsQUMPVar* var = values->Var(i);
        Touched += var->Value.size();
        if (var->SubList) {
            for (int k = 0; k < var->SubList->GetCount(); ++k) Touched += var->SubList->Item(k)->Value.size();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication qt(*argc, *argv);
    static TApplication app;
    SetQUMPAddress("127.0.0.1:9");  // nothing is sent; replies must come from port 9
    Client = new KsQUMPClient(nullptr);

    DiscoveryVarList = new KsQUMPResponseVarList(DiscoveryRows);
    static const _QUMPVar discovery[] = {{0, "Discovery", 0, QUMP_READONLY, nullptr, DiscoveryVarList, nullptr},
                                         {0, nullptr, 0, 0, nullptr, nullptr, nullptr}};
    Discovery = new KsQUMPVarList(discovery);

    OnOff = new KsOptionList(Names, KsOptionList::Numeric, false);
    static std::vector<_QUMPVar> every;
    for (uint32_t type = 1; type <= 18; ++type) {
        every.push_back({type, "Var", type, QUMP_READWRITE, type == QUMP_UINT8 ? OnOff : nullptr, nullptr, nullptr});
    }
    every.push_back({0, nullptr, 0, 0, nullptr, nullptr, nullptr});
    EveryType = new KsQUMPVarList(every.data());

    static const _QUMPVarEx extended[] = {
        {QUMPExId(0, 12), "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
        {QUMPExId(1, 0x0203), "Power", QUMP_UINT16, QUMP_READONLY, nullptr, nullptr, nullptr},
        {QUMPExId(2, 0x0405), "Record", QUMP_RECORD, QUMP_READONLY, nullptr, nullptr, nullptr},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    Extended = new KsQUMPVarListEx(extended);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t shape = data[0];
    uint8_t* datagram = new uint8_t[size - 1];
    std::memcpy(datagram, data + 1, size - 1);
    const size_t length = size - 1;
    if ((shape & 1) && length >= QUMPHeaderSize) {
        std::memcpy(datagram, QUMPMagic, 4);
        datagram[5] = static_cast<uint8_t>(shape >> 2 & 3);
        datagram[6] = static_cast<uint8_t>(length >> 8);
        datagram[7] = static_cast<uint8_t>(length);
        if (shape & 2) std::memcpy(datagram + 28, Target, 6);
    }

    Client->Pending.clear();
    Client->PendingEx.clear();
    AddQUMPReqData(Client->Pending, 0, AllDevices, "", QUMP_DISCOVER, *Discovery, Consume, 100000);
    AddQUMPReqData(Client->Pending, 1, Target, "", QUMP_GET, *EveryType, Consume, 100000);
    AddQUMPReqDataEx(
        Client->PendingEx, 2, Target, "", QUMP_GET, *Extended,
        [](KsQUMPError* result, KsQUMPVarListEx* values) {
            Answered = Answered || result->Code == 0;
            Touched += result->Message.size() + static_cast<size_t>(values->GetCount());
        },
        100000);
    AddQUMPReqData(Client->Pending, 3, Target, "", QUMP_SET, *EveryType, Consume, 100000);
    Answered = false;
    Client->ProcessDatagram(datagram, length, 9);
    FuzzAccepted(Answered);

    // Every type straight through the item decoder as well, plain and extended, with the
    // identifiers the input itself names so that the value is reached.
    const uint8_t id = length > 0 ? datagram[0] : 0;
    const uint8_t group = static_cast<uint8_t>(length > 1 ? (datagram[1] | 1) : 1);
    const uint16_t id16 = static_cast<uint16_t>(length > 3 ? (datagram[2] << 8 | datagram[3]) : 0);
    for (uint8_t type = 0; type <= 19; ++type) {
        std::string value;
        DecodeQUMPVariable(id, type, value, datagram, length);
        DecodeQUMPVariable(id, type, value, datagram, length, group, id16);
    }
    delete[] datagram;
    return 0;
}
