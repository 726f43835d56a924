// A real display for the tests that show windows on an X server: an Xvfb server on a display
// number the server picks itself, the window system's X11 backend connected to it, window
// screenshots read back from the server and saved as PNG files under the build folder, and
// the server stopped with the object.
#pragma once

#include "platform/win/gdi/Surface.h"
#include "platform/win/user/Display.h"
#include "platform/win/user/UserTesting.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

class TestDisplay {
public:
    static constexpr const char* kServer = "/usr/bin/Xvfb";
    static constexpr const char* kScreenGrabber = "/usr/bin/import";

    // The server takes the first display number no other server holds, and says which
    // (-displayfd): test programs, builds and checkouts running side by side never meet on
    // one server, and no number is picked before the server holds it.
    explicit TestDisplay(int width = 1024, int height = 768) : width_(width), height_(height) {}
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;
    ~TestDisplay() { Stop(); }

    static bool Installed() { return access(kServer, X_OK) == 0; }

    // Starts the server and waits until it accepts connections; answers the X11 backend
    // connected to it, null when no server came up. A server that loses its number to
    // another one starting at the same moment ends before it names a display: a new one
    // is started then.
    std::unique_ptr<DisplayBackend> Start()
    {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            Stop();
            name_ = Launch();
            if (auto backend = name_.empty() ? nullptr : UserCreateX11Display(name_.c_str()))
                return backend;
        }
        Stop();
        return nullptr;
    }

    // Starts the server and makes the window system show its windows there; the
    // headless backend comes back when the display stops.
    bool Install()
    {
        auto backend = Start();
        if (!backend)
            return false;
        UserInstallDisplay(std::move(backend));
        installed_ = true;
        return true;
    }

    void Stop()
    {
        if (installed_) {
            installed_ = false;
            UserInstallDisplay(nullptr);
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        name_.clear();
    }

    // The display's name (":n"), empty while no server runs.
    const std::string& Name() const { return name_; }
    bool Running() const { return pid_ > 0; }

    // Pumps (with `pump`) until the server shows exactly what the window painted, at most
    // about 5 s under load, reading it back into `shown`; answers the pixels that still
    // differ (-1 when nothing could be read back).
    static int ReadBackWhenShown(HWND window, Surface& shown, const std::function<void()>& pump)
    {
        int differing = -1;
        for (int attempt = 0; attempt < 250 && differing != 0; ++attempt) {
            pump();
            usleep(20000);
            const Surface* painted = UserWindowSurface(window);
            if (!painted || !UserReadBackWindow(window, &shown) || shown.Width() != painted->Width() ||
                shown.Height() != painted->Height())
                continue;
            differing = 0;
            for (int y = 0; y < shown.Height(); ++y)
                for (int x = 0; x < shown.Width(); ++x)
                    differing += shown.Pixel(x, y) != painted->Pixel(x, y);
        }
        return differing;
    }

    // Where a screenshot of that file name goes: the folder "screenshots" beside the test
    // program, in the build folder.
    static std::string ScreenshotPath(const std::string& fileName)
    {
        std::error_code ec;
        std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
        if (ec || folder.empty())
            folder = std::filesystem::current_path();
        folder /= "screenshots";
        std::filesystem::create_directories(folder, ec);
        return (folder / fileName).string();
    }

    // Saves the surface as a PNG screenshot; false when the file cannot be written.
    static bool SavePng(const Surface& surface, const std::string& fileName)
    {
        return SaveSurfacePng(surface, ScreenshotPath(fileName));
    }

    // Reads the window back from the server and saves it; false when either fails.
    static bool SaveWindow(HWND window, const std::string& fileName, Surface* shown = nullptr)
    {
        Surface local;
        Surface& into = shown ? *shown : local;
        return UserReadBackWindow(window, &into) && SavePng(into, fileName);
    }

    // The whole screen of the server, grabbed by an outside program when one is installed.
    static bool CanSaveScreen() { return access(kScreenGrabber, X_OK) == 0; }
    bool SaveScreen(const std::string& fileName) const
    {
        if (name_.empty() || !CanSaveScreen())
            return false;
        const std::string command =
            std::string(kScreenGrabber) + " -display " + name_ + " -window root '" + ScreenshotPath(fileName) + "'";
        return std::system(command.c_str()) == 0;
    }

private:
    static constexpr int kAttempts = 5;
    static constexpr int kReadyTimeoutMs = 10000;

    // Forks the server with a pipe for -displayfd and reads the number it writes there once
    // it listens; answers ":n", empty when the server ended or said nothing in time.
    std::string Launch()
    {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return {};
        const std::string screen = std::to_string(width_) + "x" + std::to_string(height_) + "x24";
        const std::string readyFd = std::to_string(ready[1]);
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes with the test program, even one that is killed.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            fcntl(ready[1], F_SETFD, 0);  // the one descriptor the server keeps
            // Without -noreset the server resets when its last client leaves and refuses
            // connections meanwhile: a program started just after the test let its own
            // connection go could not open the display.
            execl(kServer, "Xvfb", "-displayfd", readyFd.c_str(), "-noreset", "-screen", "0", screen.c_str(),
                  "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        close(ready[1]);
        const std::string number = pid_ > 0 ? ReadLine(ready[0]) : std::string();
        close(ready[0]);
        return number.empty() ? std::string() : ":" + number;
    }

    // The digits of the first line written to `fd`, empty on end of file or timeout.
    static std::string ReadLine(int fd)
    {
        std::string line;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            char c = 0;
            if (poll(&p, 1, kReadyTimeoutMs) <= 0 || read(fd, &c, 1) != 1)
                return {};
            if (c == '\n')
                return line;
            if (c < '0' || c > '9' || line.size() > 8)
                return {};
            line += c;
        }
    }

    int width_;
    int height_;
    pid_t pid_ = -1;
    std::string name_;
    bool installed_ = false;
};
