// The file of the library that holds this code: the registry names it as the server of the
// library's classes and as the source of its context-menu scripts.
#pragma once

#include <string>

namespace browser {

// The library's full file name, however long.
std::string GetLibraryFileName();

}  // namespace browser
