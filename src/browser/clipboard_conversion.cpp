/*
 * Reads the clipboard's text, converts it between Simplified and Traditional Chinese and writes it
 * back, and reports missing code pages. ConvertClipboard opens the clipboard twice:
 * ReadClipboardText closes it again before the conversion, and a second opening empties it and
 * stores both forms. Blocks that are read stay the clipboard's and are copied, while blocks to be
 * written are the caller's until SetClipboardData accepts them. CheckChineseCodePages works apart
 * from this and calls ShowSupportMissing.
 */
#include "browser/clipboard_conversion.h"

#include <array>
#include <cstring>
#include <optional>

#include "browser/shared_state.h"
#include "browser/wide_string_conversion.h"
#include "engine/code_page_text.h"
#include "engine/engine_error.h"
#include "platform/text_language.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/message_box.h"

namespace browser {
namespace {

// Holds the clipboard open for one scope.
class OpenClipboardScope {
 public:
  OpenClipboardScope() {
    if (!OpenClipboard(nullptr)) throw engine::EngineError("Cannot open clipboard");
  }
  ~OpenClipboardScope() { CloseClipboard(); }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
};

// The whole data block of a format; nothing when the clipboard gives no data for it.
std::optional<std::string> ReadClipboardData(UINT format) {
  HANDLE handle = GetClipboardData(format);
  if (!handle) return std::nullopt;
  const void* data = GlobalLock(handle);
  if (!data) return std::nullopt;
  // The handle belongs to the clipboard, so the bytes are copied and the handle is not freed.
  // GlobalSize may exceed the size asked for at allocation, which is why ReadClipboardText cuts at
  // the terminator.
  std::string bytes(static_cast<const char*>(data), GlobalSize(handle));
  GlobalUnlock(handle);
  return bytes;
}

// The text on the clipboard, or nothing when it holds none.
std::optional<WideString> ReadClipboardText() {
  OpenClipboardScope open;
  // The Unicode form wins; if it is listed but yields no data, the ANSI form is not tried.
  if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
    const std::optional<std::string> block = ReadClipboardData(CF_UNICODETEXT);
    if (!block) return std::nullopt;
    // An odd last byte is dropped: 5 bytes give 2 units.
    WideString text(block->size() / 2, u'\0');
    std::memcpy(text.data(), block->data(), text.size() * 2);
    // Without a terminator find gives npos, and substr keeps the whole text.
    return text.substr(0, text.find(u'\0'));
  }
  if (IsClipboardFormatAvailable(CF_TEXT)) {
    const std::optional<std::string> block = ReadClipboardData(CF_TEXT);
    if (!block) return std::nullopt;
    return engine::CodePageToWide(block->substr(0, block->find('\0')),
                                  SharedState::Get().SystemCodePage());
  }
  return std::nullopt;
}

// A block of global memory holding `bytes`, or null when none can be had.
HGLOBAL MakeBlock(const void* bytes, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!block) return nullptr;
  void* data = GlobalLock(block);
  if (!data) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(data, bytes, size);
  GlobalUnlock(block);
  return block;
}

void PutBlock(UINT format, HGLOBAL block) {
  // On success the system owns the block and it must not be freed here; on failure it is still
  // ours.
  if (block && !SetClipboardData(format, block)) GlobalFree(block);
}

}  // namespace

void ConvertClipboard(engine::TConvDirection direction) {
  const std::optional<WideString> text = ReadClipboardText();
  if (!text) return;
  WideString converted;
  ConvertWideString(*text, direction, engine::teUnknown, false, converted);
  const WideString unicode = converted + u'\0';
  const std::string ansi =
      engine::WideToCodePage(converted, SharedState::Get().SystemCodePage()) + '\0';
  // Both blocks are filled before the clipboard is opened, so it is held only for the exchange.
  HGLOBAL unicode_block = MakeBlock(unicode.data(), unicode.size() * 2);
  HGLOBAL ansi_block = MakeBlock(ansi.data(), ansi.size());
  try {
    OpenClipboardScope open;
    EmptyClipboard();
    PutBlock(CF_UNICODETEXT, unicode_block);
    PutBlock(CF_TEXT, ansi_block);
  } catch (...) {
    // Reached when the opening fails, before PutBlock has handed either block over, so neither is
    // freed twice.
    if (unicode_block) GlobalFree(unicode_block);
    if (ansi_block) GlobalFree(ansi_block);
    throw;
  }
}

void ShowSupportMissing(HWND owner, unsigned code_page) {
  // The box for a missing code page 936, then for a missing 950.
  using Texts = std::array<const char*, 2>;
  static constexpr Texts kEnglish = {"Simplified Chinese Support is not installed!",
                                     "Traditional Chinese Support is not installed!"};
  // 系統尚未安裝簡體中文支援！ / 系統尚未安裝繁體中文支援！
  static constexpr Texts kTraditional = {
      "\xA8\x74\xB2\xCE\xA9\x7C\xA5\xBC\xA6\x77\xB8\xCB\xC2\xB2\xC5\xE9\xA4\xA4"
      "\xA4\xE5\xA4\xE4\xB4\xA9\xA1\x49",
      "\xA8\x74\xB2\xCE\xA9\x7C\xA5\xBC\xA6\x77\xB8\xCB\xC1\x63\xC5\xE9\xA4\xA4"
      "\xA4\xE5\xA4\xE4\xB4\xA9\xA1\x49"};
  // 系统尚未安装简体中文支援！ / 系统尚未安装繁体中文支援！
  static constexpr Texts kSimplified = {
      "\xCF\xB5\xCD\xB3\xC9\xD0\xCE\xB4\xB0\xB2\xD7\xB0\xBC\xF2\xCC\xE5\xD6\xD0"
      "\xCE\xC4\xD6\xA7\xD4\xAE\xA3\xA1",
      "\xCF\xB5\xCD\xB3\xC9\xD0\xCE\xB4\xB0\xB2\xD7\xB0\xB7\xB1\xCC\xE5\xD6\xD0"
      "\xCE\xC4\xD6\xA7\xD4\xAE\xA3\xA1"};
  // MessageBoxA takes its text in the system code page, so the language goes by that page and not
  // by `code_page`, which only picks the entry.
  const Texts& texts = platform::InLanguageOf(SharedState::Get().SystemCodePage(), kEnglish,
                                              kTraditional, kSimplified);
  const char* text = texts[code_page == 936 ? 0 : 1];
  MessageBoxA(owner, text, "Kestrova", owner ? MB_OK : MB_OK | MB_SYSTEMMODAL);
}

bool CheckChineseCodePages(HWND owner) {
  // Stops at the first missing page, so the user sees one box even when both are missing.
  for (const unsigned code_page : {engine::kBig5CodePage, engine::kGBKCodePage}) {
    if (!IsValidCodePage(code_page)) {
      ShowSupportMissing(owner, code_page);
      return false;
    }
  }
  return true;
}

}  // namespace browser
