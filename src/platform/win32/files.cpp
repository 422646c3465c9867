/*
 * Implements the Windows-style file calls on POSIX system calls. Failures pass through Fail,
 * FailErrno or SetLastError, which turn errno into a Windows code for the thread. Atomic writing
 * goes through AtomicFileWriter: Open creates a temporary file beside the target, Write appends to
 * it, and Commit flushes, closes and renames it, in that order. Process-wide state is limited to
 * the injected failures, which reading, mapping and writing consult before doing the real work.
 */
#include "platform/win32/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace platform {
namespace {

// `fault` stands for errors that have no closer Windows code.
DWORD ErrorFromErrno(int error, DWORD fault) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    default:
      return fault;
  }
}

BOOL Fail(DWORD error) {
  // Returning FALSE lets callers set the error and leave in one statement.
  SetLastError(error);
  return FALSE;
}

BOOL FailErrno(DWORD fault) {
  // Reads errno, so no other system call may come between the failure and this one. Paths that
  // must close a descriptor first save errno themselves.
  return Fail(ErrorFromErrno(errno, fault));
}

// Creating the file, or putting it in place, failed: never one of the two codes that say the
// file was created but its bytes did not reach it.
DWORD CreationError(int error) {
  const DWORD code = ErrorFromErrno(error, ERROR_CANNOT_MAKE);
  // A full disk while creating becomes ERROR_CANNOT_MAKE, which leaves ERROR_DISK_FULL to mean
  // that the bytes did not fit.
  return code == ERROR_DISK_FULL ? ERROR_CANNOT_MAKE : code;
}

// Writing the created file failed.
DWORD WriteError(int error) {
  return error == ENOSPC || error == EDQUOT ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
}

struct Failures {
  std::atomic<bool> armed{false};  // so that calls without injected failures take no lock
  std::mutex mutex;
  FileFailure failure;
};

Failures& TheFailures() {
  static Failures failures;
  return failures;
}

// The member pointer picks which of the two sets to search. The acquire load pairs with the
// release store in SetFileFailure, and the sets themselves are read only under the mutex. Paths
// must match exactly.
bool Injected(std::set<std::string> FileFailure::*which, const std::string& path) {
  Failures& f = TheFailures();
  if (!f.armed.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(f.mutex);
  return (f.failure.*which).contains(path);
}

// A NUL inside a name would silently name another file.
bool ValidName(const std::string& path) {
  return path.find('\0') == std::string::npos;
}

bool Stat(const std::string& path, struct stat& st) {
  if (!ValidName(path)) {
    // EINVAL has no case in ErrorFromErrno, so the caller's own fallback code is reported.
    errno = EINVAL;
    return false;
  }
  return ::stat(path.c_str(), &st) == 0;
}

bool NoWriteBits(mode_t mode) {
  return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// A write may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. A result of zero sets no errno, so EIO is supplied, which WriteError turns into
// ERROR_WRITE_FAULT.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is durable only once the folder's entry is on disk too; best effort.
void SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The slash is kept so that "/a" gives "/" and not an empty name; "b/a" gives "b/".
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

LONG PackDosTime(int year, int month, int day, int hour, int minute, int second) {
  // Seven bits of year, four of month, five of day. 5 March 2024 at 13:30:20 gives date 0x5865 and
  // time 0x6BCA, together 0x58656BCA.
  const auto date = static_cast<std::uint32_t>((year - 1980) << 9 | month << 5 | day);
  // A leap second (60) still fits: 30 is a valid five-bit value.
  const auto time = static_cast<std::uint32_t>(hour << 11 | minute << 5 | second / 2);
  return static_cast<LONG>(date << 16 | time);
}

}  // namespace

BOOL ReadWholeFile(const std::string& path, std::string& contents) {
  // Cleared first, and filled only at the end from a local string, so a failure halfway leaves no
  // partial content.
  contents.clear();
  if (!ValidName(path)) return Fail(ERROR_INVALID_PARAMETER);
  if (Injected(&FileFailure::unreadable, path)) return Fail(ERROR_ACCESS_DENIED);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FailErrno(ERROR_READ_FAULT);
  struct stat st {};
  // Opening a folder for reading succeeds on Linux, so it has to be caught here.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Fail(ERROR_ACCESS_DENIED);
  }
  std::string data;
  // The size is only a hint for the allocation. The loop reads until end of file, so a file that
  // grows meanwhile is still read to its end.
  if (st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved because close may overwrite errno.
      const int error = errno;
      ::close(fd);
      return Fail(ErrorFromErrno(error, ERROR_READ_FAULT));
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  contents = std::move(data);
  return TRUE;
}

BOOL WriteFileAtomic(const std::string& path, std::string_view contents) {
  AtomicFileWriter writer;
  // The chain stops at the first failure. That step has already cleaned up, so the destructor does
  // nothing and the last error stands.
  return writer.Open(path) && writer.Write(contents) && writer.Commit();
}

bool IsTemporaryFileOf(std::string_view name, std::string_view file) {
  const std::size_t suffix = std::string_view(kTemporarySuffix).size();
  // The length test comes first, which keeps the index below in range. For "a.txt" a match has 12
  // characters: the name, a dot and six more, whose values are not examined.
  return name.size() == file.size() + suffix && name.starts_with(file) &&
         name[file.size()] == kTemporarySuffix[0];
}

void RemoveTemporaryFiles(const std::string& folder, std::string_view file) {
  std::error_code ignored;
  // With the error code argument, a folder that cannot be opened gives an empty range instead of
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (IsTemporaryFileOf(name, file)) ::unlink(entry.path().c_str());
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) Abandon(ERROR_WRITE_FAULT);
}

// A non-negative fd_ means that a temporary file exists and is owned here. Callers compute the
// code from errno in the argument, before close and unlink can change it. The code stays in error_
// for later calls to report.
void AtomicFileWriter::Abandon(DWORD error) {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
    fd_ = -1;
  }
  error_ = error;
}

BOOL AtomicFileWriter::Open(const std::string& path) {
  // An unfinished earlier file is dropped while temp_ still holds its name.
  if (fd_ >= 0) Abandon(ERROR_SUCCESS);
  path_ = path;
  error_ = ERROR_SUCCESS;
  if (!ValidName(path) || path.empty()) return Fail(error_ = ERROR_INVALID_PARAMETER);
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    // Only a regular file is replaced: a rename over a device or a pipe would put a file in
    // its place.
    if (!S_ISREG(st.st_mode) || NoWriteBits(st.st_mode)) return Fail(error_ = ERROR_ACCESS_DENIED);
    // Keeps the permission bits and drops the file type.
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return Fail(error_ = CreationError(errno));
  }
  // The same folder means the same file system, which rename needs. mkostemp overwrites the six X
  // characters in place, so temp_ then holds the real name.
  temp_ = path + kTemporarySuffix;
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    // The folder is missing or is not one.
    return Fail(error_ = errno == ENOENT ? ERROR_PATH_NOT_FOUND : CreationError(errno));
  }
  // mkostemp creates the file for the owner only. fchmod ignores the umask, so the mode is set
  // exactly.
  if (::fchmod(fd_, mode) != 0) {
    Abandon(CreationError(errno));
    return Fail(error_);
  }
  return TRUE;
}

BOOL AtomicFileWriter::Write(std::string_view bytes) {
  // Without a recorded failure, the writer was never opened or has already committed, hence the
  // invalid handle. Otherwise the first failure is repeated.
  if (fd_ < 0) return Fail(error_ == ERROR_SUCCESS ? ERROR_INVALID_HANDLE : error_);
  if (Injected(&FileFailure::short_write, path_)) {
    Abandon(ERROR_DISK_FULL);
    return Fail(error_);
  }
  if (!WriteAll(fd_, bytes)) {
    Abandon(WriteError(errno));
    return Fail(error_);
  }
  return TRUE;
}

BOOL AtomicFileWriter::Commit() {
  if (fd_ < 0) return Fail(error_ == ERROR_SUCCESS ? ERROR_INVALID_HANDLE : error_);
  // Checked here as well, so an injected failure also hits a file committed without any Write.
  if (Injected(&FileFailure::short_write, path_)) {
    Abandon(ERROR_DISK_FULL);
    return Fail(error_);
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // incomplete contents.
  if (::fsync(fd_) != 0) {
    Abandon(WriteError(errno));
    return Fail(error_);
  }
  const int fd = fd_;
  // Ownership ends before close, so the descriptor is not closed twice even if close fails. From
  // here on Abandon would skip the cleanup, so each failure below unlinks the file itself.
  fd_ = -1;
  if (::close(fd) != 0) {
    const DWORD error = WriteError(errno);
    ::unlink(temp_.c_str());
    return Fail(error_ = error);
  }
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    const DWORD error = CreationError(errno);
    ::unlink(temp_.c_str());
    return Fail(error_ = error);
  }
  SyncFolderOf(path_);
  return TRUE;
}

MappedFile::~MappedFile() {
  Close();
}

void MappedFile::Close() {
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

BOOL MappedFile::Open(const std::string& path) {
  Close();
  if (!ValidName(path)) return Fail(ERROR_INVALID_PARAMETER);
  if (Injected(&FileFailure::unreadable, path)) return Fail(ERROR_ACCESS_DENIED);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FailErrno(ERROR_READ_FAULT);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(ERROR_ACCESS_DENIED);
  }
  // mmap refuses a length of zero, so an empty file succeeds with no mapping and bytes() is empty.
  // A mapping outlives its descriptor, which is why the descriptor can be closed below.
  if (st.st_size > 0) {
    void* data =
        ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
      const int error = errno;
      ::close(fd);
      return Fail(ErrorFromErrno(error, ERROR_READ_FAULT));
    }
    // It is read once from start to end.
    ::madvise(data, static_cast<std::size_t>(st.st_size), MADV_SEQUENTIAL);
    data_ = data;
    size_ = static_cast<std::size_t>(st.st_size);
  }
  ::close(fd);
  return TRUE;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return Stat(path, st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return Stat(path, st) && S_ISDIR(st.st_mode);
}

LONG FileAge(const std::string& path) {
  struct stat st {};
  if (!Stat(path, st) || !S_ISREG(st.st_mode)) {
    SetLastError(ErrorFromErrno(errno, ERROR_FILE_NOT_FOUND));
    return -1;
  }
  std::tm local{};
  const std::time_t seconds = st.st_mtim.tv_sec;
  if (::localtime_r(&seconds, &local) == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // The DOS form holds the years 1980 to 2107 only.
  const int year = local.tm_year + 1900;
  if (year < 1980) return PackDosTime(1980, 1, 1, 0, 0, 0);
  // The last time the format holds: seconds are stored halved, so 58 becomes 29.
  if (year > 2107) return PackDosTime(2107, 12, 31, 23, 59, 58);
  return PackDosTime(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

BOOL FileWriteTime(const std::string& path, std::int64_t& nanoseconds) {
  nanoseconds = 0;
  struct stat st {};
  if (!Stat(path, st)) return FailErrno(ERROR_FILE_NOT_FOUND);
  if (!S_ISREG(st.st_mode)) return Fail(ERROR_FILE_NOT_FOUND);
  nanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return TRUE;
}

BOOL SetFileWriteTime(const std::string& path, std::int64_t nanoseconds) {
  if (!ValidName(path)) return Fail(ERROR_INVALID_PARAMETER);
  struct timespec times[2]{};
  // Leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  std::int64_t seconds = nanoseconds / 1000000000;
  std::int64_t rest = nanoseconds % 1000000000;
  // Division rounds toward zero, but tv_nsec must lie between 0 and 999999999. For -1 this turns 0
  // seconds and -1 into -1 second and 999999999.
  if (rest < 0) {
    rest += 1000000000;
    --seconds;
  }
  times[1].tv_sec = static_cast<std::time_t>(seconds);
  times[1].tv_nsec = static_cast<long>(rest);
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return FailErrno(ERROR_ACCESS_DENIED);
  return TRUE;
}

BOOL SetFileReadOnly(const std::string& path, bool read_only) {
  struct stat st {};
  if (!Stat(path, st)) return FailErrno(ERROR_ACCESS_DENIED);
  mode_t mode = st.st_mode & 07777;
  // Setting turns 0666 into 0444; clearing then gives 0644, since only the owner's write bit comes
  // back.
  mode = read_only ? mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
  if (::chmod(path.c_str(), mode) != 0) return FailErrno(ERROR_ACCESS_DENIED);
  return TRUE;
}

BOOL IsFileReadOnly(const std::string& path, bool& read_only) {
  read_only = false;
  struct stat st {};
  if (!Stat(path, st)) return FailErrno(ERROR_ACCESS_DENIED);
  read_only = NoWriteBits(st.st_mode);
  return TRUE;
}

BOOL DeleteFile(const std::string& path) {
  if (!ValidName(path)) return Fail(ERROR_INVALID_PARAMETER);
  struct stat st {};
  // lstat looks at a link itself, so deleting a link removes the link and ignores its target's
  // mode.
  if (::lstat(path.c_str(), &st) != 0) return FailErrno(ERROR_ACCESS_DENIED);
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  // unlink depends on the folder's permissions, not the file's, so a read-only file must be
  // refused explicitly.
  if (S_ISREG(st.st_mode) && NoWriteBits(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (::unlink(path.c_str()) != 0) return FailErrno(ERROR_ACCESS_DENIED);
  return TRUE;
}

void SetFileFailure(const FileFailure& failure) {
  Failures& f = TheFailures();
  std::lock_guard lock(f.mutex);
  f.failure = failure;
  // Replaces the earlier setting whole; two empty sets disarm the check.
  f.armed.store(!failure.unreadable.empty() || !failure.short_write.empty(),
                std::memory_order_release);
}

}  // namespace platform
