// Internal view of the global and local heaps, for the far-pointer code.
#pragma once

#include <cstddef>

#include <w16/types.h>

namespace w16 {

// The global block whose bytes [base, base + size) hold p, or 0.
HGLOBAL globalBlockHolding(const void* p, size_t* offset);
// Current address and size of a global block; nullptr for a bad handle or
// an empty (discarded) block.
void* globalBlockBase(HGLOBAL h, size_t* size);

}  // namespace w16
