#include "kernel/paths.h"

namespace w16 {

// Relative paths stay relative to the current directory.
std::string nativePath(const char* path) {
    std::string p = path ? path : "";
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

}  // namespace w16
