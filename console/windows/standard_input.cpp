#include "console/standard_input.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "console/windows/console_api.h"

namespace rt {

namespace {

// Moves the descriptor of `handle` to standard input, which becomes the process's standard
// input handle too.
bool become_standard_input(HANDLE handle) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return false;
  }
  const bool moved = fd == 0 || _dup2(fd, 0) == 0;
  if (fd != 0) _close(fd);
  if (moved) {
    _setmode(0, _O_BINARY);
    SetStdHandle(STD_INPUT_HANDLE, windows::handle_of(0));
  }
  return moved;
}

// A pipe made big enough to hold the text, filled and closed for writing (a command line holds at
// most 32 767 characters, so it always fits).
bool through_pipe(std::string_view text) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, nullptr, static_cast<DWORD>(text.size() + 4096))) return false;
  const bool whole = text.size() <= 1u << 20 && windows::write_handle(write_end, text);
  CloseHandle(write_end);
  if (!whole) {
    CloseHandle(read_end);
    return false;
  }
  return become_standard_input(read_end);
}

bool through_temporary_file(std::string_view text) {
  const HANDLE file = windows::create_temporary_file();
  if (file == INVALID_HANDLE_VALUE) return false;
  if (!windows::write_handle(file, text) || SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0) {
    CloseHandle(file);
    return false;
  }
  return become_standard_input(file);
}

}  // namespace

bool make_standard_input(std::string_view text) { return through_pipe(text) || through_temporary_file(text); }

}  // namespace rt
