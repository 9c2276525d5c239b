// The TFTP server's request and packet handling with arbitrary datagrams. An input is a list of
// datagrams, each a 2-byte header (flags, length) and its bytes: the first goes to the listening
// side as a request, the others to the newest session, from its device or from a stranger.
#include <sys/stat.h>

#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Application.h"
#include "FuzzAccepted.h"
#include "FuzzScratch.h"
#include "KsTFTPServer.h"
#include "UdpSocket.h"

namespace {

struct World {
    std::string root;
    std::unique_ptr<KsTFTPServer> server;
    TUdpSocket device;  // where the sessions' packets go
    TInetAddress from;
    int statuses = 0;
};

World* world = nullptr;

// (Re)creates a fixture file unless it is still there with its size.
void WriteFile(const std::string& path, size_t size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == size) return;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    for (size_t i = 0; i < size; ++i) std::fputc(static_cast<int>(i * 7), f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication qt(*argc, *argv);
    static TApplication app;
    world = new World;
    world->root = FuzzScratchFolder("vantrel-fuzz-tftp") + "/";
    world->server = std::make_unique<KsTFTPServer>(nullptr);
    world->server->SetWorkerThreads(0);  // the sessions' packets handled here, at once
    world->server->SetTimeout(0, 2);     // every tick finds the packet overdue
    world->server->SetStatusCallback([](KsTFTPMsg* m, bool* cancel) {
        ++world->statuses;
        if (m->BytesTransferred > 1024) *cancel = true;
    });
    world->server->Start(world->root, 0);
    world->device.Open(0x7F000001, 0);
    world->from = {0x7F000001, world->device.LocalPort()};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFile(world->root + "a.bin", 1500);
    WriteFile(world->root + "b.bin", 1024);
    WriteFile(world->root + "empty", 0);
    KsTFTPServer& server = *world->server;
    bool first = true;
    while (size >= 2) {
        const uint8_t flags = data[0];
        size_t n = data[1];
        data += 2;
        size -= 2;
        if (n > size) n = size;
        TInetAddress from = world->from;
        if (flags & 1) from.Address = 0x7F000002;
        if (flags & 2) from.Port = static_cast<uint16_t>(from.Port + 1);
        if (first) {
            server.OnRequest(data, n, from);
            FuzzAccepted(server.SessionCount() > 0);  // admitted: a session serves it
            first = false;
        } else if (server.SessionCount() > 0) {
            server.Sessions(server.SessionCount() - 1)->OnReceive(data, n, from);
        }
        if (flags & 4) server.OnTimer();
        data += n;
        size -= n;
    }
    // Drain what the sessions sent and end them, so that every input starts afresh.
    char buf[4096];
    TInetAddress peer;
    bool truncated = false;
    while (world->device.ReceiveFrom(buf, sizeof buf, peer, truncated) >= 0 || truncated) {
    }
    while (server.SessionCount() > 0) delete server.Sessions(0);
    return 0;
}
