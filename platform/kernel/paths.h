// Path spelling: callers may write '\' as the separator.
#pragma once

#include <string>

namespace w16 {

std::string nativePath(const char* path);

}  // namespace w16
