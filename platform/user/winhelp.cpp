// WinHelp over HTML documents: "x.hlp" names "x.html" (or "x/index.html")
// beside it, found from the current directory and then beside the program,
// and shown with the desktop's viewer, started without a shell.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "user/controls/controls.h"

namespace w16 {
namespace {

// Turns a WinHelp call into opening an HTML document. WinHelp sorts the commands, takes an anchor
// from a keyword if it can, and asks findDocument for a readable file. The result goes to this
// hook when one is set, and otherwise to launchViewer, which starts xdg-open in a separate
// process. The hook gets a path and an anchor as two strings; the viewer gets a plain path, or a
// file URI when there is an anchor.
W16HELPVIEWERHOOK g_viewerHook = nullptr;

bool readableFile(const std::string& p) {
    struct stat st{};
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), R_OK) == 0;
}

std::string programDir() {
    char buf[PATH_MAX];
    // readlink does not terminate its result, so one byte is kept back for the zero.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    buf[n] = 0;
    std::string s(buf);
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

// The document for a help file name, or "" when none can be read.
std::string findDocument(const char* helpFile) {
    std::string name(helpFile);
    for (char& c : name)
        if (c == '\\') c = '/';
    size_t dot = name.rfind('.');
    size_t slash = name.rfind('/');
    std::string base = name;
    // The dot must come after the last slash, or it belongs to a directory: "docs.hlp/guide" keeps
    // its full name, while "docs/guide.HLP" becomes "docs/guide".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
        strcasecmp(name.c_str() + dot, ".hlp") == 0)
        base = name.substr(0, dot);
    const std::string forms[] = {base + ".html", base + "/index.html"};
    std::vector<std::string> dirs;
    // An absolute name is tried only as it stands; the empty entry means no directory is put in
    // front.
    if (!base.empty() && base[0] == '/') dirs.push_back("");
    else {
        dirs.push_back(".");
        std::string exe = programDir();
        if (!exe.empty()) dirs.push_back(exe);
    }
    for (const std::string& d : dirs)
        for (const std::string& f : forms) {
            std::string p = d.empty() ? f : d + "/" + f;
            if (!readableFile(p)) continue;
            char real[PATH_MAX];
            // If the path cannot be resolved, the one that passed the test is returned as it is.
            return realpath(p.c_str(), real) ? std::string(real) : p;
        }
    return std::string();
}

// Accepts letters, digits, underscore and hyphen only, so the word can follow '#' in a URI without
// escaping.
bool plainWord(const char* s) {
    if (!s || !*s) return false;
    for (const char* p = s; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '_' && *p != '-') return false;
    return true;
}

std::string fileUri(const std::string& path, const std::string& anchor) {
    static const char* hex = "0123456789ABCDEF";
    std::string u = "file://";
    for (unsigned char c : path) {
        // Other bytes are written as two hex digits: a space, 0x20, becomes "%20".
        if (std::isalnum(c) || std::strchr("/-._~", c)) u += static_cast<char>(c);
        else {
            u += '%';
            u += hex[c >> 4];
            u += hex[c & 15];
        }
    }
    return anchor.empty() ? u : u + "#" + anchor;
}

// Starts the viewer in a grandchild so that nothing is left to reap later.
bool launchViewer(const std::string& target) {
    std::string prog = "xdg-open";
    std::vector<char*> argv = {prog.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grand = fork();
        if (grand == 0) {
            int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, 0);
                dup2(devnull, 1);
                if (devnull > 2) close(devnull);
            }
            // The target is passed as one argument, so spaces and quotes in it have no special
            // meaning.
            execvp(argv[0], argv.data());
            // Reached only when exec fails; _exit skips the exit handlers copied from the parent
            // process.
            _exit(127);
        }
        // The middle process ends at once, so its status tells whether the second fork worked, not
        // whether the viewer started.
        _exit(grand < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace
}  // namespace w16

using namespace w16;

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, LPARAM data) {
    if (command == HELP_QUIT) return TRUE;
    if (!helpFile || !*helpFile) return FALSE;
    std::string anchor;
    switch (command) {
        case HELP_CONTENTS:
        case HELP_CONTEXT:
        case HELP_CONTEXTPOPUP:
        case HELP_FORCEFILE:
        case HELP_HELPONHELP:
        case HELP_SETINDEX:
            break;
        case HELP_KEY:
        case HELP_PARTIALKEY: {
            auto* key = reinterpret_cast<const char*>(data);
            // A keyword that is not a plain word is dropped, and the document opens at its start.
            if (plainWord(key)) anchor = key;
            break;
        }
        default:
            return FALSE;
    }
    // Accepted without looking for the file or opening anything.
    if (command == HELP_SETINDEX) return TRUE;
    std::string doc = findDocument(helpFile);
    if (doc.empty()) {
        std::string msg = std::string("Cannot find the help file ") + helpFile +
                          ".\nIt may have been moved or deleted.";
        MessageBox(hwnd, msg.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (g_viewerHook) return g_viewerHook(doc.c_str(), anchor.c_str());
    return launchViewer(anchor.empty() ? doc : fileUri(doc, anchor)) ? TRUE : FALSE;
}

W16HELPVIEWERHOOK W16SetHelpViewerHook(W16HELPVIEWERHOOK hook) {
    W16HELPVIEWERHOOK old = g_viewerHook;
    g_viewerHook = hook;
    return old;
}
