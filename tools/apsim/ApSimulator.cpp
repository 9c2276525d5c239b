/*
 * Answers datagrams for a set of devices behind one socket, driven by the message loop. OnReadable
 * drains the socket into Handle, which offers each valid request to the devices in turn; a
 * device's answer goes to Reply at once, or after Continue has run its jobs. Reply shapes the
 * datagram by the device's mode and sends it or queues it by due tick. OnTick sends what is due,
 * runs deferred steps, frees ended transfers and switches the timer off once both queues are
 * empty.
 */
#include "ApSimulator.h"

#include <stdexcept>

#include "ApLists.h"
#include "SysUtils.h"
#include "Timer.h"

namespace apsim {

namespace {

constexpr size_t MaxDatagram = 65536;

// Stretches the last item of a reply (our own, well-formed) so that it runs past the datagram.
void Overrun(Bytes& datagram) {
    // An item's length counts its own header: 6 bytes with the length in the last two when the
    // first byte is 0xFF, otherwise 3. An empty text item is thus 01 00 03.
    size_t last = 0;
    bool found = false;
    for (size_t at = HeaderSize; at < datagram.size();) {
        const size_t header = datagram[at] == 0xFF ? 6 : 3;
        last = at;
        found = true;
        at += static_cast<size_t>(datagram[at + header - 2] << 8 | datagram[at + header - 1]);
    }
    if (!found) {
        last = datagram.size();
        datagram.insert(datagram.end(), {0x01, 0x00, 0x03});  // an empty text item to stretch
    }
    const size_t header = datagram[last] == 0xFF ? 6 : 3;
    // Eight more than the bytes left from this item on: the empty item 01 00 03 at the end becomes
    // 01 00 0B.
    const size_t length = datagram.size() - last + 8;
    datagram[last + header - 2] = static_cast<uint8_t>(length >> 8);
    datagram[last + header - 1] = static_cast<uint8_t>(length);
    // The datagram's own length field stays true, even after the insertion above, so the item
    // alone is wrong.
    datagram[6] = static_cast<uint8_t>(datagram.size() >> 8);
    datagram[7] = static_cast<uint8_t>(datagram.size());
}

// The action code a set writes, or 0.
int ActionWritten(const Request& request) {
    std::vector<Item> items;
    if (request.Command != Set || !ReadSetBody(request, items)) return 0;
    for (const Item& item : items) {
        // The code is signed: a byte of 0xFF reads as -1.
        if (item.Name == Key{0, VarAction} && !item.Value.empty()) return static_cast<int8_t>(item.Value[0]);
    }
    return 0;
}

// Whether the network loses the answer to that request from that device.
bool AnswerLost(const Device& device, const Request& request) {
    // Zero means no answer is lost; without that test it would match each request that writes no
    // action.
    const int lost = device.Settings().LostActionAnswer;
    return lost != 0 && ActionWritten(request) == lost;
}

}  // namespace

Simulator::Simulator(const SimulatorOptions& options) : FOptions(options), FBuffer(MaxDatagram) {
    if (!FSocket.Open(options.Address, options.Port, true)) {
        throw std::runtime_error("cannot open the simulator's socket: " + FSocket.LastError());
    }
    if (!FOtherSocket.Open(options.Address, 0, true)) {
        throw std::runtime_error("cannot open the simulator's second socket: " + FOtherSocket.LastError());
    }
    FSocket.SetReceiveBufferSize(4 << 20);
    FSocket.SetOnReadable([this] { OnReadable(); });
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(1);
    FTimer->OnTimer = [this](TObject*) { OnTick(); };
}

// Defined here because the header only declares TTimer, and unique_ptr needs the complete type to
// delete it.
Simulator::~Simulator() = default;

Device& Simulator::AddDevice(const DeviceSettings& settings) {
    DeviceSettings s = settings;
    GiveLists(s);
    // Each device has its own allocation, so references and Pending::Target stay valid when the
    // vector grows.
    FDevices.push_back(std::make_unique<Device>(s));
    InstallActions(*FDevices.back());
    return *FDevices.back();
}

size_t Simulator::TransfersRunning() const {
    size_t running = 0;
    // A transfer that has finished but not yet ended is still in the list and is not counted.
    for (const auto& transfer : FTransfers) running += transfer->Finished() ? 0 : 1;
    return running;
}

uint16_t Simulator::Port() const { return FSocket.LocalPort(); }

void Simulator::OnReadable() {
    for (;;) {
        TInetAddress from;
        bool truncated = false;
        const long n = FSocket.ReceiveFrom(FBuffer.data(), FBuffer.size(), from, truncated);
        if (n < 0) {
            // A datagram too long for the buffer is dropped, and reading goes on with the next
            // one.
            if (truncated) continue;
            return;
        }
        Handle(FBuffer.data(), static_cast<size_t>(n), from);
    }
}

void Simulator::Handle(const uint8_t* data, size_t size, const TInetAddress& from) {
    Request request;
    if (!ReadRequest(data, size, request)) return;
    ++FRequests;
    const size_t count = FDevices.size();
    const uint64_t now = GetTickCount64();
    for (size_t i = 0; i < count; ++i) {
        Device& device = *FDevices[i];
        if (!device.Addressed(request.Mac) || device.Settings().Mode == Behaviour::Silent) continue;
        if (now < device.SilentUntil) continue;
        const int lostRequest = device.Settings().LostActionRequest;
        // Dropped before Recalled and Remember, so the device neither runs the request nor
        // remembers it.
        if (lostRequest != 0 && ActionWritten(request) == lostRequest) {
            ++device.State().LostRequests;
            continue;
        }
        unsigned delay = device.Settings().Mode == Behaviour::Late ? device.Settings().LateMs : 0;
        std::shared_ptr<Device::Recent> memory;
        if (request.Command != Discover && device.Settings().RemembersRequests) {
            // A repeat runs nothing again: the answer it got, or the one under way.
            if (const auto recent = device.Recalled(from.Address, from.Port, request)) {
                device.CountRepeat();
                // While the first request's jobs still run, the repeat gets no reply of its own;
                // Continue sends the one answer.
                if (recent->Done) Reply(device, request, recent->Status, recent->Body, from, delay);
                continue;
            }
            memory = device.Remember(from.Address, from.Port, request);
        }
        Bytes body;
        const uint8_t status = device.Answer(request, body);
        std::vector<Device::Job> jobs = device.TakeJobs();
        if (status == StatusOk && !jobs.empty()) {
            // The reply waits until the device has done what the request asked.
            auto pending = std::make_shared<Pending>();
            pending->Target = &device;
            pending->Asked = request;
            pending->To = from;
            pending->Jobs = std::move(jobs);
            pending->Memory = memory;
            Continue(pending, true);
            continue;
        }
        // Stored before the answer may be lost, so that a repeat gets from memory the reply that
        // never arrived.
        if (memory) {
            memory->Done = true;
            memory->Status = status;
            memory->Body = body;
        }
        if (AnswerLost(device, request)) continue;
        // With SpreadMs 300 and four devices the added delays are 0, 100, 200 and 300 ms. A single
        // device is left out, as count - 1 would divide by zero.
        if (request.Command == Discover && FOptions.SpreadMs && count > 1) {
            delay += static_cast<unsigned>(static_cast<uint64_t>(FOptions.SpreadMs) * i / (count - 1));
        }
        Reply(device, request, status, std::move(body), from, delay);
    }
}

void Simulator::Reply(const Device& device, const Request& request, uint8_t status, Bytes body, const TInetAddress& to,
                      unsigned delayMs) {
    Outgoing out;
    out.Datagram = BuildReply(request, status, device.MacBytes().data(), body);
    out.To = to;
    const Behaviour mode = device.Settings().Mode;
    if (mode == Behaviour::BadLength) {
        // One more than the real size, written high byte first into the header's length field.
        const size_t wrong = out.Datagram.size() + 1;
        out.Datagram[6] = static_cast<uint8_t>(wrong >> 8);
        out.Datagram[7] = static_cast<uint8_t>(wrong);
    } else if (mode == Behaviour::Overrun) {
        Overrun(out.Datagram);
    }
    out.OtherPort = mode == Behaviour::BadPort;
    const int copies = mode == Behaviour::Twice ? 2 : 1;
    for (int k = 0; k < copies; ++k) {
        if (delayMs == 0) {
            Send(out);
        } else {
            // Entries with the same due tick keep their order of insertion.
            FQueue.emplace(GetTickCount64() + delayMs, out);
            if (!FTimer->Enabled()) FTimer->SetEnabled(true);
        }
    }
}

// Runs the next job, whose callback comes back here with its result. The first failure skips the
// jobs that remain and answers StatusNotDone; when all have succeeded the answer is StatusOk with
// an empty body.
void Simulator::Continue(const std::shared_ptr<Pending>& pending, bool ok) {
    if (!ok || pending->Next == pending->Jobs.size()) {
        Device& device = *pending->Target;
        const unsigned delay = device.Settings().Mode == Behaviour::Late ? device.Settings().LateMs : 0;
        const uint8_t status = ok ? StatusOk : StatusNotDone;
        if (pending->Memory) {
            pending->Memory->Done = true;
            pending->Memory->Status = status;
        }
        if (!AnswerLost(device, pending->Asked)) Reply(device, pending->Asked, status, {}, pending->To, delay);
        return;
    }
    // Next moves on before the job runs, because a job may call back at once and re-enter
    // Continue.
    Device::Job job = pending->Jobs[pending->Next++];
    job([this, pending](bool jobOk) { Continue(pending, jobOk); });
}

void Simulator::OnTick() {
    // Transfers that have ended (dallied) are freed here, never inside their own callbacks.
    for (auto it = FTransfers.begin(); it != FTransfers.end();) {
        it = (*it)->Ended() ? FTransfers.erase(it) : it + 1;
    }
    const uint64_t now = GetTickCount64();
    while (!FQueue.empty() && FQueue.begin()->first <= now) {
        Send(FQueue.begin()->second);
        FQueue.erase(FQueue.begin());
    }
    while (!FLater.empty() && FLater.begin()->first <= now) {
        // Taken out of the queue before it runs, since a step may itself call After and change
        // FLater.
        const std::function<void()> step = std::move(FLater.begin()->second);
        FLater.erase(FLater.begin());
        step();
    }
    // Tested last, because the steps just run may have queued more work.
    if (FQueue.empty() && FLater.empty()) FTimer->SetEnabled(false);
}

void Simulator::After(unsigned delayMs, std::function<void()> step) {
    FLater.emplace(GetTickCount64() + delayMs, std::move(step));
    if (!FTimer->Enabled()) FTimer->SetEnabled(true);
}

void Simulator::Send(const Outgoing& outgoing) {
    TUdpSocket& socket = outgoing.OtherPort ? FOtherSocket : FSocket;
    // Counts the datagrams the socket accepted, so a reply sent twice counts as two.
    if (socket.SendTo(outgoing.Datagram.data(), outgoing.Datagram.size(), outgoing.To)) ++FReplies;
}

}  // namespace apsim
