#include "ui/auto_zoom_proposal.h"

#include <charconv>

#include "browser/url_mask.h"

namespace ui {

std::string ProposeZoomPattern(const std::string& url) {
  std::string s = browser::LowerAnsi(url);
  if (s.find(":\\") != std::string::npos) {
    s = browser::SlashesForward(s);
    s = s.compare(0, 7, "file://") == 0 ? "file:///" + s.substr(7) : "file:///" + s;
  }
  if (s == "about:blank") return s;
  const std::size_t last = s.rfind('/');
  if (last == std::string::npos) return "*";
  // Two slashes at the end mean nothing follows the host yet.
  if (last > 0 && s[last - 1] == '/') return s + "/*";
  return s.substr(0, last + 1) + "*";
}

std::int64_t ZoomPercentOf(const std::string& text) {
  constexpr std::int64_t kNormal = 100;
  std::string_view digits = text;
  if (digits.empty()) return kNormal;
  if (digits.back() == '%') digits.remove_suffix(1);
  // from_chars takes a minus sign but not a plus.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
    return kNormal;
  return value;
}

}  // namespace ui
