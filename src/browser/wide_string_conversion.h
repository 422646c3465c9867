// The one road by which the browser side converts a single wide string: a title, a text node,
// an attribute, a font name, a form value or a script's string.
#pragma once

#include "engine/convert_script.h"
#include "engine/types.h"

namespace browser {

using engine::TConvDirection;
using engine::TTextEncoding;
using engine::WideString;

// Repairs a text that the browser decoded in the wrong Chinese code page: `page_mode` names the
// code page it used (teGBK or teBig5); the text is encoded in it again and decoded in the other.
// No-break spaces become spaces first. Any other page mode only replaces no-break spaces. An
// empty text leaves `result` as it was.
void FixCodePage(const WideString& text, TTextEncoding page_mode, WideString& result);

// Converts `text` to the script of `direction`, after FixCodePage when `repair` is set. An
// empty text leaves `result` as it was. Every character that is not converted comes back.
void ConvertWideString(const WideString& text, TConvDirection direction, TTextEncoding page_mode,
                       bool repair, WideString& result);
// The same with the tables taken once, for a walk that converts many texts.
void ConvertWideString(const WideString& text, const engine::ScriptConverter& converter,
                       TTextEncoding page_mode, bool repair, WideString& result);

}  // namespace browser
