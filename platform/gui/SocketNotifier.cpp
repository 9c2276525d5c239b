/*
 * Calls a callback when Qt reports a file descriptor readable, through Application->Guard if there
 * is an application object.
 */
#include "SocketNotifier.h"

#include <QSocketNotifier>

#include "Application.h"

TSocketNotifier::TSocketNotifier(int fd, std::function<void()> onReadable)
    : FOnReadable(std::move(onReadable)), FNotifier(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)) {
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] {
        if (Application)
            Application->Guard(FOnReadable);
        else
            FOnReadable();
    });
}

// Defined here because unique_ptr needs the complete QSocketNotifier to delete it.
TSocketNotifier::~TSocketNotifier() = default;

void TSocketNotifier::SetEnabled(bool enabled) { FNotifier->setEnabled(enabled); }
