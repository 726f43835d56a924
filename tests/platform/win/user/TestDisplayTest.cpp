// The tests' X server: test programs that start their servers at the same moment each get a
// server of their own, on a display no other one has, that takes the program a test starts
// there after its own connection has closed.
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPrograms = 8;

// A child standing for one test program: waits for the common start, starts its server,
// lets its own connection go and connects again, as a program the test starts there does;
// reports the display's name (empty on failure) and keeps the server up until the parent
// lets it go.
[[noreturn]] void RunProgram(int startFd, int reportFd, int releaseFd) {
    char go = 0;
    if (read(startFd, &go, 1) < 0)
        _exit(2);
    TestDisplay display(320, 240);
    std::string name;
    if (display.Start() != nullptr) {  // the test's connection closes here
        if (Display* client = XOpenDisplay(display.Name().c_str())) {
            name = display.Name();
            XCloseDisplay(client);
        }
    }
    name += '\n';
    if (write(reportFd, name.data(), name.size()) != static_cast<ssize_t>(name.size()))
        _exit(2);
    const bool released = read(releaseFd, &go, 1) >= 0;
    display.Stop();
    _exit(released ? 0 : 2);
}

TEST(TestDisplayTest, ServersStartedAtTheSameMomentEachGetADisplayOfTheirOwn) {
    if (!TestDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    int start[2], report[2], release[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kPrograms; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(start[1]);
            close(report[0]);
            close(release[1]);
            RunProgram(start[0], report[1], release[0]);
        }
        children.push_back(child);
    }
    close(start[0]);
    close(report[1]);
    close(release[0]);
    close(start[1]);  // every child starts at once
    // Each child reports while every server is still up: none is released before all have.
    std::vector<std::string> names;
    char buffer[64];
    std::string pending;
    while (static_cast<int>(names.size()) < kPrograms) {
        const ssize_t n = read(report[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            names.push_back(pending.substr(0, end));
    }
    close(release[1]);
    close(report[0]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(names.size(), static_cast<size_t>(kPrograms));
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string()), 0) << "every server came up and took a client";
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), static_cast<size_t>(kPrograms))
        << "no two servers on one display";
}

}  // namespace
