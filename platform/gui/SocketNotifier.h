// Readiness of a file descriptor (our own sockets) as a callback from the message loop, in place
// of a socket message to a window. The callback runs inside whatever pump is running.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

class TSocketNotifier {
public:
    TSocketNotifier(int fd, std::function<void()> onReadable);
    ~TSocketNotifier();
    TSocketNotifier(const TSocketNotifier&) = delete;
    TSocketNotifier& operator=(const TSocketNotifier&) = delete;

    void SetEnabled(bool enabled);

private:
    std::function<void()> FOnReadable;
    std::unique_ptr<QSocketNotifier> FNotifier;
};
