// Helpers of the demo tests: fresh run folders, child processes with a
// deadline, and pictures read back from PNG files.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace demotest {

// An empty folder under the test output, made for this run.
std::string freshDir(const std::string& name);
// Copies the demo's logo and settings file into dir (what the demo reads
// from its current directory).
void stageDemoFiles(const std::string& dir);
std::string readText(const std::string& path);

// Starts argv in cwd with extra "NAME=value" environment entries; stdout
// and stderr go to log (appended). keepFd stays open in the child.
pid_t spawn(const std::vector<std::string>& argv, const std::string& cwd,
            const std::vector<std::string>& env, const std::string& log, int keepFd = -1);
// Exit status (0..255, or 128 + signal), or -1 when the child is still
// running after ms milliseconds.
int waitFor(pid_t pid, int ms);
// Ends a child that is still running and reaps it.
void stop(pid_t pid);
// Runs a short command to its end and returns its standard output (""
// when it fails or takes longer than ms).
std::string capture(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    int ms = 10000);
// Full path of a program found on PATH, "" when there is none.
std::string findProgram(const std::string& name);

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// 0x00RRGGBB pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Pixels of that colour inside r.
    int count(const Rect& r, uint32_t color) const;
    // Pixels that differ between this picture and another inside r.
    int differing(const Picture& other, const Rect& r) const;
};

bool loadPicture(const std::string& path, Picture* out);

}  // namespace demotest
