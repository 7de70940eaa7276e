#pragma once
// The text forms of numbers: a typed number read exactly, a Real written in fixed point or in
// hexadecimal.
// Pure functions over strings: the console layer finds the token and writes the text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "real/real.h"

namespace real {

// The longest typed numbers: a longer one is a bad number.
constexpr std::size_t int_length_limit = 32;
constexpr std::size_t real_length_limit = 64;

// A typed integer: optional sign, then decimal digits within the signed 32-bit range, or "$" and
// hexadecimal digits within 32 bits; at most 32 characters. Yields the low 16 bits, read as a
// signed number. nullopt for anything else (the caller stops with 106).
std::optional<std::int16_t> parse_int(std::string_view token);

// A typed real: optional sign, digits with an optional point (at least one digit), an optional
// exponent "E"/"e" with optional sign, at most 63 in magnitude; at most 64 characters. Yields the
// Real nearest to the exact decimal value, ties away from zero; rounded first, then 0 below the
// range (never -0). nullopt for a syntax error or a value beyond the largest Real after rounding
// (the caller stops with 106).
std::optional<Real> parse_real(std::string_view token);

// x in fixed point with exactly `decimals` (clamped into 0..11) digits after the point (no point for 0),
// rounded half away from zero from its first 12 significant digits, at most 11 significant digits
// written (further integer digits 0), integer part 0 below 1, a minus sign for every negative x;
// blanks on the left fill `width`, a longer text is returned whole.
std::string format_fixed(Real x, int width, int decimals);

// x exactly as a C99 hexadecimal floating-point number, as strtod, Python's float.fromhex and a
// spreadsheet's or numpy's reading through them take it: "0x1.8p+0" for 1.5, "-0x1p-3", "0x0p+0";
// the fraction's trailing zeros dropped (at most 10 hexadecimal digits: 40 bits).
std::string format_hexadecimal(Real x);

// The same text written at `out`, which has room for hexadecimal_room characters; returns its
// end. For a writer that appends numbers to a buffer of its own (the trace's rows).
constexpr std::size_t hexadecimal_room = 24;  // at most 20: "-0x1." 10 digits "p-128"
char* write_hexadecimal(char* out, Real x);

}  // namespace real
