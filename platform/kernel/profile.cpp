// Profile calls over the file model (profile_model.h) and the atomic store
// (profile_internal.h); the conventions are described in w16/kernel.h.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <w16/kernel.h>

#include "kernel/paths.h"
#include "kernel/profile_internal.h"

namespace w16 {
namespace {

int copyTruncated(std::string_view text, LPSTR buffer, int size) {
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Names one after another, each NUL-terminated, then a final NUL. When they
// do not fit, the list is cut and still double-NUL-terminated, and the
// result is size - 2.
int copyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    size_t cap = static_cast<size_t>(size), at = 0;
    for (const std::string& n : names) {
        if (at + n.size() + 2 > cap) {
            if (at + 2 <= cap) {
                size_t part = cap - 2 - at;
                std::memcpy(buffer + at, n.data(), part);
                buffer[at + part] = '\0';
                buffer[at + part + 1] = '\0';
            } else {
                buffer[at] = '\0';  // the previous name's NUL makes the pair
            }
            return size - 2;
        }
        std::memcpy(buffer + at, n.data(), n.size());
        at += n.size();
        buffer[at++] = '\0';
    }
    buffer[at] = '\0';
    if (at == 0) buffer[1] = '\0';
    return static_cast<int>(at);
}

// "" names no file at all: every read gives the default.
std::string profilePath(LPCSTR file) { return file ? nativePath(file) : profileWinIniPath(); }

// The platform reads a leading decimal number: blanks, an optional sign,
// digits. A present value without digits reads as 0. Out-of-range values
// saturate, as strtol does.
UINT parseProfileInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > int64_t{1} << 32) v = int64_t{1} << 32;
    }
    if (negative) v = -v;
    v = std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return static_cast<UINT>(static_cast<int32_t>(v));
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Names that could not be read back as written are refused.
bool validSection(std::string_view s) {
    return !s.empty() && s.find(']') == std::string_view::npos && !hasLineBreak(s) &&
           s.find('\0') == std::string_view::npos;
}

bool validKey(std::string_view k) {
    return !k.empty() && k.front() != '[' && k.front() != ';' &&
           k.find('=') == std::string_view::npos && !hasLineBreak(k);
}

}  // namespace
}  // namespace w16

using namespace w16;

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size,
                            LPCSTR file) {
    if (!buffer || size <= 0) return 0;
    std::string path = profilePath(file);
    const ProfileDoc& doc = profileLoad(path);
    if (!section) return copyList(profileSectionNames(doc), buffer, size);
    std::string_view sec = profileTrim(section);
    if (!key) return copyList(profileKeyNames(doc, sec), buffer, size);
    if (const ProfileLine* l = profileFindKey(doc, sec, profileTrim(key)))
        return copyTruncated(profileUnquote(l->value), buffer, size);
    return copyTruncated(def ? def : "", buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
    if (!section || !key) return static_cast<UINT>(def);
    const ProfileDoc& doc = profileLoad(profilePath(file));
    if (const ProfileLine* l = profileFindKey(doc, profileTrim(section), profileTrim(key)))
        return parseProfileInt(profileUnquote(l->value));
    return static_cast<UINT>(def);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!section) {
        // All NULL flushes the cache, as on the platform.
        if (key || value) return FALSE;
        profileFlushCache();
        return TRUE;
    }
    std::string path = profilePath(file);
    if (path.empty()) return FALSE;
    std::string_view sec = profileTrim(section);
    if (!validSection(sec)) return FALSE;
    std::string_view k = key ? profileTrim(key) : std::string_view{};
    if (key && !validKey(k)) return FALSE;
    if (value && hasLineBreak(value)) return FALSE;

    // A file that is there but cannot be read must not be replaced by one
    // holding only this key.
    bool readable = true;
    ProfileDoc doc = profileLoad(path, &readable);
    if (!readable) return FALSE;
    bool changed;
    if (!key)
        changed = profileDeleteSection(doc, sec);
    else if (!value)
        changed = profileDeleteKey(doc, sec, k);
    else
        changed = profileSetKey(doc, sec, k, value);
    // Nothing to delete creates no file; an unchanged value needs no write.
    if (!changed) return TRUE;
    return profileStore(path, renderProfile(doc));
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size) {
    return GetPrivateProfileString(section, key, def, buffer, size, nullptr);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) {
    return GetPrivateProfileInt(section, key, def, nullptr);
}

// The system settings file's folder is created on demand.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    std::string path = profileWinIniPath();
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return WritePrivateProfileString(section, key, value, path.c_str());
}

const char* W16WinIniPath() {
    static std::string path;
    path = profileWinIniPath();
    return path.c_str();
}
