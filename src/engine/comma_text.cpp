/*
 * Reads and writes the fields of one comma text line. The readers cut the line at its first NUL,
 * then move a shared position through it by reference, alternating between skipping blanks and
 * reading a field. The writers quote each field on its own and join the results.
 */
#include "engine/comma_text.h"

#include <algorithm>

namespace engine {
namespace {

// The cast keeps bytes from 0x80 up from turning negative where char is signed.
bool IsBlank(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x01 && b <= 0x20;
}

void SkipBlanks(std::string_view line, std::size_t& at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
}

// One field from `at`, which is not at the end; `at` moves past it.
AnsiString ReadField(std::string_view line, std::size_t& at) {
  // A quote counts only as a field's first byte; inside an unquoted field, as in a"b, it is
  // ordinary text.
  if (line[at] != '"') {
    const std::size_t start = at;
    while (at < line.size() && static_cast<unsigned char>(line[at]) > 0x20 && line[at] != ',') ++at;
    return AnsiString(line.substr(start, at - start));
  }
  AnsiString field;
  ++at;
  for (;;) {
    const std::size_t quote = line.find('"', at);
    if (quote == std::string_view::npos) {
      field.append(line.substr(at));
      at = line.size();
      return field;
    }
    field.append(line.substr(at, quote - at));
    at = quote + 1;
    // For "a""b" the first pass appends a and one quote and steps past the pair; the second
    // appends b and returns at the closing quote.
    if (at < line.size() && line[at] == '"') {
      field.push_back('"');
      ++at;
    } else {
      return field;
    }
  }
}

AnsiString QuoteIfNeeded(std::string_view s) {
  const bool plain = std::none_of(s.begin(), s.end(), [](char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == ',';
  });
  if (plain) return AnsiString(s);
  AnsiString quoted = "\"";
  for (char c : s) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

// Without a NUL, find gives npos and substr keeps the whole line.
std::string_view ToNul(std::string_view line) {
  return line.substr(0, line.find('\0'));
}

}  // namespace

std::vector<AnsiString> SplitCsvFields(std::string_view line) {
  line = ToNul(line);
  std::vector<AnsiString> fields;
  std::size_t at = 0;
  SkipBlanks(line, at);
  while (at < line.size()) {
    fields.push_back(ReadField(line, at));
    SkipBlanks(line, at);
    // ReadField returns without moving only at a comma, and this step consumes it, so the loop
    // always advances. In a,,b the first comma is taken here, the second yields the empty field.
    if (at < line.size() && line[at] == ',') SkipBlanks(line, ++at);
  }
  return fields;
}

AnsiString FirstCsvField(std::string_view line) {
  line = ToNul(line);
  std::size_t at = 0;
  SkipBlanks(line, at);
  return at < line.size() ? ReadField(line, at) : AnsiString();
}

AnsiString JoinCsvFields(const std::vector<AnsiString>& fields) {
  // An empty field is otherwise written as nothing, and an empty line reads back as no fields.
  if (fields.size() == 1 && fields[0].empty()) return "\"\"";
  AnsiString line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line.push_back(',');
    line += QuoteIfNeeded(fields[i]);
  }
  return line;
}

AnsiString MakeCsvPair(std::string_view key, std::string_view value) {
  return QuoteIfNeeded(key) + "," + QuoteIfNeeded(value);
}

}  // namespace engine
