// A component that sends single datagrams to a host (name or dotted address) and port. Its
// socket is opened on the first send, bound to LocalPort (0: any). Nothing is received.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "Component.h"

class TUdpSocket;

class TNMUDP : public TComponent {
public:
    explicit TNMUDP(TComponent* AOwner);
    ~TNMUDP() override;

    const std::string& RemoteHost() const { return FRemoteHost; }
    void SetRemoteHost(const std::string& host) { FRemoteHost = host; }
    int RemotePort() const { return FRemotePort; }
    void SetRemotePort(int port) { FRemotePort = port; }
    int LocalPort() const { return FLocalPort; }
    void SetLocalPort(int port) { FLocalPort = port; }

    // Sends the bytes as one datagram to RemoteHost:RemotePort; false when the host cannot be
    // resolved or the system refuses the send.
    bool SendBuffer(const void* data, size_t length);

private:
    std::string FRemoteHost;
    int FRemotePort = 0;
    int FLocalPort = 0;
    std::unique_ptr<TUdpSocket> FSocket;
};
