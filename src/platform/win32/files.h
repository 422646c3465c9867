// Files: the small file layer that the engine goes through (whole-file reads and atomic writes,
// existence, DOS file age, the read-only attribute, deletion).
//
// Names are UTF-8 bytes, passed to the system unchanged; folders are separated by "/".
// Every call that returns BOOL gives TRUE on success, or FALSE with the thread's last error set
// (GetLastError) to one of the codes of types.h. Calls are safe from any thread; they take no lock,
// so two writers of one file race as on Windows (the last rename wins, neither file is torn).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/win32/types.h"

namespace platform {

// The whole content of a regular file. A missing file gives ERROR_FILE_NOT_FOUND, a missing
// folder on the way (or a regular file used as one) ERROR_PATH_NOT_FOUND, a folder
// ERROR_ACCESS_DENIED. `contents` is left empty on failure.
BOOL ReadWholeFile(const std::string& path, std::string& contents);

// Replaces the file with `contents` atomically: a temporary file in the same folder is written,
// flushed to disk and renamed over `path`, so a reader sees the old or the new file, never a
// part. On failure the old file stays whole and the temporary file is removed. A read-only
// target is refused with ERROR_ACCESS_DENIED (clear the attribute first), as is a folder or
// anything else that is not a regular file (a device, a pipe).
// A new file gets mode 0644; a replaced one keeps its mode. ERROR_DISK_FULL or
// ERROR_WRITE_FAULT say that the temporary file was created but could not be written; every
// failure to create the file or to put it in place has another code (ERROR_CANNOT_MAKE where
// no closer one fits).
BOOL WriteFileAtomic(const std::string& path, std::string_view contents);

// The same a part at a time, for contents too large to hold whole: Open makes the temporary file
// (with WriteFileAtomic's refusals and codes), Write appends to it, Commit flushes it and puts it
// in place. Until Commit succeeds the file under `path` is untouched; a writer that is destroyed
// before then removes its temporary file. After a failure the writer only reports it again.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  BOOL Open(const std::string& path);
  BOOL Write(std::string_view bytes);
  BOOL Commit();

 private:
  void Abandon(DWORD error);
  std::string path_, temp_;
  int fd_ = -1;
  DWORD error_ = ERROR_SUCCESS;
};

// The temporary files of atomic writes are named after their target: the target's name, a
// ".", six characters. Whether `name` is one of `file`'s (both names without folders).
inline constexpr char kTemporarySuffix[] = ".XXXXXX";
bool IsTemporaryFileOf(std::string_view name, std::string_view file);
// Deletes the temporary files of `file` in `folder`: call only when no one can be writing it.
void RemoveTemporaryFiles(const std::string& folder, std::string_view file);

// A regular file's bytes, mapped read-only rather than copied, for files too large to copy in
// good time. Failures as ReadWholeFile's. The bytes stay valid while the object lives, also when
// the file is replaced meanwhile; a file cut short by another process meanwhile is not safe to
// read (as with any mapping).
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  BOOL Open(const std::string& path);
  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  void Close();
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

// Whether `path` names a regular file (after following links); a folder is not a file.
bool FileExists(const std::string& path);

// Whether `path` names a folder.
bool DirectoryExists(const std::string& path);

// The last-write time of a regular file in local time, as a DOS date (high 16 bits: year - 1980,
// month, day) and DOS time (low 16 bits: hour, minute, seconds / 2). -1 when there is no such
// file. Times before 1980 or after 2107 are clamped to the ends of the DOS range.
LONG FileAge(const std::string& path);

// The last-write time of a regular file in nanoseconds since 1970 (UTC), for comparisons finer
// than FileAge's two seconds.
BOOL FileWriteTime(const std::string& path, std::int64_t& nanoseconds);
// Sets it, on a file or a folder, whether or not it is read-only.
BOOL SetFileWriteTime(const std::string& path, std::int64_t nanoseconds);

// Read-only means no write permission bit at all. Setting it clears every write bit; clearing it
// gives the owner write permission. Works on files and folders.
BOOL SetFileReadOnly(const std::string& path, bool read_only);
BOOL IsFileReadOnly(const std::string& path, bool& read_only);

// Deletes a file. A folder or a read-only file is refused with ERROR_ACCESS_DENIED, as on
// Windows.
BOOL DeleteFile(const std::string& path);

// Failure injection for tests; ResetMachine clears it. Reading a file named (exactly) in
// `unreadable` fails with ERROR_ACCESS_DENIED, as a file that another process holds locked.
// Writing a file named in `short_write` creates its temporary file, then fails as on a full
// disk (ERROR_DISK_FULL), so the old file stays whole.
struct FileFailure {
  std::set<std::string> unreadable;
  std::set<std::string> short_write;
};
void SetFileFailure(const FileFailure& failure);

}  // namespace platform
