/*
 * Runs programs as child processes and examines the pictures they leave. freshDir and
 * stageDemoFiles prepare a folder, spawn starts a program with its output going to a log, and
 * waitFor polls it until a deadline; after a negative result the caller passes the pid to stop, as
 * capture does. loadPicture fills a Picture, whose pixels count and differing then check inside a
 * rectangle.
 */
#include "demo_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "gdi/png.h"
#include "pixels.h"

extern char** environ;

namespace demotest {

namespace fs = std::filesystem;

std::string freshDir(const std::string& name) {
    std::string dir = w16test::outputPath(name);
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

// copy_file throws when a source file is missing, so the demo is not started without its files.
void stageDemoFiles(const std::string& dir) {
    for (const char* f : {"genlogo.wmf", "demo.plx"})
        fs::copy_file(fs::path(DEMO_SOURCE_DIR) / f, fs::path(dir) / f, fs::copy_options::overwrite_existing);
}

// A file that cannot be opened reads as an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

pid_t spawn(const std::vector<std::string>& argv, const std::string& cwd, const std::vector<std::string>& env,
            const std::string& log, int keepFd) {
    // Everything the child needs is built before fork.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        // The comparison includes the '=', so an entry for PATH replaces PATH but leaves PATHEXT
        // alone.
        for (const std::string& x : env)
            if (entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
        if (!replaced) envStore.push_back(entry);
    }
    for (const std::string& x : env) envStore.push_back(x);
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid != 0) return pid;
    // Exit status 126 marks a failed chdir, 127 below a failed execve. A relative log path is
    // resolved after this step, inside cwd.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    int out = log.empty() ? open("/dev/null", O_WRONLY) : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
        if (out > 2) close(out);
    }
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0) {
        dup2(in, 0);
        if (in > 0) close(in);
    }
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    // execve does not search PATH, so argv[0] must be a path, such as findProgram returns.
    execve(args[0], args.data(), envp.data());
    _exit(127);
}

// The child is checked before the deadline, so ms = 0 still looks once. A child ended by signal 9
// gives 137.
int waitFor(pid_t pid, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0) return -1;
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void stop(pid_t pid) {
    // kill with 0 or -1 would signal a whole group of processes, so the result of a failed fork
    // stops here.
    if (pid <= 0) return;
    if (waitFor(pid, 0) >= 0) return;
    kill(pid, SIGTERM);
    if (waitFor(pid, 3000) >= 0) return;
    kill(pid, SIGKILL);
    waitFor(pid, 3000);
}

std::string capture(const std::vector<std::string>& argv, const std::vector<std::string>& env, int ms) {
    char tmpl[] = "/tmp/demo-capture-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0) return "";
    close(fd);
    pid_t pid = spawn(argv, "", env, tmpl);
    int rc = waitFor(pid, ms);
    if (rc < 0) stop(pid);
    // spawn sends standard error to the same file, so the text includes it. The file must be read
    // before unlink removes it.
    std::string out = rc == 0 ? readText(tmpl) : "";
    unlink(tmpl);
    return out;
}

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(ss, dir, ':')) {
        std::string p = dir + "/" + name;
        if (access(p.c_str(), X_OK) == 0) return p;
    }
    return "";
}

// The rectangle is clipped to the picture, right and bottom excluded: with width 8, left -5 and
// right 10 visit columns 0 to 7.
int Picture::count(const Rect& r, uint32_t color) const {
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(height, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(width, r.right); ++x) n += at(x, y) == color;
    return n;
}

int Picture::differing(const Picture& other, const Rect& r) const {
    // Pictures of unequal size count as wholly different, whatever r covers.
    if (other.width != width || other.height != height) return width * height;
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(height, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(width, r.right); ++x) n += at(x, y) != other.at(x, y);
    return n;
}

bool loadPicture(const std::string& path, Picture* out) {
    w16::Surface s;
    if (!w16::loadPNG(path.c_str(), s)) return false;
    out->width = s.width;
    out->height = s.height;
    out->pixels.resize(static_cast<size_t>(s.width) * s.height);
    // Row y lands at y * width, where at() looks for it; copying by rows does not require the
    // surface's rows to be contiguous.
    for (int y = 0; y < s.height; ++y)
        std::memcpy(&out->pixels[static_cast<size_t>(y) * s.width], s.row(y), sizeof(uint32_t) * s.width);
    return true;
}

}  // namespace demotest
