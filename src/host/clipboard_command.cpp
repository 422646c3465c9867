#include "host/clipboard_command.h"

#include <cstring>
#include <optional>

#include "host/console_text.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/error_text.h"
#include "platform/win32/global_memory.h"

namespace host {
namespace {

// The units of a global block up to its first zero unit, or all of them when it has none.
template <typename Unit>
std::basic_string<Unit> ReadUnits(HANDLE block) {
  const auto* data = static_cast<const Unit*>(GlobalLock(block));
  if (!data) return {};
  const std::size_t count = GlobalSize(block) / sizeof(Unit);
  std::size_t length = 0;
  while (length < count && data[length] != Unit{0}) ++length;
  std::basic_string<Unit> units(data, length);
  GlobalUnlock(block);
  return units;
}

// The clipboard's text as UTF-8: the Unicode form when there is one, else the ANSI form read in
// the system code page. nullopt when it holds neither; `error` set when the ANSI text cannot be
// read.
std::optional<std::string> ReadClipboardText(std::string& error) {
  if (HANDLE wide = GetClipboardData(CF_UNICODETEXT)) return Utf16ToUtf8(ReadUnits<char16_t>(wide));
  HANDLE ansi = GetClipboardData(CF_TEXT);
  if (!ansi) return std::nullopt;
  std::optional<std::string> text = CodePageToUtf8(CP_ACP, ReadUnits<char>(ansi));
  if (!text)
    error = "cannot read the clipboard's ANSI text in code page " + std::to_string(GetACP());
  return text;
}

// Why the clipboard did not open, as the person can act on it.
std::string CannotOpen() {
  const DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED)
    return "cannot open the clipboard: another program holds it open; try again when it is done";
  if (error == ERROR_INVALID_DATA)
    return "cannot open the clipboard: the machine's clipboard.txt does not read as a clipboard "
           "(delete it to start with an empty clipboard)";
  return "cannot open the clipboard: " + platform::ErrorText(error);
}

int GetText(const Console& console) {
  if (!OpenClipboard(nullptr)) {
    console.err << CannotOpen() << '\n';
    return kExitFailed;
  }
  std::string error;
  const std::optional<std::string> text = ReadClipboardText(error);
  CloseClipboard();
  if (!error.empty()) {
    console.err << error << '\n';
    return kExitFailed;
  }
  if (!text) {
    console.err << "clipboard holds no text\n";
    return kExitFailed;
  }
  // Exactly the text, with no newline added, so that what is set comes back byte for byte.
  console.out << *text << std::flush;
  return kExitOk;
}

// Puts `size` bytes (the terminating zero included) on the clipboard, replacing what it held.
int PutText(UINT format, const void* data, std::size_t size, const Console& console) {
  if (!OpenClipboard(nullptr)) {
    console.err << CannotOpen() << '\n';
    return kExitFailed;
  }
  int status = kExitFailed;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  void* target = block ? GlobalLock(block) : nullptr;
  if (!target) {
    console.err << "cannot allocate " << size << " bytes for the clipboard\n";
  } else {
    std::memcpy(target, data, size);
    GlobalUnlock(block);
    // Once SetClipboardData takes the block, it belongs to the clipboard.
    if (EmptyClipboard() && SetClipboardData(format, block)) {
      block = nullptr;
      status = kExitOk;
    } else {
      console.err << "cannot put text on the clipboard: " << platform::ErrorText(GetLastError())
                  << '\n';
    }
  }
  if (block) GlobalFree(block);
  if (!CloseClipboard() && status == kExitOk) {
    console.err << "cannot save the clipboard: " << platform::ErrorText(GetLastError()) << '\n';
    status = kExitFailed;
  }
  return status;
}

}  // namespace

PreparedCommand PrepareClipboardCommand(std::span<const std::string> args) {
  if (args.empty()) throw UsageError("clipboard: missing argument (get, set or set-ansi)");
  const std::string& action = args.front();
  if (action == "get") {
    ExpectArgumentCount(args.subspan(1), 0, 0, "clipboard get");
    return GetText;
  }
  if (action == "set") {
    ExpectArgumentCount(args.subspan(1), 1, 1, "clipboard set");
    DecodedUtf8 decoded = Utf8ToUtf16(args[1]);
    if (decoded.error_at != kNoError) {
      throw UsageError("clipboard set: TEXT is not UTF-8 from byte " +
                       std::to_string(decoded.error_at + 1));
    }
    return [text = std::move(decoded.text)](const Console& console) {
      return PutText(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t), console);
    };
  }
  if (action == "set-ansi") {
    ExpectArgumentCount(args.subspan(1), 1, 1, "clipboard set-ansi");
    DecodedHex decoded = ParseHexBytes(args[1]);
    if (decoded.error_at == args[1].size()) {
      throw UsageError("clipboard set-ansi: HEX has an odd number of digits: " + args[1]);
    }
    if (decoded.error_at != kNoError) {
      throw UsageError("clipboard set-ansi: HEX has a character that is not a hex digit at " +
                       std::to_string(decoded.error_at + 1) + ": " + args[1]);
    }
    return [bytes = std::move(decoded.bytes)](const Console& console) {
      return PutText(CF_TEXT, bytes.c_str(), bytes.size() + 1, console);
    };
  }
  throw UsageError("unknown command clipboard " + action);
}

}  // namespace host
