// Profile file storage: reading through a one-entry cache, and atomic
// replacement of the file on every write.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/paths.h"
#include "kernel/profile_internal.h"

namespace w16 {
namespace {

// The last document read, with the bytes it was parsed from. A read always
// fetches the file (cheap) and reparses only when the bytes differ, so no
// change can be missed however fast it follows the last one.
struct Cache {
    // The other fields count only while this is true.
    bool valid = false;
    std::string path;
    std::string bytes;
    ProfileDoc doc;
};

Cache& cache() {
    // Not destroyed at exit, so profile calls made from static destructors still find it.
    static auto* c = new Cache;
    return *c;
}

int& crashAfter() {
    static int step = 0;
    return step;
}

bool& durable() {
    static bool on = true;
    return on;
}

// Appends to out, which may hold part of the file when the result is false.
bool readAll(int fd, std::string& out) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
    }
}

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may accept fewer bytes than asked, so the loop goes on from where it stopped.
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// "a.ini" gives ".", "/a.ini" gives "/" and "/x/a.ini" gives "/x".
std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writing through a symbolic link replaces the file it names, not the link.
std::string resolveTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string r = real;
        std::free(real);
        return r;
    }
    return path;
}

}  // namespace

const ProfileDoc& profileLoad(const std::string& path, bool* readable) {
    static const ProfileDoc empty;
    if (readable) *readable = true;
    if (path.empty()) return empty;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file or folder counts as an empty document that a writer may start from. Other
        // errors, such as denied permission, clear the flag, and WritePrivateProfileString then
        // refuses to write.
        if (readable) *readable = errno == ENOENT || errno == ENOTDIR;
        return empty;
    }
    struct stat st;
    std::string bytes;
    // Checks the opened descriptor rather than the path, so the file tested is the one read.
    // Folders and devices are refused.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readAll(fd, bytes);
    ::close(fd);
    if (!ok) {
        if (readable) *readable = false;
        return empty;
    }
    Cache& c = cache();
    if (c.valid && c.path == path && c.bytes == bytes) return c.doc;
    c.doc = parseProfile(bytes);
    c.path = path;
    c.bytes = std::move(bytes);
    c.valid = true;
    return c.doc;
}

void profileFlushCache() { cache().valid = false; }

void profileSetCrashAfterStep(int step) { crashAfter() = step; }
void profileSetDurableWrites(bool on) { durable() = on; }

bool profileStore(const std::string& path, const std::string& bytes) {
    // Done first, so the entry is dropped whichever way the function returns.
    profileFlushCache();
    const int crash = crashAfter();
    std::string target = resolveTarget(path);
    std::string dir = parentOf(target);
    size_t slash = target.rfind('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    struct stat old;
    bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) return false;
    // The rename would get past a read-only file; honour it as the platform does.
    if (existed && ::access(target.c_str(), W_OK) != 0) return false;

    static unsigned counter = 0;
    std::string tmp;
    int fd = -1;
    // In folder /x, process 12 with counter 0 tries "/x/.a.ini.w16tmp-12-0" for a.ini. O_EXCL
    // refuses a name already taken, perhaps left by a killed run, and the next number is tried.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = dir + "/." + base + ".w16tmp-" + std::to_string(::getpid()) + "-" +
              std::to_string(counter++);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // Unlike fail, this leaves the temporary file in place. Steps start at 1, so a setting of 0
    // matches none.
    auto crashed = [&](int step) {
        if (crash != step) return false;
        if (fd >= 0) ::close(fd);  // the kernel closes a dead program's files
        return true;
    };
    auto fail = [&] {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };

    if (crashed(kProfileTempCreated)) return false;
    // Set before any bytes are written, so the contents are not exposed under wider permissions
    // than the old file had. A new file keeps the mode from open and the umask.
    if (existed && ::fchmod(fd, old.st_mode & 07777) != 0) return fail();
    // Split only so that a stop half-way can be simulated: 5 bytes go as 2 and 3, and empty
    // content writes nothing.
    size_t half = bytes.size() / 2;
    if (!writeAll(fd, bytes.data(), half)) return fail();
    if (crashed(kProfileHalfWritten)) return false;
    if (!writeAll(fd, bytes.data() + half, bytes.size() - half)) return fail();
    if (crashed(kProfileAllWritten)) return false;
    // Must precede the rename; otherwise a power loss could leave the target's name on a file
    // whose data never reached the disk.
    if (durable() && ::fsync(fd) != 0) return fail();
    if (crashed(kProfileSynced)) return false;
    int rc = ::close(fd);
    // Cleared before rc is tested, so fail does not close the same descriptor number twice.
    fd = -1;
    if (rc != 0) return fail();
    if (crashed(kProfileClosed)) return false;
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail();
    if (crashed(kProfileRenamed)) return false;
    // Make the rename itself durable.
    int dfd = durable() ? ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    // Trouble with the folder is not reported, since the new file is already in place under its
    // name.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Worked out anew on each call, so environment changes take effect at once. With only HOME=/h set,
// the result is "/h/.config/w16/win.ini"; a relative XDG_CONFIG_HOME is ignored.
std::string profileWinIniPath() {
    if (const char* p = std::getenv("W16_WININI"); p && *p) return nativePath(p);
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/')
        return std::string(x) + "/w16/win.ini";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else {
        struct passwd pw;
        struct passwd* found = nullptr;
        char buf[4096];
        // getpwuid_r also returns 0 when the user has no entry, hence the test of found. pw_dir
        // points into buf, so it is copied before buf goes out of scope.
        if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
    }
    if (home.empty()) return "win.ini";
    return home + "/.config/w16/win.ini";
}

}  // namespace w16
