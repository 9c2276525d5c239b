/*
 * Sends datagrams through a socket that stays open between sends.
 */
#include "NMUDP.h"

#include "UdpSocket.h"

TNMUDP::TNMUDP(TComponent* AOwner) : TComponent(AOwner) {}

TNMUDP::~TNMUDP() = default;

bool TNMUDP::SendBuffer(const void* data, size_t length) {
    uint32_t address = 0;
    if (!ParseInetAddress(FRemoteHost, address) && !ResolveHost(FRemoteHost, address)) return false;
    if (FRemotePort < 0 || FRemotePort > 65535) return false;
    if (!FSocket) {
        auto socket = std::make_unique<TUdpSocket>();
        if (!socket->Open(0, static_cast<uint16_t>(FLocalPort), false)) return false;
        // Kept only after a successful open, so a failed one is tried again by the next send;
        // changing LocalPort later does not rebind it.
        FSocket = std::move(socket);
    }
    return FSocket->SendTo(data, length, {address, static_cast<uint16_t>(FRemotePort)});
}
