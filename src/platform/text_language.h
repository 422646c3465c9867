// The three languages that the library's texts come in, chosen by the system code page:
// Simplified Chinese for GBK (936, and GB18030's 54936), Traditional Chinese for Big5 (950),
// English for any other. The one place that decides it, for every menu, dialog and message.
#pragma once

namespace platform {

enum class TextLanguage { kEnglish, kTraditional, kSimplified };

constexpr TextLanguage LanguageOfCodePage(unsigned code_page) {
  if (code_page == 936 || code_page == 54936) return TextLanguage::kSimplified;
  if (code_page == 950) return TextLanguage::kTraditional;
  return TextLanguage::kEnglish;
}

// The one of three texts (or tables of texts) that is written for `code_page`'s language. The
// result refers to an argument: give objects that outlive its use.
template <typename T>
constexpr const T& InLanguageOf(unsigned code_page, const T& english, const T& traditional,
                                const T& simplified) {
  switch (LanguageOfCodePage(code_page)) {
    case TextLanguage::kSimplified:
      return simplified;
    case TextLanguage::kTraditional:
      return traditional;
    default:
      return english;
  }
}

static_assert(LanguageOfCodePage(54936) == TextLanguage::kSimplified);
static_assert(LanguageOfCodePage(950) == TextLanguage::kTraditional);
static_assert(LanguageOfCodePage(0) == TextLanguage::kEnglish);

}  // namespace platform
