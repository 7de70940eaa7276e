// Real + - * /, rounding to an integer and Real::ratio against an exact model: GMP rationals,
// rounded by the tests' own plainly written rounding (rounding_oracle.h).

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>

#include "real/real.h"
#include "real/runtime_error.h"
#include "tests/real_vectors.h"
#include "tests/rounding_oracle.h"

namespace {

using real::Real;
using test_support::real_from_hex;
using test_support::real_to_hex;

// What an operation gives: a Real, or a stop with a runtime error code.
struct Outcome {
  std::optional<int> error;
  Real value;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome stop(int code) { return {code, Real()}; }
Outcome gives(Real x) { return {std::nullopt, x}; }

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  if (outcome.error) return out << "error " << *outcome.error;
  return out << real_to_hex(outcome.value);
}

Outcome outcome_of(const std::function<Real()>& operation) {
  try {
    return gives(operation());
  } catch (const real::RuntimeError& error) {
    return stop(error.code);
  }
}

std::optional<std::int64_t> integer_or_error(Real x, int& code) {
  try {
    return x.round_to_int();
  } catch (const real::RuntimeError& error) {
    code = error.code;
    return std::nullopt;
  }
}

// ---- The model ----

constexpr std::uint64_t all_ones = (std::uint64_t{1} << 39) - 1;  // the largest fraction

// The Real with these parts, through its six-byte form.
Real make_real(bool negative, int biased_exponent, std::uint64_t fraction) {
  Real::Bytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(biased_exponent);
  std::uint64_t low = fraction | (negative ? std::uint64_t{1} << 39 : 0);
  for (int i = 1; i <= 5; ++i, low >>= 8) bytes[i] = static_cast<std::uint8_t>(low);
  return Real::from_bytes(bytes);
}

mpq_class power_of_two(long exponent) {
  mpq_class p = 1;
  if (exponent >= 0) mpq_mul_2exp(p.get_mpq_t(), p.get_mpq_t(), static_cast<unsigned long>(exponent));
  else mpq_div_2exp(p.get_mpq_t(), p.get_mpq_t(), static_cast<unsigned long>(-exponent));
  return p;
}

mpz_class floor_of(const mpq_class& v) {
  mpz_class q;
  mpz_fdiv_q(q.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
  return q;
}

int exponent_byte(Real x) { return x.to_bytes()[0]; }

// The six-byte form read as (-1)^s * 2^(e - 129) * (1 + f / 2^39) = (-1)^s * significand * 2^exponent,
// the significand 2^39 + f; 0 (significand 0) when e = 0.
struct Parts {
  bool negative = false;
  long exponent = 0;
  std::uint64_t significand = 0;
};

Parts parts(Real x) {
  const Real::Bytes bytes = x.to_bytes();
  if (bytes[0] == 0) return {};
  std::uint64_t fraction = bytes[5] & 0x7F;
  for (int i = 4; i >= 1; --i) fraction = fraction * 256 + bytes[i];
  return {(bytes[5] & 0x80) != 0, bytes[0] - 129L - 39, (std::uint64_t{1} << 39) + fraction};
}

mpq_class signed_times_power_of_two(bool negative, const mpz_class& n, long exponent) {
  mpq_class v(negative ? mpz_class(-n) : n);
  if (exponent >= 0) mpq_mul_2exp(v.get_mpq_t(), v.get_mpq_t(), static_cast<unsigned long>(exponent));
  else mpq_div_2exp(v.get_mpq_t(), v.get_mpq_t(), static_cast<unsigned long>(-exponent));
  return v;
}

mpq_class exact(Real x) {
  const Parts p = parts(x);
  return signed_times_power_of_two(p.negative, mpz_class(p.significand), p.exponent);
}

// The Real that v rounds to (rounding_oracle.h), or error 205 above the range.
Outcome rounded(const mpq_class& v) {
  const std::optional<Real> nearest = test_support::nearest_real(v);
  return nearest ? gives(*nearest) : stop(real::real_overflow);
}

// v rounded as the working form of + - * holds it: first cut to its leading 48 bits.
Outcome rounded_from_48_bits(const mpq_class& v) { return rounded(test_support::truncated(v, 48)); }

// a + b: the operand with the smaller exponent is cut, toward zero, to the 48-bit grid of the
// other (the 8 guard bits below its last place); the exact sum is then cut to 48 bits and rounded.
Outcome model_add(Real a, Real b) {
  if (exponent_byte(a) < exponent_byte(b)) std::swap(a, b);
  const Parts pa = parts(a), pb = parts(b);
  const long grid = pa.exponent - 8;
  mpq_class b_on_grid = exact(b);
  if (pb.exponent < grid) {
    const long dropped = grid - pb.exponent;
    const std::uint64_t kept = dropped >= 64 ? 0 : pb.significand >> dropped;
    b_on_grid = signed_times_power_of_two(pb.negative, mpz_class(kept), grid);
  }
  return rounded_from_48_bits(exact(a) + b_on_grid);
}

Outcome model_sub(Real a, Real b) { return model_add(a, -b); }

Outcome model_mul(Real a, Real b) { return rounded_from_48_bits(exact(a) * exact(b)); }

Outcome model_div(Real a, Real b) {
  if (b.is_zero()) return stop(real::division_by_zero);
  return rounded(exact(a) / exact(b));
}

// Nearest integer, halves away from zero; outside the signed 32-bit range: error 207.
std::optional<std::int64_t> model_round_to_int(Real x) {
  const mpq_class v = exact(x);
  const mpz_class magnitude = floor_of(abs(v) + mpq_class(1, 2));
  const mpz_class n = v < 0 ? mpz_class(-magnitude) : magnitude;
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return n.get_si();
}

// ---- Operands ----

// Random operands, weighted towards the places where a wrong bit hides.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  std::uint64_t below(std::uint64_t n) { return random_() % n; }
  int between(int low, int high) { return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low + 1))); }

  std::uint64_t fraction() {
    switch (below(10)) {
      case 0: return 0;
      case 1: return all_ones;
      case 2: return all_ones ^ ((std::uint64_t{1} << below(39)) - 1);    // ones on top
      case 3: return (random_() & all_ones) >> below(39) << below(20) & all_ones;  // few bits
      case 4: return (random_() & all_ones) & ~((std::uint64_t{1} << between(20, 38)) - 1);  // short significand
      default: return random_() & all_ones;
    }
  }

  Real real(int biased_exponent) {
    if (biased_exponent < 1) biased_exponent = 1;
    if (biased_exponent > 255) biased_exponent = 255;
    return make_real(below(2) == 1, biased_exponent, fraction());
  }

  // Pairs for + and -.
  std::pair<Real, Real> for_sum() {
    const int e = between(1, 255);
    std::pair<Real, Real> p;
    switch (below(9)) {
      case 0: p = {real(e), real(between(1, 255))}; break;
      case 1: p = {real(e), real(e)}; break;
      case 2: p = {real(e), real(e - between(1, 2))}; break;
      case 3: p = {real(e), real(e - between(8, 50))}; break;
      case 4: p = {real(between(245, 255)), real(between(200, 255))}; break;  // near overflow
      case 5: p = {real(between(1, 12)), real(between(1, 12))}; break;       // near underflow
      case 6: {  // near cancellation: the same exponent, a few low bits apart
        const Real a = real(e);
        const std::uint64_t low_bits = random_() & ((std::uint64_t{1} << between(1, 39)) - 1);
        p = {a, make_real(below(2) == 1, exponent_byte(a), (a.fields().significand ^ low_bits) & all_ones)};
        break;
      }
      case 7: {  // near cancellation across a power of two: 1.000... against 0.1111...
        const std::uint64_t low = random_() & ((std::uint64_t{1} << between(1, 39)) - 1);
        p = {make_real(below(2) == 1, e, low), make_real(below(2) == 1, e - 1, all_ones ^ low)};
        if (e == 1) p.second = real(1);
        break;
      }
      default: p = {real(e), Real()}; break;
    }
    if (below(2)) std::swap(p.first, p.second);
    return p;
  }

  // Pairs for * (quotient = false) and / (quotient = true): the exponent of the result, roughly
  // ea + eb - 129 or ea - eb + 129, spread over the range and near both of its ends.
  std::pair<Real, Real> for_product(bool quotient) {
    const int ea = between(1, 255);
    const auto partner = [&](int result_exponent) {
      return real(quotient ? ea - result_exponent + 129 : result_exponent - ea + 129);
    };
    std::pair<Real, Real> p;
    switch (below(7)) {
      case 0: p = {real(ea), real(between(1, 255))}; break;
      case 1: p = {real(between(89, 169)), real(between(89, 169))}; break;
      case 2: p = {real(ea), partner(between(253, 257))}; break;  // near overflow
      case 3: p = {real(ea), partner(between(-1, 3))}; break;     // near underflow
      case 4: p = {real(ea), partner(between(1, 255))}; break;
      case 5: p = {Real(), real(ea)}; break;
      default: p = {real(ea), Real()}; break;
    }
    if (!quotient && below(2)) std::swap(p.first, p.second);
    return p;
  }

 private:
  std::mt19937_64 random_;
};

constexpr int pairs_per_operation = 200000;

// One operation against its model: its sign, its operation and model, and the operands it is
// tried on (for_sum or for_product), each with its own seed.
struct ModelCase {
  const char* name;
  const char* sign;
  std::uint64_t seed;
  std::pair<Real, Real> (*operands)(Operands&);
  Real (*operation)(Real, Real);
  Outcome (*model)(Real, Real);
};

std::pair<Real, Real> sum_operands(Operands& operands) { return operands.for_sum(); }
std::pair<Real, Real> product_operands(Operands& operands) { return operands.for_product(false); }
std::pair<Real, Real> quotient_operands(Operands& operands) { return operands.for_product(true); }

const ModelCase model_cases[] = {
    {"Addition", "+", 1, sum_operands, [](Real a, Real b) { return a + b; }, model_add},
    {"Subtraction", "-", 2, sum_operands, [](Real a, Real b) { return a - b; }, model_sub},
    {"Multiplication", "*", 3, product_operands, [](Real a, Real b) { return a * b; }, model_mul},
    {"Division", "/", 4, quotient_operands, [](Real a, Real b) { return a / b; }, model_div},
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.name; }

class RealOperation : public testing::TestWithParam<ModelCase> {};

TEST_P(RealOperation, MatchesTheModel) {
  const ModelCase& c = GetParam();
  Operands operands(c.seed);
  for (int i = 0; i < pairs_per_operation && !testing::Test::HasFailure(); ++i) {
    const auto [a, b] = c.operands(operands);
    EXPECT_EQ(outcome_of([&] { return c.operation(a, b); }), c.model(a, b))
        << real_to_hex(a) << " " << c.sign << " " << real_to_hex(b);
  }
}

INSTANTIATE_TEST_SUITE_P(RealAgainstModel, RealOperation, testing::ValuesIn(model_cases),
                         [](const testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

TEST(RealAgainstModel, RoundToInt) {
  Operands operands(5);
  for (int i = 0; i < 100000 && !testing::Test::HasFailure(); ++i) {
    const Real x = operands.real(operands.between(110, 163));  // 2^-19 .. 2^34
    int code = 0;
    const auto got = integer_or_error(x, code);
    const auto want = model_round_to_int(x);
    EXPECT_EQ(got, want) << real_to_hex(x);
    if (!got) {
      EXPECT_EQ(code, real::integer_overflow) << real_to_hex(x);
    }
  }
}

TEST(RealAgainstModel, Ratio) {
  Operands operands(6);
  const auto random_int64 = [&] {
    const auto n = static_cast<std::int64_t>(operands.below(std::numeric_limits<std::uint64_t>::max()) >> operands.below(63));
    return operands.below(2) ? -n : n;
  };
  for (int i = 0; i < 100000 && !testing::Test::HasFailure(); ++i) {
    const std::int64_t num = random_int64();
    std::int64_t den = random_int64();
    if (den == 0) den = std::numeric_limits<std::int64_t>::min();
    mpq_class quotient{mpz_class(num), mpz_class(den)};
    quotient.canonicalize();
    const Outcome want = rounded(quotient);
    EXPECT_EQ(gives(Real::ratio(num, den)), want) << num << " / " << den;
  }
}

// ---- Fixed cases ----

TEST(RealVectors, WorkedExamples) {
  for (const auto& v : test_support::read_real_vectors(TEST_DATA_DIR "/real_vectors.txt")) {
    SCOPED_TRACE(v.text);
    if (v.op == "cos") continue;  // the cosine has its own tests
    if (v.op == "round") {
      ASSERT_EQ(v.operands.size(), 1u);
      int code = 0;
      const auto got = integer_or_error(v.operands[0], code);
      if (v.error) {
        EXPECT_FALSE(got);
        EXPECT_EQ(code, *v.error);
      } else {
        EXPECT_EQ(got, v.integer);
      }
      continue;
    }
    ASSERT_EQ(v.operands.size(), 2u);
    const Real a = v.operands[0], b = v.operands[1];
    const Outcome want = v.error ? stop(*v.error) : gives(v.value);
    if (v.op == "add") EXPECT_EQ(outcome_of([&] { return a + b; }), want);
    else if (v.op == "sub") EXPECT_EQ(outcome_of([&] { return a - b; }), want);
    else if (v.op == "mul") EXPECT_EQ(outcome_of([&] { return a * b; }), want);
    else if (v.op == "div") EXPECT_EQ(outcome_of([&] { return a / b; }), want);
    else ADD_FAILURE() << "unknown operation " << v.op;
  }
}

// Found by searching random pairs: subtractions where cutting the smaller operand to the 48-bit
// grid gives another result than rounding the exact difference. They pin the truncation.
TEST(RealVectors, SubtractionsThatTruncationDecides) {
  struct Case {
    const char* a;
    const char* b;
    const char* difference;
  };
  const Case cases[] = {
      {"796977bf970e", "51bc2f354d00", "796977bf970e"},  // rounding the exact difference: 796877bf970e
      {"fc9a33a41943", "d40000080000", "fc9a33a41943"},  // near the top of the range: fc9933a41943
      {"5e0000fc8dde", "3600bc1b0080", "5e0000fc8dde"},  // a borrow through the fraction: 5efffffb8dde
      {"82f05e915f44", "79015177232f", "8248a3ff0744"},  // exponents 9 apart: one bit falls out
      {"9650baa501d6", "8d0153b680f6", "96275f6586d5"},  // the same, negative
      {"aad744b01455", "a1016d07612b", "aa21c1ffbe54"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " - " + c.b);
    const Real a = real_from_hex(c.a), b = real_from_hex(c.b);
    EXPECT_EQ(outcome_of([&] { return a - b; }), gives(real_from_hex(c.difference)));
    EXPECT_NE(rounded(exact(a) - exact(b)), gives(real_from_hex(c.difference)));
  }
}

// A table of pairs found by searching: the operation and the exact model each give the result.
struct PairCase {
  const char* a;
  const char* b;
  const char* result;
};

template <std::size_t size, class Operation>
void expect_pair_results(const char* sign, const PairCase (&cases)[size], Operation operation,
                         Outcome (*model)(Real, Real)) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + sign + c.b);
    const Real a = real_from_hex(c.a), b = real_from_hex(c.b);
    EXPECT_EQ(outcome_of([&] { return operation(a, b); }), gives(real_from_hex(c.result)));
    EXPECT_EQ(model(a, b), gives(real_from_hex(c.result)));
  }
}

// Found by searching random pairs: divisions whose 53-bit quotient is exactly a 40-bit halfway
// point, the exact quotient lying just above and just below it.
TEST(RealVectors, QuotientsNextToHalfwayPoints) {
  const PairCase cases[] = {
      {"69ffffffffff", "74c0ffffffff", "762000000000"},  // just above: rounds up
      {"73ffffffffff", "a7c0ffffff7f", "4d2000000080"},  // just above, negative
      {"48f81d1f44a3", "2ba63c0624c3", "9ddeb93c2f56"},  // just below: rounds down
      {"7ae0ffffffff", "010000f0ffff", "faf0ff070000"},  // just below, negative
  };
  expect_pair_results(" / ", cases, [](Real a, Real b) { return a / b; }, model_div);
}

// Found by searching random pairs: products whose 53-bit hardware product is exactly a 40-bit
// halfway point, the exact product lying just below it, on it, or just above it; both orders.
TEST(RealVectors, ProductsNextToHalfwayPoints) {
  const PairCase cases[] = {
      {"81d3312a070b", "81e08be4861f", "81c0266a452d"},  // just below: rounds down
      {"811da097c653", "81bbbe6d02e2", "82df3154f7ba"},  // just below, negative
      {"810100000000", "810000000040", "810200000040"},  // on it, (1 + 2^-39) * 1.5: away from zero
      {"81ca0f1d393e", "812bb99eb17e", "829a43a6403d"},  // just above: rounds up
      {"813ba98ca533", "81d2b6ec83d1", "820daabb0693"},  // just above, negative
  };
  expect_pair_results(" * ", cases, [](Real a, Real b) { return a * b; }, model_mul);
  expect_pair_results(" * ", cases, [](Real a, Real b) { return b * a; }, model_mul);
}

// Every way of making a Real from outside gives a member of its set: no -0 (which == and <=>
// would disagree about), no bits beyond 40, nothing out of range.
TEST(RealSet, EveryWayInGivesAMember) {
  constexpr std::uint64_t one_and_a_half = std::uint64_t{3} << 38;  // significand of 1.5
  struct Case {
    const char* name;
    std::function<Real()> make;
    Outcome want;
  };
  const Case cases[] = {
      {"from_bits(sign bit) is +0", [] { return Real::from_bits(Real::sign_bit); }, gives(Real())},
      {"from_bits(sign bit and fraction) is +0", [] { return Real::from_bits(Real::sign_bit | 12345); }, gives(Real())},
      {"from_bits ignores bits above 47", [] { return Real::from_bits((std::uint64_t{0xAB} << 48) | Real(3).bits()); },
       gives(Real(3))},
      {"from_bytes with exponent 0 and the sign is +0", [] { return Real::from_bytes({0, 1, 2, 3, 4, 0x85}); }, gives(Real())},
      {"from_fields(negative, 0) is +0", [] { return Real::from_fields(true, 7, 0); }, gives(Real())},
      {"from_fields rounds a tie away", [] { return Real::from_fields(false, -40, 2 * Real::hidden_bit + 1); },
       gives(real_from_hex("810100000000"))},
      {"from_fields rounds a negative tie away", [] { return Real::from_fields(true, -40, 2 * Real::hidden_bit + 1); },
       gives(real_from_hex("810100000080"))},
      {"from_fields of 64 bits keeps the nearest", [] { return Real::from_fields(false, -63, ~std::uint64_t{0}); },
       gives(Real(2))},
      {"from_fields takes a short significand", [] { return Real::from_fields(false, -1, 3); }, gives(Real::ratio(3, 2))},
      {"from_fields of 1.5 * 2^127 stops", [] { return Real::from_fields(false, 127 - 39, one_and_a_half); },
       stop(real::real_overflow)},
      {"from_fields below the range is 0", [] { return Real::from_fields(true, -129 - 39, one_and_a_half); }, gives(Real())},
      {"from_fields far below the range is 0", [] { return Real::from_fields(false, -5000, 1); }, gives(Real())},
      {"-0 is +0", [] { return -Real(); }, gives(Real())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome got = outcome_of(c.make);
    EXPECT_EQ(got, c.want);
    if (got.error) continue;
    const Real x = got.value;
    EXPECT_EQ(x == Real(), (x <=> Real()) == 0);
    EXPECT_EQ(x.is_zero(), x == Real());
    if (x.is_zero()) {
      EXPECT_FALSE(x.is_negative());
      EXPECT_EQ(real_to_hex(x), "000000000000");
    }
    EXPECT_EQ(Real::from_bytes(x.to_bytes()), x);
  }
}

const Real largest = make_real(false, 255, all_ones);
const Real smallest = make_real(false, 1, 0);

TEST(RealBoundaries, Operations) {
  const Real one = Real(1);
  const Real above_one = make_real(false, 129, 1);          // 1 + 2^-39
  const Real below_one = make_real(false, 128, all_ones);   // 1 - 2^-40
  const Real ten_to_30 = real_from_hex("e404cdc9f249");
  ASSERT_EQ(rounded(mpq_class(mpz_class("1000000000000000000000000000000"))), gives(ten_to_30));
  struct Case {
    const char* name;
    std::function<Real()> operation;
    Outcome want;
  };
  const Case cases[] = {
      {"largest + largest", [&] { return largest + largest; }, stop(real::real_overflow)},
      {"largest/2 + largest/2", [&] { return make_real(false, 254, all_ones) + make_real(false, 254, all_ones); }, gives(largest)},
      {"-largest - largest", [&] { return -largest - largest; }, stop(real::real_overflow)},
      {"largest * 1", [&] { return largest * one; }, gives(largest)},
      {"largest * (1 + 2^-39)", [&] { return largest * above_one; }, stop(real::real_overflow)},
      {"largest / (1 - 2^-40), rounded up to 2^127", [&] { return largest / below_one; }, stop(real::real_overflow)},
      {"2^64(1 + 2^-39) * 2^63(1 - 2^-39), rounded up to 2^127",
       [&] { return make_real(false, 193, 1) * make_real(true, 191, all_ones - 1); }, stop(real::real_overflow)},
      {"2^-64(1 + 2^-39) * 2^-64(1 - 2^-39), rounded up to the smallest",
       [&] { return make_real(false, 65, 1) * make_real(false, 64, all_ones - 1); }, gives(smallest)},
      {"smallest * 1", [&] { return smallest * one; }, gives(smallest)},
      {"smallest * (1 - 2^-40)", [&] { return smallest * below_one; }, gives(Real())},
      {"smallest / 2", [&] { return smallest / Real(2); }, gives(Real())},
      {"smallest * smallest", [&] { return smallest * smallest; }, gives(Real())},
      {"smallest + smallest", [&] { return smallest + smallest; }, gives(make_real(false, 2, 0))},
      {"smallest(1 + 2^-39) - smallest underflows", [&] { return make_real(false, 1, 1) - smallest; }, gives(Real())},
      {"0 / 0", [&] { return Real() / Real(); }, stop(real::division_by_zero)},
      {"ratio 1 / 0", [&] { return Real::ratio(1, 0); }, stop(real::division_by_zero)},
      {"largest / 0", [&] { return largest / Real(); }, stop(real::division_by_zero)},
      {"0 / -5", [&] { return Real() / Real(-5); }, gives(Real())},
      {"-3 - -3 is +0", [&] { return Real(-3) - Real(-3); }, gives(Real())},
      {"-3 + 3 is +0", [&] { return Real(-3) + Real(3); }, gives(Real())},
      {"0 - 0 is +0", [&] { return Real() - Real(); }, gives(Real())},
      {"0 - 3", [&] { return Real() - Real(3); }, gives(Real(-3))},
      {"-5 * 0 is +0", [&] { return Real(-5) * Real(); }, gives(Real())},
      {"-smallest * smallest is +0", [&] { return -smallest * smallest; }, gives(Real())},
      {"-smallest / 2 is +0", [&] { return -smallest / Real(2); }, gives(Real())},
      {"1e30 * 1e30", [&] { return ten_to_30 * ten_to_30; }, stop(real::real_overflow)},
      {"2^-100 * 2^-100", [&] { return make_real(false, 29, 0) * make_real(false, 29, 0); }, gives(Real())},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome_of(c.operation), c.want) << c.name;
}

TEST(RealBoundaries, RoundToInt) {
  constexpr std::int64_t two_31 = std::int64_t{1} << 31;
  struct Case {
    const char* name;
    Real x;
    std::optional<std::int64_t> want;  // nullopt: error 207
  };
  const Case cases[] = {
      {"0", Real(), 0},
      {"1/2", Real::ratio(1, 2), 1},
      {"-1/2", Real::ratio(-1, 2), -1},
      {"3/2", Real::ratio(3, 2), 2},
      {"-3/2", Real::ratio(-3, 2), -2},
      {"5/2", Real::ratio(5, 2), 3},
      {"-5/2", Real::ratio(-5, 2), -3},
      {"0.49999", Real::ratio(49999, 100000), 0},
      {"smallest", smallest, 0},
      {"2^31 - 1", Real(std::numeric_limits<std::int32_t>::max()), two_31 - 1},
      {"2^31 - 1/2 - 2^-9", Real::ratio((std::int64_t{1} << 40) - 256 - 1, 512), two_31 - 1},
      {"2^31 - 1/2", Real::ratio(2 * two_31 - 1, 2), std::nullopt},
      {"2^31", Real::ratio(two_31, 1), std::nullopt},
      {"-2^31", Real(std::numeric_limits<std::int32_t>::min()), -two_31},
      {"-2^31 - 1/2 + 2^-8", Real::ratio(-((std::int64_t{1} << 39) + 128 - 1), 256), -two_31},
      {"-2^31 - 1/2", Real::ratio(-2 * two_31 - 1, 2), std::nullopt},
      {"largest", largest, std::nullopt},
      {"-largest", -largest, std::nullopt},
  };
  for (const auto& c : cases) {
    int code = 0;
    EXPECT_EQ(integer_or_error(c.x, code), c.want) << c.name;
    if (!c.want) {
      EXPECT_EQ(code, real::integer_overflow) << c.name;
    }
  }
}

TEST(RealConstants, SixByteForms) {
  // Converted at compile time.
  static_assert(Real::ratio(71, 10) == Real::from_bytes({0x83, 0x33, 0x33, 0x33, 0x33, 0x63}));
  static_assert(Real::ratio(25, 4) == Real::from_bytes({0x83, 0x00, 0x00, 0x00, 0x00, 0x48}));
  static_assert(Real::ratio(-25, -4) == Real::ratio(625, 100));
  EXPECT_EQ(real_to_hex(Real::ratio(71, 10)), "833333333363");
  EXPECT_EQ(real_to_hex(Real::ratio(25, 4)), "830000000048");
  EXPECT_EQ(real_to_hex(Real::ratio(-71, 10)), "8333333333e3");
  EXPECT_EQ(exact(Real::ratio(1, 15)), mpq_class(586406201481) / power_of_two(43));
  EXPECT_GT(exact(Real::ratio(1, 15)), mpq_class(1, 15));
  // 7.1 is about 1.46e-12 above its Real
  const mpq_class below_7_1 = mpq_class(71, 10) - exact(Real::ratio(71, 10));
  EXPECT_NEAR(below_7_1.get_d(), 1.46e-12, 0.005e-12);
}

}  // namespace
