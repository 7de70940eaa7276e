/*
 * Opens, identifies, cuts and reads files through C runtime descriptors laid over Win32 handles.
 * Both ways of opening end in descriptor_of, after which the descriptor owns the handle and
 * close_file releases the two together. Opening for writing keeps the existing contents; cut_to is
 * what shortens a file.
 */
#include "recording/file_system.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "console/windows/console_api.h"

namespace recording::files {

namespace {

// The descriptor takes the handle over only on success, so a failure closes it here and callers
// have nothing to release. _O_BINARY stops the runtime from translating line ends.
int descriptor_of(HANDLE handle, int flags) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

}  // namespace

int open_for_writing(const std::string& path, bool& created, bool& no_reader) {
  created = false;
  no_reader = false;  // a named pipe without a server fails at once
  const std::wstring wide = rt::windows::wide_of(path);
  constexpr DWORD shared = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, shared, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // created is set only if this call made the file. If another process makes it between the two
  // attempts, CREATE_NEW fails with ERROR_FILE_EXISTS and the third open takes that file, created
  // staying false.
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    handle = CreateFileW(wide.c_str(), GENERIC_WRITE, shared, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    created = handle != INVALID_HANDLE_VALUE;
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
      handle = CreateFileW(wide.c_str(), GENERIC_WRITE, shared, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
  }
  if (handle == INVALID_HANDLE_VALUE) {
    // Saved first, since GetFileAttributesW may overwrite the last error.
    const DWORD error = GetLastError();
    // A folder is refused as "access denied"; named as POSIX systems name it.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    errno = error == ERROR_ACCESS_DENIED && folder ? EISDIR : rt::windows::errno_of(error);
    return -1;
  }
  return descriptor_of(handle, _O_WRONLY);
}

Identity identity_of(int fd) {
  const HANDLE handle = rt::windows::handle_of(fd);
  if (handle == INVALID_HANDLE_VALUE) return {};
  // Every console output is the one screen: text beside the dialogue there waits for its line ends.
  if (rt::windows::is_console(handle)) return {true, false, false, ~std::uint64_t{0}, 0};
  const DWORD type = GetFileType(handle);
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) {
    // A pipe has no identity to compare: known only as a pipe.
    return {false, false, type == FILE_TYPE_PIPE, 0, 0};
  }
  // The file index comes in two 32-bit halves: high 1 and low 2 give 4294967298.
  return {true, type == FILE_TYPE_DISK, type == FILE_TYPE_PIPE, information.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

// _chsize_s does not move the file position, so the seek makes the next write start at the new
// end.
bool cut_to(int fd, std::int64_t size) { return _chsize_s(fd, size) == 0 && seek_to(fd, size); }

void close_file(int fd) { _close(fd); }

void remove_file(const std::string& path) { DeleteFileW(rt::windows::wide_of(path).c_str()); }

int open_temporary() {
  const HANDLE handle = rt::windows::create_temporary_file();
  return handle == INVALID_HANDLE_VALUE ? -1 : descriptor_of(handle, _O_RDWR);
}

// Moves the descriptor's position; returns the bytes read, possibly fewer than size, 0 at the end
// of the file.
long read_at(int fd, std::int64_t at, char* buffer, std::size_t size) {
  if (!seek_to(fd, at)) return -1;
  return _read(fd, buffer, static_cast<unsigned>(size));
}

bool seek_to(int fd, std::int64_t at) { return _lseeki64(fd, at, SEEK_SET) == at; }

}  // namespace recording::files
