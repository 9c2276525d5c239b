// Test entry point: a Qt application object (the layer's message loop needs one) and the
// layer's TApplication. Renderer tests register a factory that makes a widget application.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <memory>

#include "Application.h"
#include "TestSupport.h"

namespace vantrel::test {
QtAppFactory& AppFactory() {
    static QtAppFactory factory;
    return factory;
}
}  // namespace vantrel::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A test that forgets to point QUMP at its simulated devices talks to nothing on loopback
    // rather than broadcasting to the LAN; every test that needs devices sets its own address.
    setenv("VANTREL_QUMP_ADDRESS", "127.0.0.1:9", 0);
    std::unique_ptr<QCoreApplication> qt;
    if (vantrel::test::AppFactory())
        qt.reset(vantrel::test::AppFactory()(argc, argv));
    else
        qt = std::make_unique<QCoreApplication>(argc, argv);
    auto app = std::make_unique<TApplication>();
    const int rc = RUN_ALL_TESTS();
    app.reset();
    qt.reset();
    return rc;
}
