/*
 * Parses whole numbers from text and returns an empty optional unless everything after the leading
 * blanks is used up. IntegerOrHexOf looks for a hexadecimal prefix and hands text without one to
 * IntegerOf.
 */
#include "toolkit/integer_text.h"

#include <charconv>

namespace toolkit {

std::optional<std::int32_t> IntegerOf(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // from_chars takes a minus sign but not a plus.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Checking `end` refuses trailing characters, as in "12 "; `error` covers overflow such as
  // 2147483648.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

std::optional<std::int32_t> IntegerOrHexOf(std::string_view text) {
  // A working copy, so that the decimal path still gets the text with its sign.
  std::string_view rest = text;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  const bool negative = !rest.empty() && rest.front() == '-';
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
  std::size_t prefix = 0;
  if (rest.starts_with("0x") || rest.starts_with("0X"))
    prefix = 2;
  else if (!rest.empty() && (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X'))
    prefix = 1;
  if (prefix == 0) return IntegerOf(text);
  rest.remove_prefix(prefix);
  // Unsigned, so FFFFFFFF fits, and from_chars takes no second sign after the prefix.
  std::uint32_t bits = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), bits, 16);
  if (rest.empty() || error != std::errc() || end != rest.data() + rest.size()) return {};
  // Eight hexadecimal digits give the 32 bits as they stand, the sign bit included.
  const auto value = static_cast<std::int32_t>(bits);
  // Negating the unsigned bits cannot overflow: -$10 becomes 0xFFFFFFF0, which is -16.
  return negative ? static_cast<std::int32_t>(0u - bits) : value;
}

}  // namespace toolkit
