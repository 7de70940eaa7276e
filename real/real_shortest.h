#pragma once
// The shortest decimal of a Real: the text with the fewest significant digits that the programs'
// own reading (parse_real, real_text.h) reads back as the same Real. Exact, and free of any Real
// operation, so writing a number can never stop a run.

#include <cstddef>
#include <string>

#include "real/real.h"

namespace real {

// x as the fewest significant digits that parse_real reads as x; of the decimals with that many
// digits, the one nearest to x (of two as near, the one farther from zero). No trailing zeros and
// no point for an integer ("2", "1.5", "0.1"), a minus sign only, "0" for zero. Positional while
// the leading digit stands at 10^-5 to 10^15 ("0.00001", "1000000000000000"); beyond that with an
// exponent ("1e-6", "1.5e16", "2.9387358771e-39"), so at most 21 characters and an exponent of at
// most 39 in magnitude, well within what parse_real takes.
std::string shortest_decimal(Real x);

// The same text written at `out`, which has room for shortest_decimal_room characters; returns
// its end. For a writer that appends numbers to a buffer of its own (the trace's rows): nothing
// is allocated on the 128-bit path.
constexpr std::size_t shortest_decimal_room = 24;  // the 21 characters above, and to spare
char* write_shortest_decimal(char* out, Real x);

// The same text found in exact big-integer arithmetic throughout: what shortest_decimal falls
// back to beyond the range its 128-bit path covers, and the reference that path is tested and
// timed against.
std::string shortest_decimal_by_big_integer(Real x);

}  // namespace real
