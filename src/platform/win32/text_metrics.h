// Text metrics: how much room a text takes in a font, for controls that lay themselves out by
// their captions (tabs, buttons, labels, grids).
//
// The measure is the renderer's own when the program has installed it (the stand-in browser
// does, through platform/png), so that what is laid out is what is drawn. Otherwise every byte
// of the UTF-8 text advances half the cell height (at least 1 pixel), and the height is the
// cell height: a fixed measure that tests can count on. Safe from any thread.
#pragma once

#include <functional>
#include <string_view>

// First: device_context.h uses LPARAM without including windows.h.
#include "platform/win32/windows.h"

#include "platform/win32/device_context.h"

namespace platform {

SIZE TextExtent(const Font& font, std::string_view utf8);

using TextMeasurer = std::function<SIZE(const Font& font, std::string_view utf8)>;
// Installs `measurer` (empty: the fixed measure) and returns the one it replaces.
TextMeasurer SetTextMeasurer(TextMeasurer measurer);

// The fixed measure, whatever is installed.
SIZE FixedTextExtent(const Font& font, std::string_view utf8);

}  // namespace platform
