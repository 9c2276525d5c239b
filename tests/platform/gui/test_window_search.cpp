/*
 * Checks that a form is found by its exact title, from this process and from a forked one, while
 * it exists as a top-level window. The process id in the titles keeps simultaneous runs from
 * finding each other's windows.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "GuiTest.h"

using vantrel::test::GuiTest;

namespace {

// Asks a separate process whether it finds a window of this title (its exit code tells).
bool FoundByAnotherProcess(const std::string& title) {
    const pid_t pid = ::fork();
    // _exit ends the child without running the exit handlers and static destructors it inherited
    // from the test program.
    if (pid == 0) ::_exit(FindWindow(title) ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and counts as not found.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class WindowSearchTest : public GuiTest {};

TEST_F(WindowSearchTest, AHiddenFormIsFoundByItsExactTitleWhileItExists) {
    const std::string title = "Kestrune Skymast Multiple Vantrel " + std::to_string(::getpid()) + " ";
    EXPECT_FALSE(FoundByAnotherProcess(title));
    auto* marker = new TForm(nullptr);
    marker->SetCaption(title);
    EXPECT_FALSE(marker->Visible());
    EXPECT_TRUE(FoundByAnotherProcess(title));
    EXPECT_TRUE(FindWindow(title));
    EXPECT_FALSE(FoundByAnotherProcess(title.substr(0, title.size() - 1)));  // without the trailing blank

    marker->SetCaption(title + "renamed");
    EXPECT_FALSE(FoundByAnotherProcess(title));
    EXPECT_TRUE(FoundByAnotherProcess(title + "renamed"));
    marker->SetCaption(title);
    marker->Free();
    EXPECT_FALSE(FoundByAnotherProcess(title));
}

TEST_F(WindowSearchTest, ChildWindowsAreNotTopLevel) {
    const std::string title = "Progress " + std::to_string(::getpid());
    auto* child = new TForm(Form);
    child->SetCaption(title);
    EXPECT_TRUE(FindWindow(title));
    // Given a parent, the form stops being a top-level window, and the search passes it over.
    child->SetParent(Form);
    EXPECT_FALSE(FindWindow(title));
}

}  // namespace
