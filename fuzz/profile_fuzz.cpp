// Fuzz target for the profile file reader and writer: the input is a
// profile file. Everything in it is listed and read (with small buffers
// too), then one key is written and must read back as written while every
// other value stays as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include <w16.h>

#include "kernel/profile_internal.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "profile fuzz: %s\n", what);
    std::abort();
}

// In memory when the system offers it: thousands of renames over a disk
// file wait on writeback.
const std::string& tempPath() {
    static const std::string p = [] {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::is_directory("/dev/shm", ec)
                                        ? std::filesystem::path("/dev/shm")
                                        : std::filesystem::temp_directory_path();
        return (dir / ("w16-profile-fuzz-" + std::to_string(::getpid()) + ".ini")).string();
    }();
    return p;
}

std::vector<std::string> names(const char* section, const char* file, int size) {
    std::vector<char> buf(static_cast<size_t>(size));
    int n = GetPrivateProfileString(section, nullptr, "", buf.data(), size, file);
    check(n >= 0 && n < size, "list length out of range");
    check(buf[static_cast<size_t>(n)] == '\0', "list not terminated");
    std::vector<std::string> out;
    for (const char* p = buf.data(); *p; p += std::strlen(p) + 1) out.emplace_back(p);
    return out;
}

std::string value(const char* section, const char* key, const char* file, int size = 8192) {
    std::vector<char> buf(static_cast<size_t>(size), '#');
    int n = GetPrivateProfileString(section, key, "\x01", buf.data(), size, file);
    check(n >= 0 && n < size && buf[static_cast<size_t>(n)] == '\0', "bad string result");
    return std::string(buf.data(), static_cast<size_t>(n));
}

using Snapshot = std::vector<std::pair<std::pair<std::string, std::string>, std::string>>;

Snapshot snapshot(const char* file) {
    Snapshot s;
    for (const std::string& sec : names(nullptr, file, 1 << 16))
        for (const std::string& key : names(sec.c_str(), file, 1 << 16))
            s.push_back({{sec, key}, value(sec.c_str(), key.c_str(), file)});
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    w16::profileSetCrashAfterStep(0);
    w16::profileSetDurableWrites(false);  // the disk is not what is under test
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The model writes back exactly what it read.
    check(w16::renderProfile(w16::parseProfile(bytes)) == bytes, "model does not round-trip");

    const std::string& path = tempPath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const char* file = path.c_str();

    Snapshot before = snapshot(file);
    int small = 1 + (size ? data[0] % 12 : 0);
    names(nullptr, file, small);
    for (const auto& [where, v] : before) {
        const char* sec = where.first.c_str();
        const char* key = where.second.c_str();
        std::string cut = value(sec, key, file, small);
        check(cut == v.substr(0, static_cast<size_t>(small - 1)), "truncation differs");
        GetPrivateProfileInt(sec, key, 7, file);
        names(sec, file, small);
    }

    // Write into an existing section and key when there is one.
    std::string section = "Fuzz", key = "Key";
    if (!before.empty() && size > 1) {
        const auto& pick = before[data[1] % before.size()].first;
        section = pick.first;
        if (data[1] & 1) key = pick.second;
    }
    std::string written = "<";
    for (size_t i = 0; i < size && written.size() < 40; ++i)
        if (data[i] > 0x20 && data[i] < 0x7F) written += static_cast<char>(data[i]);
    written += " %d>";

    BOOL ok = WritePrivateProfileString(section.c_str(), key.c_str(), written.c_str(), file);
    // A name listed after a NUL of the file may be one no write accepts.
    std::string_view k = w16::profileTrim(key);
    bool writable = section.find('\r') == std::string::npos &&
                    key.find('\r') == std::string::npos && !k.empty() && k.front() != '[' &&
                    k.front() != ';' && !w16::profileTrim(section).empty();
    if (!ok && writable)
        std::fprintf(stderr, "writing [%s] %s = %s\n", section.c_str(), key.c_str(), written.c_str());
    check(ok || !writable, "write refused");
    if (ok) {
        check(value(section.c_str(), key.c_str(), file) == written, "value does not read back");
        for (const auto& [where, v] : before) {
            // Names are looked up trimmed, and a listed name is cut at a NUL
            // in the file, so two listed names may reach the same key.
            bool same =
                w16::profileNameEquals(w16::profileTrim(where.first), w16::profileTrim(section)) &&
                w16::profileNameEquals(w16::profileTrim(where.second), w16::profileTrim(key));
            if (same) continue;
            std::string now = value(where.first.c_str(), where.second.c_str(), file);
            if (now != v)
                std::fprintf(stderr, "[%s] %s: \"%s\" became \"%s\" after writing [%s] %s\n",
                             where.first.c_str(), where.second.c_str(), v.c_str(), now.c_str(),
                             section.c_str(), key.c_str());
            check(now == v, "another value changed");
        }
        WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, file);
        check(value(section.c_str(), key.c_str(), file) == "\x01", "deleted key still there");
    }
    std::remove(path.c_str());
    w16::profileFlushCache();
    return 0;
}
