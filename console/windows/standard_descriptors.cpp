#include "console/standard_descriptors.h"

#include <fcntl.h>
#include <io.h>

#include <initializer_list>

#include "console/windows/code_pages.h"
#include "console/windows/console_api.h"

namespace rt {

void reserve_standard_descriptors() {
  for (const int fd : {0, 1, 2}) {
    if (windows::handle_of(fd) == INVALID_HANDLE_VALUE) {
      // The lowest free number is this one, the lower ones being open.
      const int null = _open("NUL", fd == 0 ? _O_WRONLY : _O_RDONLY);
      if (null >= 0 && null != fd) {
        _dup2(null, fd);
        _close(null);
      }
    }
    // The bytes as they are: line ends are the program's own, never CR LF made of LF.
    _setmode(fd, _O_BINARY);
  }
  // Before anything is written: the bytes the console is given are in this code page.
  windows::set_code_page_of_bytes(windows::code_page_of_locale());
}

}  // namespace rt
