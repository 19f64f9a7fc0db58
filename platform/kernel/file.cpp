// Files: the _l* calls over POSIX descriptors, each open file behind a
// counted handle.
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <w16/kernel.h>

#include "kernel/handles.h"
#include "kernel/paths.h"

namespace w16 {
namespace {

struct OpenFile {
    int fd;
};

HFILE adopt(int fd) {
    if (fd < 0) return HFILE_ERROR;
    auto* f = new OpenFile{fd};
    HANDLE h = handleAlloc(W16_OBJ_FILE, f);
    // The last slot of the table reads as HFILE_ERROR; take the next one.
    if (h == HFILE_ERROR) {
        HANDLE other = handleAlloc(W16_OBJ_FILE, f);
        handleFree(h);
        h = other;
    }
    if (!h) {
        ::close(fd);
        delete f;
        return HFILE_ERROR;
    }
    return h;
}

int fdOf(HFILE h) {
    auto* f = handleAs<OpenFile>(h, W16_OBJ_FILE);
    return f ? f->fd : -1;
}

}  // namespace
}  // namespace w16

using namespace w16;

// OF_CREATE is honoured too (create or truncate), though the platform keeps
// it for OpenFile; share-mode bits are ignored.
HFILE _lopen(LPCSTR path, int mode) {
    if (!path) return HFILE_ERROR;
    int flags = O_CLOEXEC;
    switch (mode & 3) {
        case OF_WRITE: flags |= O_WRONLY; break;
        case OF_READWRITE: flags |= O_RDWR; break;
        default: flags |= O_RDONLY; break;
    }
    if (mode & OF_CREATE) flags |= O_CREAT | O_TRUNC;
    std::string p = nativePath(path);
    int fd;
    do fd = ::open(p.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return adopt(fd);
}

// Attribute bit 0 (read-only) makes the new file read-only; the file is
// still open for writing.
HFILE _lcreat(LPCSTR path, int attribute) {
    if (!path) return HFILE_ERROR;
    std::string p = nativePath(path);
    mode_t perm = (attribute & 1) ? 0444 : 0666;
    int fd;
    do fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, perm);
    while (fd < 0 && errno == EINTR);
    return adopt(fd);
}

// Reads until the count or the end of the file; a short count means the
// end was reached.
UINT _lread(HFILE f, void* buffer, UINT bytes) {
    int fd = fdOf(f);
    if (fd < 0 || (!buffer && bytes)) return static_cast<UINT>(-1);
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < bytes) {
        ssize_t n = ::read(fd, out + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return static_cast<UINT>(-1);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

// A write of 0 bytes cuts the file at the current position, as on the
// platform.
UINT _lwrite(HFILE f, const void* buffer, UINT bytes) {
    int fd = fdOf(f);
    if (fd < 0 || (!buffer && bytes)) return static_cast<UINT>(-1);
    if (bytes == 0) {
        off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at < 0 || ::ftruncate(fd, at) != 0) return static_cast<UINT>(-1);
        return 0;
    }
    auto* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < bytes) {
        ssize_t n = ::write(fd, in + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return static_cast<UINT>(-1);
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

LONG _llseek(HFILE f, LONG offset, int origin) {
    int fd = fdOf(f);
    if (fd < 0 || origin < SEEK_SET || origin > SEEK_END) return -1;
    off_t at = ::lseek(fd, offset, origin);
    if (at < 0 || at > 0x7FFFFFFF) return -1;
    return static_cast<LONG>(at);
}

HFILE _lclose(HFILE f) {
    auto* of = handleAs<OpenFile>(f, W16_OBJ_FILE);
    if (!of) return HFILE_ERROR;
    ::close(of->fd);
    delete of;
    handleFree(f);
    return 0;
}
