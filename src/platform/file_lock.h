// An inter-process lock: an exclusive lock on a file of the machine folder, held for the time
// of one read-modify-write of a machine file, so that processes sharing the folder take turns
// and none writes over what another has just changed.
#pragma once

#include <string>

#include "platform/win32/types.h"

namespace platform {

class FileLock {
 public:
  // Waits until the lock on `path` is held, making the file when missing. An empty path holds
  // nothing and counts as held (a machine kept in memory has no one to share with).
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // ERROR_SUCCESS when held, else why not (ERROR_ACCESS_DENIED for a folder that cannot be
  // written, say).
  DWORD error() const { return error_; }

 private:
  int fd_ = -1;
  DWORD error_ = ERROR_SUCCESS;
};

}  // namespace platform
