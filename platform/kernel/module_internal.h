// Module records behind instance handles.
#pragma once

#include <string>
#include <vector>

#include <w16/module.h>

namespace w16 {

// Records that tie an instance handle to a module's name, exports, resources and state; resource
// entries point into the registering code's tables.
struct ModuleResource {
    const W16Resource* res;
    HRSRC handle;  // made on first FindResource
};

struct Module {
    std::string name;
    HINSTANCE handle = 0;
    WEPPROC wep = nullptr;
    std::vector<W16Export> exports;
    std::vector<ModuleResource> resources;
    bool program = false;
    // Both this and failed stay false for a record made only to hold resources.
    bool loaded = false;
    bool failed = false;
};

Module* moduleByName(const char* name);
Module* moduleFromInstance(HINSTANCE inst);
Module* moduleEnsure(const char* name);
void setCommandLine(const std::string& s);

}  // namespace w16
