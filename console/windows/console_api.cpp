/*
 * Wraps the system calls that the Windows console code has in common: handles, writing, error
 * numbers, text conversion and a temporary file. Two process-wide settings, the code page of the
 * bytes and whether the console understands sequences, are stored here by the startup code and
 * read wherever output or keys are converted. Failures come back as return values, with errno set
 * only by write_handle.
 */
#include "console/windows/console_api.h"

#include <io.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace rt::windows {

namespace {

// Atomic because the control handler writes its last text from a thread of its own.
std::atomic<UINT> bytes_code_page{CP_UTF8};
std::atomic<bool> understood{false};

}  // namespace

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, so its failure marks a file or a pipe; the
  // mode itself is not used.
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void set_code_page_of_bytes(UINT code_page) { bytes_code_page = code_page; }
UINT code_page_of_bytes() { return bytes_code_page; }

void set_sequences_understood(bool value) { understood = value; }
bool sequences_understood() { return understood; }

bool write_handle(HANDLE handle, std::string_view bytes, std::size_t* written) {
  if (written != nullptr) *written = 0;
  while (!bytes.empty()) {
    DWORD n = 0;
    // WriteFile takes a 32-bit count, so longer text goes in pieces of at most 1 GiB.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    // A write that succeeds with no bytes also counts as a failure, since the loop would otherwise
    // never end.
    if (!WriteFile(handle, bytes.data(), chunk, &n, nullptr) || n == 0) {
      errno = n == 0 && GetLastError() == ERROR_SUCCESS ? EIO : errno_of(GetLastError());
      return false;
    }
    bytes.remove_prefix(n);
    if (written != nullptr) *written += n;
  }
  return true;
}

int errno_of(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_INVALID_NAME:
      return EINVAL;
    default:
      return EIO;
  }
}

std::wstring wide_of(std::string_view utf8) {
  if (utf8.empty()) return {};
  // The first call only measures, the second fills a string of exactly that size; a failed
  // measurement gives an empty string.
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string utf8_of(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  }
  return text;
}

std::string character_in(std::wstring_view character, UINT code_page) {
  char bytes[8];
  BOOL lacked = FALSE;
  // UTF-8 has every character and takes neither the flag nor the question.
  const bool utf8 = code_page == CP_UTF8;
  // Without the flag the system may quietly put in a similar letter, leaving `lacked` false. For
  // UTF-8 the call fails unless the last argument is null.
  const int n = WideCharToMultiByte(code_page, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, character.data(),
                                    static_cast<int>(character.size()), bytes, sizeof bytes, nullptr,
                                    utf8 ? nullptr : &lacked);
  if (n <= 0 || lacked) return "?";
  return std::string(bytes, static_cast<std::size_t>(n));
}

HANDLE create_temporary_file() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t path[MAX_PATH + 1];
  // With 0 as its number GetTempFileNameW picks an unused name and creates the file, so the open
  // below must accept an existing one.
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"num", 0, path) == 0) {
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

}  // namespace rt::windows
