#pragma once
// What the Windows half of the console shares (and the recording's files use): the system handle
// behind a descriptor, whether it is a console, the code page of the bytes the programs write (the
// locale's character set, so that a console shows them right), whether the console carries out
// control sequences itself, errno for a system error, UTF-8 and UTF-16, a temporary file.

#include <windows.h>

#include <string>
#include <string_view>

namespace rt::windows {

HANDLE handle_of(int fd);
bool is_console(HANDLE handle);

// Set once at the start (standard_descriptors.cpp), before anything is written; UTF-8 until then.
void set_code_page_of_bytes(UINT code_page);
UINT code_page_of_bytes();

// Set by terminal_modes.cpp when the console's output takes virtual terminal sequences.
void set_sequences_understood(bool understood);
bool sequences_understood();

// All of `bytes` to a file or a pipe, write after write; false with errno when it cannot.
// `written`, when given, is how many bytes went, also on a failure. Async-signal-safe.
bool write_handle(HANDLE handle, std::string_view bytes, std::size_t* written = nullptr);

// The errno value that names `error` (GetLastError's) the way the C library names the same
// failure on a POSIX system: ENOSPC for a full disk, EPIPE for a closed pipe, EIO otherwise.
int errno_of(DWORD error);

// Text between the program's UTF-8 and the system's UTF-16 (a malformed sequence becomes U+FFFD).
std::wstring wide_of(std::string_view utf8);
std::string utf8_of(std::wstring_view wide);

// The bytes of one UTF-16 character (a pair of surrogates whole) in `code_page`: "?" for one the
// code page lacks, also where it has a look-alike.
std::string character_in(std::wstring_view character, UINT code_page);

// A new file in the user's temporary folder, for reading and writing, removed when closed;
// INVALID_HANDLE_VALUE when none can be made.
HANDLE create_temporary_file();

}  // namespace rt::windows
