// What a failure code means, in words, for messages that people read: a message says "access
// denied" or "no space left on the disk", never "error 5".
#pragma once

#include <exception>
#include <string>

#include "platform/win32/types.h"

namespace platform {

// Lower case, without a full stop: "cannot write a.html: access denied".
std::string ErrorText(DWORD error);

// The same for a COM result that the platform knows the meaning of: the common COM codes, and a
// system error inside one as ErrorText gives it. Empty for any other.
std::string HresultText(HRESULT result);

// What a caught exception says: its own text, but "not enough memory" for a failed allocation,
// whose own text is only the name of its type. It allocates nothing, so a handler may call it
// when memory has run out.
const char* ExceptionText(const std::exception& error);

}  // namespace platform
