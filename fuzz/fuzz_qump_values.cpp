// Values of QUMP replies as the program consumes them above the codec: the discovery request's
// filter over a reply and the row it lists, and the engine's acknowledgement handlers with every
// value a device can set. An input is a result byte, then value texts separated by 0x1F; the
// handlers run for a selected row of the answering device, with its Retry column from the input.
#include <unistd.h>

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Application.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "FuzzAccepted.h"
#include "FuzzScratch.h"
#include "KsMessages.h"
#include "KsQUMPRequest2Edits.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

// The closing row, with id 0 and a null name, stays last in this and the other tables; new rows go
// above it.
const _QUMPResponseVar DiscoveryRows[] = {
    {235, "Product Code", QUMP_UINT16, nullptr, nullptr},    {1, "Model Name", QUMP_DISPLAYSTR, nullptr, nullptr},
    {2, "Mac Address", QUMP_MACADDRESS, nullptr, nullptr},   {3, "IP Address", QUMP_IPADDRESS, nullptr, nullptr},
    {4, "Netmask", QUMP_IPADDRESS, nullptr, nullptr},        {12, "F/W version", QUMP_DISPLAYSTR, nullptr, nullptr},
    {251, "Device Name", QUMP_DISPLAYSTR, nullptr, nullptr}, {0, nullptr, 0, nullptr, nullptr},
};
// It stands at namespace scope because DiscoveryTable holds its address, which has to stay valid
// for the whole run.
KsQUMPResponseVarList DiscoveryList(DiscoveryRows);
const _QUMPVar DiscoveryTable[] = {
    {0, "Discovery", 0, QUMP_READONLY, nullptr, &DiscoveryList, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};
// The shapes the engine's requests have (the values a device can set are the readable ones).
const _QUMPVar VersionTable[] = {
    {12, "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};
// Fill writes the entries whose Access holds the QUMP_READONLY bit, so the two addresses take
// input texts while the write-only Action keeps its null value.
const _QUMPVar AddressTable[] = {
    {3, "IP Address", QUMP_IPADDRESS, QUMP_READWRITE, nullptr, nullptr, nullptr},
    {4, "IP Netmask", QUMP_IPADDRESS, QUMP_READWRITE, nullptr, nullptr, nullptr},
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};
// With write-only entries alone, this list keeps its fixed values through Fill and uses up no
// input text.
const _QUMPVar TransferTable[] = {
    {92, "Remote Server IP", QUMP_IPADDRESS, QUMP_WRITEONLY, nullptr, nullptr, "127.0.0.1"},
    {93, "Remote File Name", QUMP_DISPLAYSTR, QUMP_WRITEONLY, nullptr, nullptr, "file.RD"},
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, "10"},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};
const _QUMPVar ChannelTable[] = {
    {102, "Channellist", QUMP_INT32, QUMP_READONLY, nullptr, &ChannelVarList, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};
#define VAR_EX(group, id, name, type, access, value) \
    { QUMPExId(group, id), name, type, access, nullptr, nullptr, value }
// Action stands twice, with "18" before the file name and "19" after it, so the id alone does not
// tell the two entries apart; their position does.
const _QUMPVarEx DetectTable[] = {
    VAR_EX(1, 18, "Rogue Bss Type", QUMP_INT8, QUMP_READWRITE, nullptr),
    VAR_EX(1, 19, "Rogue AP Security", QUMP_INT8, QUMP_READWRITE, nullptr),
    VAR_EX(1, 20, "Rogue AP Band", QUMP_INT8, QUMP_READWRITE, nullptr),
    VAR_EX(0, 5, "Action", QUMP_INT8, QUMP_WRITEONLY, "18"),
    VAR_EX(0, 92, "Remote Server IP", QUMP_IPADDRESS, QUMP_WRITEONLY, "127.0.0.1"),
    VAR_EX(0, 93, "Remote File Name", QUMP_DISPLAYSTR, QUMP_WRITEONLY, "detect"),
    VAR_EX(0, 5, "Action", QUMP_INT8, QUMP_WRITEONLY, "19"),
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};
// One readable entry leads the list, so Fill spends a single text here; each file name is followed
// by the Action that goes with it.
const _QUMPVarEx AddRogueTable[] = {
    VAR_EX(1, 15, "Add to AP List", QUMP_INT8, QUMP_READWRITE, nullptr),
    VAR_EX(0, 92, "Remote Server IP", QUMP_IPADDRESS, QUMP_WRITEONLY, "127.0.0.1"),
    VAR_EX(0, 93, "Remote File Name", QUMP_DISPLAYSTR, QUMP_WRITEONLY, "rogue"),
    VAR_EX(0, 5, "Action", QUMP_INT8, QUMP_WRITEONLY, "19"),
    VAR_EX(0, 93, "Remote File Name", QUMP_DISPLAYSTR, QUMP_WRITEONLY, "aplist"),
    VAR_EX(0, 5, "Action", QUMP_INT8, QUMP_WRITEONLY, "20"),
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};
#undef VAR_EX

// Supplies the two controls that the code below reaches through the form: the device list holding
// the answering row and the list box collecting action messages.
class TestForm : public TMainFormBase {
public:
    explicit TestForm(TComponent* owner) : TMainFormBase(owner) {
        DeviceListView = new TListView(this);
        DeviceListView->SetViewStyle(vsReport);
        DeviceListView->SetMultiSelect(true);
        MO_ActionMessage = new TListBox(this);
    }
};

// These objects are made once and outlive each input, so whatever an input leaves in them has to
// be cleared or bounded in LLVMFuzzerTestOneInput.
TestForm* Form = nullptr;
KsQUMPRequest2Edits* Discovery = nullptr;
TListView* Found = nullptr;
std::string Folder;
// The row's address column and the result's Mac both come from this constant, which is how an
// answer finds its row unless the input replaces the Mac.
const std::string Mac = "001122334455";

// The vector starts with one empty text, so the result is never empty: fields[0] exists and the
// modulo in Fill has a nonzero divisor. The bytes 41 1F 1F 42 give "A", "" and "B".
std::vector<std::string> Split(const uint8_t* data, size_t size) {
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1F)
            fields.emplace_back();
        else
            fields.back() += static_cast<char>(data[i]);
    }
    return fields;
}

// Deals the texts out in turn and wraps round when they run out. With two texts and seven values
// the order is 0, 1, 0, 1, 0, 1, 0; next then stands at 7, so the following list begins with text
// 1.
template <class List>
void Fill(List& list, const std::vector<std::string>& fields, size_t& next) {
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* var = list.Var(i);
        // A variable with a sublist passes the texts to the sublist's items; its own Value and
        // Access are not looked at.
        if (var->SubList) {
            for (int k = 0; k < var->SubList->GetCount(); ++k)
                var->SubList->Item(k)->Value = fields[next++ % fields.size()];
        } else if (var->Access & QUMP_READONLY) {
            var->Value = fields[next++ % fields.size()];
        }
    }
}

// Only the library's Exception counts as a permitted end of a handler; anything else thrown leaves
// this function and stops the fuzzer. The result goes in by pointer and is shared, so a change
// made by one handler reaches the next.
template <class Handler, class List>
void Answer(Handler handler, KsQUMPError& result, List& values) {
    try {
        handler(&result, &values);
    } catch (const Exception&) {
        // The engineering view's "Unknown device" and the library's conversions end a handler so.
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication qt(*argc, *argv);
    new TApplication;
    Application->OnShowException = [](const std::string&) {};
    SetQUMPAddress("127.0.0.1:9");
    Folder = FuzzScratchFolder("vantrel-fuzz-qump");
    SetNetInterfaceSource([](KsNetInterface out[10]) {
        out[0].Address = "127.0.0.1";
        out[0].Netmask = "255.0.0.0";
        return 1;
    });
    Form = new TestForm(nullptr);
    CommandQueue1 = new CommandQueue(Form);
    CommandQueue1->TftpDir = Folder;
    Found = new TListView(Form);
    Discovery = new KsQUMPRequest2Edits(Form);
    Discovery->Request.Vars = KsQUMPVarList(DiscoveryTable);
    Discovery->AttachListView(Found);
    return 0;
}

// The bits of the first byte pick status, action, Retry, engineering view, error code and Mac,
// from bit 0 up to bit 5. For example, 0x14 sets bits 2 and 4: Retry is "1", the code is -1014,
// and the version handler is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t steer = data[0];
    const std::vector<std::string> fields = Split(data + 1, size - 1);
    // One counter runs through all Fill calls, so later lists continue with the texts where
    // earlier ones stopped.
    size_t next = 0;

    // A discovery reply: the model filter and a filter of the input's own, then its row.
    Discovery->Request.Vars = KsQUMPVarList(DiscoveryTable);
    Fill(Discovery->Request.Vars, fields, next);
    // Both filters share one try block: an exception from the fixed filter also skips the input's
    // own.
    try {
        (void)Discovery->Request.CheckFilterExpression("$0.1=VNX-7350AP");
        (void)Discovery->Request.CheckFilterExpression(fields[0]);
    } catch (const Exception&) {
        // A filter that names no value is refused with the library's exception.
    }
    if (Found->Items()->Count() > 40) Discovery->ClearRows();
    // Counted after the clearing above. A count of 41 taken before it would make a newly added row
    // look refused, since 1 is not greater than 41.
    const int listed = Found->Items()->Count();
    Discovery->AddResultRow(QUMP_DISCOVER);
    FuzzAccepted(Found->Items()->Count() > listed);  // the reply's row passed the filters
    // Rows stay from input to input, so the first row may belong to an earlier reply; with none
    // listed there is nothing to select.
    if (Found->Items()->Count() > 0) {
        Found->Items()->Item(0)->SetSelected(true);
        Discovery->SelectedRowToValues();
    }

    // The engine's handlers for the device's row.
    Form->DeviceListView->Items()->Clear();
    TListItem* row = Form->DeviceListView->Items()->Add();
    for (const char* text : {"VNX-7350AP", Mac.c_str(), "127.0.0.2", "255.0.0.0", "2.50", "AP"})
        row->SubItems()->Add(text);
    SetDeviceStatus(row, steer & 1 ? ".." : ".....");
    SetDeviceAction(row, steer & 2 ? "Read Config" : "Write Config:1");
    SetDeviceField(row, "Retry", steer & 4 ? "1" : "0");
    row->SetSelected(true);
    Form->EngineeringView = (steer & 8) != 0;
    KsQUMPError result;
    result.Code = steer & 16 ? -1014 : 0;
    result.Mac = steer & 32 ? fields[0] : Mac;
    // The message is derived from the code set above, so the two agree.
    result.Message = GetQUMPMessage(result.Code);

    // Built anew from the constant tables for each input, so that no value carries over from the
    // last one.
    KsQUMPVarList version(VersionTable), address(AddressTable), transfer(TransferTable), channels(ChannelTable);
    for (KsQUMPVarList* list : {&version, &address, &transfer, &channels}) Fill(*list, fields, next);
    // A failed version read is retried after a pause of five seconds: only its other paths here.
    if (result.Code == 0 || !(steer & 4)) Answer(&Command::OnGetVersionAck, result, version);
    Answer(&Command::OnSetIPAck, result, address);
    Answer(&Command::OnFileTransferAck, result, transfer);
    Answer(&Command::OnGetChannelListAck, result, channels);
    for (auto handler : {&Command::OnSaveConfigAck, &Command::OnResetAck, &Command::OnFactoryResetAck,
                         &Command::OnFlashFirmwareAck, &Command::OnFlashConfigAck}) {
        // These acknowledgements get a list without variables, and a new one per handler.
        KsQUMPVarList none;
        Answer(handler, result, none);
    }
    KsQUMPVarListEx detect(DetectTable), rogue(AddRogueTable);
    Fill(detect, fields, next);
    Fill(rogue, fields, next);
    Answer(&Command::OnDetectAck, result, detect);
    // All five handlers receive the same list object, so they see its values as the previous
    // handler left them.
    for (auto handler : {&Command::OnAddRogueAPAck, &Command::OnDeleteRogueAPAck, &Command::OnDeleteAPListAck,
                         &Command::OnDeleteSystemLogAck, &Command::OnPutSystemLogAck}) {
        Answer(handler, result, rogue);
    }
    // Re-issued steps wait at the client: nothing answers them here.
    CommandClient->Pending.clear();
    CommandClient->PendingEx.clear();
    // Releases the queue once the pending requests are gone, so a block left by this input does
    // not hold into the next.
    CommandQueue1->UnBlock();
    if (Form->MO_ActionMessage->Items()->Count() > 1000) Form->MO_ActionMessage->Items()->Clear();
    return 0;
}
