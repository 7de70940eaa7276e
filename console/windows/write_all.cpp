#include "console/write_all.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/control_sequences.h"
#include "console/windows/console_api.h"

namespace rt {

// To a console, the bytes (in the code page of the bytes) go as UTF-16, which it shows whatever
// its own code page; its control sequences are carried out by the console where it understands
// them, and here otherwise. Nothing is allocated: this also runs while the program is ending
// from the control handler (signals.cpp), with the main thread stopped anywhere.

namespace {

// The start of a UTF-8 character cut off at the end of the last write to the console.
char carried[4];
int carried_size = 0;

// Bytes of a UTF-8 character begun at the end of `bytes` and not finished there.
std::size_t unfinished_tail(std::string_view bytes) {
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

bool write_wide(HANDLE console, const wchar_t* units, DWORD count) {
  while (count > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(console, units, count, &written, nullptr) || written == 0) {
      errno = windows::errno_of(GetLastError());
      return false;
    }
    units += written;
    count -= written;
  }
  return true;
}

// Text in the code page of the bytes, a piece at a time through a buffer on the stack.
bool write_text(HANDLE console, std::string_view text) {
  const UINT code_page = windows::code_page_of_bytes();
  while (!text.empty()) {
    std::string_view piece = text.substr(0, 512);
    if (code_page == CP_UTF8 && piece.size() < text.size()) piece.remove_suffix(unfinished_tail(piece));
    if (piece.empty()) piece = text.substr(0, 1);
    wchar_t units[1024];
    const int count = MultiByteToWideChar(code_page, 0, piece.data(), static_cast<int>(piece.size()), units, 1024);
    if (count > 0 && !write_wide(console, units, static_cast<DWORD>(count))) return false;
    text.remove_prefix(piece.size());
  }
  return true;
}

// The console's functions doing what a control sequence asks.
void carry_out(HANDLE console, const ScreenPiece& piece) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return;
  COORD cursor = info.dwCursorPosition;
  const SHORT width = info.dwSize.X;
  const auto fill = [&](COORD from, DWORD cells) {
    DWORD done = 0;
    FillConsoleOutputCharacterW(console, L' ', cells, from, &done);
    FillConsoleOutputAttribute(console, info.wAttributes, cells, from, &done);
  };
  const auto rows = [](int count) { return static_cast<SHORT>(std::min(count, 9999)); };
  using Kind = ScreenPiece::Kind;
  switch (piece.kind) {
    case Kind::cursor_up: cursor.Y = static_cast<SHORT>(std::max(0, cursor.Y - rows(piece.count))); break;
    case Kind::cursor_down:
      cursor.Y = static_cast<SHORT>(std::min<int>(info.dwSize.Y - 1, cursor.Y + rows(piece.count)));
      break;
    case Kind::cursor_to_column: cursor.X = static_cast<SHORT>(std::clamp(piece.count - 1, 0, width - 1)); break;
    case Kind::cursor_home: cursor = {info.srWindow.Left, info.srWindow.Top}; break;
    case Kind::erase_below:
      fill(cursor, static_cast<DWORD>(width - cursor.X) + static_cast<DWORD>(width) * (info.dwSize.Y - cursor.Y - 1));
      return;
    case Kind::erase_screen: {
      fill({0, 0}, static_cast<DWORD>(width) * info.dwSize.Y);
      // The window back to the top of the buffer, the cursor where it was in the window.
      SMALL_RECT window = info.srWindow;
      window.Bottom = static_cast<SHORT>(window.Bottom - window.Top);
      window.Top = 0;
      SetConsoleWindowInfo(console, TRUE, &window);
      cursor.Y = static_cast<SHORT>(cursor.Y - info.srWindow.Top);
      break;
    }
    case Kind::erase_line_rest: fill(cursor, static_cast<DWORD>(width - cursor.X)); return;
    case Kind::text:
    case Kind::other: return;
  }
  SetConsoleCursorPosition(console, cursor);
}

bool write_to_console(HANDLE console, std::string_view bytes) {
  // A character cut off by the last write is finished by the first bytes of this one.
  if (carried_size > 0) {
    const auto lead = static_cast<unsigned char>(carried[0]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    while (carried_size < length && !bytes.empty() && (static_cast<unsigned char>(bytes.front()) & 0xC0) == 0x80) {
      carried[carried_size++] = bytes.front();
      bytes.remove_prefix(1);
    }
    if (carried_size < length && bytes.empty()) return true;  // still not finished
    const std::string_view start(carried, static_cast<std::size_t>(carried_size));
    carried_size = 0;
    if (!write_text(console, start)) return false;
  }
  if (windows::code_page_of_bytes() == CP_UTF8) {
    const std::size_t tail = unfinished_tail(bytes);
    std::memcpy(carried, bytes.data() + bytes.size() - tail, tail);
    carried_size = static_cast<int>(tail);
    bytes.remove_suffix(tail);
  }
  if (windows::sequences_understood()) return write_text(console, bytes);
  for (std::size_t position = 0; position < bytes.size();) {
    const ScreenPiece piece = next_screen_piece(bytes, position);
    if (piece.kind != ScreenPiece::Kind::text) {
      carry_out(console, piece);
    } else if (!write_text(console, piece.text)) {
      return false;
    }
  }
  return true;
}

// Whether `fd` writes to a console, asked of the system once for each handle it has: the question
// costs as much as a write.
bool writes_to_console(int fd, HANDLE handle) {
  struct Known {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool console = false;
  };
  static Known known[16];
  if (fd < 0 || fd >= 16) return windows::is_console(handle);
  if (known[fd].handle != handle) known[fd] = {handle, windows::is_console(handle)};
  return known[fd].console;
}

}  // namespace

bool write_all(int fd, std::string_view bytes, std::size_t* written) {
  if (written != nullptr) *written = 0;
  const HANDLE handle = windows::handle_of(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  if (writes_to_console(fd, handle)) {
    if (!write_to_console(handle, bytes)) return false;
    if (written != nullptr) *written = bytes.size();
    return true;
  }
  return windows::write_handle(handle, bytes, written);
}

}  // namespace rt
