// The big integer's guards: its limbs are a fixed array inside the object, where AddressSanitizer
// sees no overrun, so a product or a shift beyond the capacity must stop at an assert (in the
// debug and fuzz builds; the release build has none).

#include <gtest/gtest.h>

#include "real/big_integer.h"

namespace {

using real::BigInteger;

struct OverflowCase {
  const char* name;
  void (*fill)(BigInteger&);      // up to the capacity exactly
  void (*overflow)(BigInteger&);  // one bit beyond it
};

const OverflowCase overflow_cases[] = {
    {"a product", [](BigInteger& n) { n.multiply_by_power(2, 511); }, [](BigInteger& n) { n.multiply_by_power(2, 512); }},
    {"a shift", [](BigInteger& n) { n.shift_left(511); }, [](BigInteger& n) { n.shift_left(512); }},
};

TEST(BigIntegerGuards, ValuesUpToTheCapacityFit) {
  for (const OverflowCase& c : overflow_cases) {
    SCOPED_TRACE(c.name);
    BigInteger n(1);
    c.fill(n);
    EXPECT_EQ(n.bit_length(), BigInteger::capacity * BigInteger::limb_bits);
    n.shift_right(511);
    EXPECT_EQ(n.to_decimal(), "1");
  }
}

TEST(BigIntegerGuards, AValueBeyondTheCapacityStopsAtAnAssert) {
#ifdef NDEBUG
  GTEST_SKIP() << "asserts are off in this build";
#else
  for (const OverflowCase& c : overflow_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(
        {
          BigInteger n(1);
          c.overflow(n);
        },
        "Assertion");
  }
#endif
}

}  // namespace
