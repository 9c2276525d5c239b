// The PC's interfaces as the TFTP steps see them.
#include "CmdQueue.h"

namespace {

TNetInterfaceSource& Source() {
    static TNetInterfaceSource source;
    return source;
}

}  // namespace

int ReadNetInterfaces(KsNetInterface out[10]) {
    if (Source()) {
        for (int i = 0; i < 10; ++i) out[i] = KsNetInterface{};
        const int count = Source()(out);
        return count < 0 ? 0 : count > 10 ? 10 : count;
    }
    return GetNetInterfaces(out);
}

void SetNetInterfaceSource(TNetInterfaceSource source) { Source() = std::move(source); }
