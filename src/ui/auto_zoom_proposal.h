// What the add-URL dialog starts with for the page shown: a wildcard pattern that covers the
// page's folder, and the page's current zoom.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// The pattern proposed for a document URL (ANSI text in the system code page): lower case, a
// local path as a file URL, the last path segment replaced by "*" ("/*" after a bare host), "*"
// for a URL without a "/"; "about:blank" stays itself.
std::string ProposeZoomPattern(const std::string& url);

// The percentage of a zoom text as a page's style holds it: empty is 100, one final "%" is
// dropped, and what is left must be a whole decimal number (an optional sign, then digits),
// else the answer is 100.
std::int64_t ZoomPercentOf(const std::string& text);

}  // namespace ui
