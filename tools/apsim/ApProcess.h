// Runs the apsim program as a child process (for tests and benchmarks that want the devices in
// another process): starts it on a free loopback port and reads that port back from its first
// line of output (waiting as long as a loaded machine may need, up to two minutes, and no longer
// than the program lives); Stop() ends it and returns what it printed at the end.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace apsim {

class ApsimProcess {
public:
    // Throws std::runtime_error when the program cannot be started or does not report its port.
    ApsimProcess(const std::string& program, const std::vector<std::string>& args);
    ~ApsimProcess();
    ApsimProcess(const ApsimProcess&) = delete;
    ApsimProcess& operator=(const ApsimProcess&) = delete;

    uint16_t Port() const { return FPort; }
    // Ends the process (SIGTERM), waits for it and returns the rest of its output.
    std::string Stop();

private:
    std::string ReadLine(int timeoutMs);
    pid_t FPid = -1;
    int FOutput = -1;
    uint16_t FPort = 0;
    std::string FPending;
};

}  // namespace apsim
