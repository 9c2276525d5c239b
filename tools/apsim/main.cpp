// apsim: simulated access points answering QUMP on one UDP socket. See README.md.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <set>

#include "ApOptions.h"
#include "ApSimulator.h"
#include "Application.h"
#include "UdpSocket.h"

namespace {
// The handler does nothing but set this flag, which is about all a signal handler may do; the loop
// in main sees it when WaitMessage returns.
volatile std::sig_atomic_t Stopping = 0;
void OnSignal(int) { Stopping = 1; }

// A device sends its file transfers from its own address: one this machine does not have cannot
// transfer files, which is said once at the start.
void TellUnusableAddresses(const std::vector<apsim::DeviceSettings>& devices) {
    std::set<std::string> tried;
    size_t unusable = 0;
    std::string first;
    for (const apsim::DeviceSettings& s : devices) {
        // Devices that share an address are tested and counted once.
        if (!tried.insert(s.Ip).second) continue;
        uint32_t address = 0;
        // Stands for an address that does not parse, as no system call then sets an error.
        int error = EINVAL;
        if (ParseInetAddress(s.Ip, address)) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            // The port stays 0, so the system picks a free one and the test fails only because of
            // the address, not because a port is taken.
            local.sin_addr.s_addr = htonl(address);
            // errno is read here, before close can change it.
            error = fd < 0                                                                     ? errno
                    : ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 ? 0
                                                                                               : errno;
            if (fd >= 0) ::close(fd);
        }
        if (error == 0) continue;
        ++unusable;
        if (first.empty()) first = s.Ip + " (" + std::strerror(error) + ")";
    }
    if (unusable == 0) return;
    std::fprintf(stderr,
                 "apsim: %zu device address%s cannot be sent from on this machine, first %s: those devices cannot "
                 "fetch or upload files; give them local addresses such as 127.0.0.N\n",
                 unusable, unusable == 1 ? "" : "es", first.c_str());
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    apsim::CommandLine line;
    try {
        line = apsim::ParseCommandLine(args);
    } catch (const std::exception& e) {
        std::cerr << "apsim: " << e.what() << "\n" << apsim::Usage;
        // A wrong command line ends with 2, a failure while starting or running with 1.
        return 2;
    }
    if (line.Help) {
        std::cout << apsim::Usage;
        return 0;
    }
    // With no device given there is one generated device, which still takes over the option from
    // the command line.
    if (line.Devices.empty()) {
        line.Devices = apsim::GenerateDevices(1);
        line.Devices[0].RemembersRequests = line.RemembersRequests;
    }

    // Qt needs its application object before anything uses the event loop. The simulator is
    // created later, inside the try block, and so is destroyed before both application objects.
    QCoreApplication qt(argc, argv);
    TApplication app;
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // Writing to a closed pipe then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        apsim::Simulator simulator(line.Simulator);
        for (const apsim::DeviceSettings& s : line.Devices) simulator.AddDevice(s);
        TellUnusableAddresses(line.Devices);
        // Printed once the simulator and its devices exist. The port comes from the simulator
        // rather than from the options.
        std::printf("apsim: listening on %s:%u with %zu devices\n", InetAddressToString(line.Simulator.Address).c_str(),
                    static_cast<unsigned>(simulator.Port()), simulator.DeviceCount());
        // Output to a pipe or file is buffered in full, so without this a program waiting for the
        // line would not see it while the loop runs.
        std::fflush(stdout);
        while (!Stopping) app.WaitMessage(100);
        std::printf("apsim: %zu requests, %zu replies\n", simulator.RequestsReceived(), simulator.RepliesSent());
        std::fflush(stdout);
    } catch (const std::exception& e) {
        std::cerr << "apsim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
