/*
 * Puts names to encodings and words to file errors for the command-line tools. The file functions
 * hand the work to the platform layer and, when it fails, build one message from the path and
 * GetLastError, which has to be read before another platform call can replace the code. FileWriter
 * keeps the path beside the platform writer so that each of its steps can name the file.
 */
#include "driver_support.h"

#include <cstdio>

namespace drivers {
namespace {

struct Named {
  engine::TTextEncoding encoding;
  std::string_view name;
};
// Both lookups go through this table. An encoding without a row prints as "unknown", and as that
// word has no row either, ParseEncoding refuses it. Names must match exactly, so "BIG5" is not
// found.
constexpr Named kNames[] = {
    {engine::teUTF16LE, "utf16le"}, {engine::teUTF16BE, "utf16be"}, {engine::teUTF8, "utf8"},
    {engine::teGBK, "gbk"},         {engine::teBig5, "big5"},
};

const char* ReadReason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return "no such file";
    case ERROR_PATH_NOT_FOUND:
      return "no such folder";
    case ERROR_ACCESS_DENIED:
      return "access denied, or a folder";
    case ERROR_INVALID_PARAMETER:
      return "not a valid file name";
    default:
      return "read error";
  }
}

const char* WriteReason(DWORD error) {
  switch (error) {
    case ERROR_PATH_NOT_FOUND:
      return "no such folder";
    case ERROR_ACCESS_DENIED:
      return "access denied (a read-only file, a folder or device, or a folder closed to writing)";
    case ERROR_DISK_FULL:
      return "the disk is full";
    case ERROR_FILENAME_EXCED_RANGE:
      return "the name is too long";
    case ERROR_INVALID_PARAMETER:
      return "not a valid file name";
    case ERROR_WRITE_FAULT:
      return "write error";
    default:
      return "the file cannot be created";
  }
}

}  // namespace

std::string_view EncodingName(engine::TTextEncoding encoding) {
  for (const Named& n : kNames)
    if (n.encoding == encoding) return n.name;
  return "unknown";
}

std::optional<engine::TTextEncoding> ParseEncoding(std::string_view name) {
  for (const Named& n : kNames)
    if (n.name == name) return n.encoding;
  return std::nullopt;
}

bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
  if (platform::ReadWholeFile(path, bytes)) return true;
  error = "cannot read " + path + ": " + ReadReason(GetLastError());
  return false;
}

bool MapFile(const std::string& path, platform::MappedFile& file, std::string& error) {
  if (file.Open(path)) return true;
  error = "cannot read " + path + ": " + ReadReason(GetLastError());
  return false;
}

bool WriteFile(const std::string& path, std::string_view bytes, std::string& error) {
  // The chain stops at the first step that fails, so Commit is reached only when every byte was
  // accepted.
  FileWriter writer(path);
  return writer.Open(error) && writer.Write(bytes, error) && writer.Commit(error);
}

// The result is false in every case, so that `step || Failed(error)` both fills the message and
// gives the caller its answer.
bool FileWriter::Failed(std::string& error) const {
  error = "cannot write " + path_ + ": " + WriteReason(GetLastError()) + "; it is left as it was";
  return false;
}

bool FileWriter::Open(std::string& error) {
  return writer_.Open(path_) || Failed(error);
}

bool FileWriter::Write(std::string_view bytes, std::string& error) {
  return writer_.Write(bytes) || Failed(error);
}

bool FileWriter::Commit(std::string& error) {
  return writer_.Commit() || Failed(error);
}

bool WriteOut(std::string_view bytes) {
  // A short text may only reach the stdio buffer in fwrite, so a full device can first show itself
  // in the flush.
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
         std::fflush(stdout) == 0;
}

std::optional<int> Help(std::string_view program, const std::vector<std::string_view>& args,
                        std::string_view usage) {
  for (const std::string_view arg : args) {
    // What follows "--" is an operand, even when it reads "--help".
    if (arg == "--") break;
    if (arg != "--help") continue;
    if (WriteOut(usage)) return 0;
    // A string_view need not end in a zero, so its length is passed along.
    std::fprintf(stderr, "%.*s: cannot write to standard output\n",
                 static_cast<int>(program.size()), program.data());
    return 1;
  }
  return std::nullopt;
}

}  // namespace drivers
