// The renderer of device contexts into pictures. It lives apart from the platform library
// because cairo brings fontconfig and X11 with it: only the stand-in browser and the tests
// that draw link it, never the product.
#pragma once

#include <string>

#include "platform/com/hresult.h"
#include "platform/win32/device_context.h"
#include "platform/win32/text_metrics.h"

namespace platform {

// Draws the display list on a transparent canvas of the context's size and writes
// it as a PNG file. E_INVALIDARG for an empty size, E_FAIL when the file cannot be written.
// An op with a clip shows only inside it.
HRESULT WritePng(const DeviceContext& context, const std::string& path);

// Makes the renderer's own measure of text the process's text metrics (text_metrics.h), so that
// controls lay out their captions as they will be drawn; returns the measure it replaces.
TextMeasurer UseRendererTextMetrics();

}  // namespace platform
