// Text as the script engine holds it and as COM and the console hold it. The engine keeps a
// string as CESU-8: every UTF-16 unit written on its own as UTF-8 writes a code point, so that a
// character outside the Basic Multilingual Plane is two units to a script, as it is to COM.
#pragma once

#include <string>
#include <string_view>

namespace host::script {

// UTF-16 to CESU-8; a lone surrogate is kept as the unit it is.
std::string ToScriptText(std::u16string_view text);

// CESU-8 (or UTF-8, whose four-byte forms become surrogate pairs) to UTF-16; a byte that starts
// no sequence, or a sequence cut short, becomes U+FFFD.
std::u16string FromScriptText(std::string_view bytes);

}  // namespace host::script
