// The toolbar form as the desk band sees it (browser/band_form_port.h).
#pragma once

#include <memory>

#include "browser/band_form_port.h"

namespace ui {

// A toolbar form made as a child of `parent`; null when it cannot be made (no such window, or
// the platform refuses the form's window). Raises nothing.
std::unique_ptr<browser::BandFormPort> CreateBandForm(HWND parent);

}  // namespace ui
