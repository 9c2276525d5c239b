// Helpers shared by the tests: a temporary folder removed at the end of the test, and the
// factory a renderer test installs to run under a widget application.
#pragma once

#include <functional>
#include <string>

class QCoreApplication;

namespace vantrel::test {

using QtAppFactory = std::function<QCoreApplication*(int& argc, char** argv)>;
QtAppFactory& AppFactory();

// A fresh folder under the system's temporary folder; Path() ends in "/".
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return FPath; }
    std::string File(const std::string& name) const { return FPath + name; }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::string FPath;
};

}  // namespace vantrel::test
