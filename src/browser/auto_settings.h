// The automatic conversion mode and the auto-zoom switch as the toolbar and the options
// dialog change them: each change reaches the settings file at once. Neither tells the
// toolbars; the callers broadcast the refresh themselves.
#pragma once

#include "browser/shared_state.h"

namespace browser {

// Throws when the settings file cannot be written; the variable is changed already.
void SetAutoConvert(TAutoConvertMode mode);
void SetAutoZoom(bool on);

}  // namespace browser
