/*
 * Maps numeric failure codes to short English phrases by fixed lookup. KnownErrorText holds the
 * words for system errors and returns null where it has none; ErrorText and HresultText both build
 * on it and each choose their own fallback. ExceptionText stands apart and shares only the
 * out-of-memory wording.
 */
#include "platform/win32/error_text.h"

#include <cstdint>
#include <new>

#include "platform/com/hresult.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/modules.h"
#include "platform/win32/registry.h"

namespace platform {
namespace {

// Shared so that a failed allocation reads the same whether it arrives as an error code or as an
// exception.
constexpr char kNotEnoughMemory[] = "not enough memory";

// Null for a code that has no words of its own.
const char* KnownErrorText(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS:
      return "no failure";
    case ERROR_FILE_NOT_FOUND:
      return "no such file";
    case ERROR_PATH_NOT_FOUND:
      return "a folder on the way is missing or is not a folder";
    case ERROR_ACCESS_DENIED:
      return "access denied";
    case ERROR_NOT_ENOUGH_MEMORY:
      return kNotEnoughMemory;
    case ERROR_WRITE_FAULT:
      return "the file could not be written";
    case ERROR_READ_FAULT:
      return "the file could not be read";
    case ERROR_CANNOT_MAKE:
      return "the file could not be created";
    case ERROR_DISK_FULL:
      return "no space left on the disk";
    case ERROR_FILENAME_EXCED_RANGE:
      return "the name is too long";
    case ERROR_MOD_NOT_FOUND:
      return "the library cannot be found or loaded";
    case ERROR_PROC_NOT_FOUND:
      return "the library lacks an entry point";
    case ERROR_DLL_INIT_FAILED:
      return "its DllMain failed the process attach";
    case ERROR_KEY_DELETED:
      return "the registry key was deleted";
    case ERROR_REGISTRY_CORRUPT:
      return "the registry file does not read";
    case ERROR_INVALID_DATA:
      return "the data do not read";
    case ERROR_CLIPBOARD_NOT_OPEN:
      return "the clipboard is not open";
    case ERROR_NOT_LOCKED:
      return "the memory is not locked";
    // These codes share one phrase, as they all concern the request itself.
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_HANDLE:
    case ERROR_INVALID_FLAGS:
      return "an invalid request";
    default:
      return nullptr;
  }
}

}  // namespace

std::string ErrorText(DWORD error) {
  const char* text = KnownErrorText(error);
  // The fallback is never empty, so a caller can always put the result after a colon.
  return text ? text : "an unexpected system failure";
}

std::string HresultText(HRESULT result) {
  struct CodeText {
    HRESULT code;
    const char* text;
  };
  static constexpr CodeText kTexts[] = {
      {E_NOTIMPL, "not implemented"},
      {E_NOINTERFACE, "no such interface"},
      {E_POINTER, "no object where one was needed"},
      {E_ABORT, "the operation was aborted"},
      {E_FAIL, "unspecified error"},
      {E_UNEXPECTED, "unexpected failure"},
      {E_OUTOFMEMORY, "out of memory"},
      {E_INVALIDARG, "invalid argument"},
      {CLASS_E_CLASSNOTAVAILABLE, "the class is not available"},
      {REGDB_E_CLASSNOTREG, "the class is not registered"},
      {DISP_E_MEMBERNOTFOUND, "no such member"},
      {DISP_E_UNKNOWNNAME, "unknown name"},
      {DISP_E_TYPEMISMATCH, "a value of the wrong type"},
      {DISP_E_EXCEPTION, "the object raised an error"},
  };
  // The table goes first, so a code listed here keeps these words even if it also has the form of
  // a wrapped system error.
  for (const CodeText& c : kTexts)
    if (c.code == result) return c.text;
  // Failure codes are negative as a signed HRESULT, so the bits are compared unsigned. A high half
  // of 0x8007 marks a wrapped system error in the low half: 0x80070005 yields 5, which reads
  // "access denied".
  const auto code = static_cast<std::uint32_t>(result);
  const char* text = (code & 0xFFFF0000u) == 0x80070000u ? KnownErrorText(code & 0xFFFFu) : nullptr;
  // Unlike ErrorText, an unknown code gives an empty string, which lets the caller pick its own
  // wording. A success code such as S_OK ends here too.
  return text ? text : "";
}

const char* ExceptionText(const std::exception& error) {
  // The cast also matches types derived from bad_alloc. Any other text belongs to the exception,
  // so the pointer must not be used after the exception is gone.
  return dynamic_cast<const std::bad_alloc*>(&error) ? kNotEnoughMemory : error.what();
}

}  // namespace platform
