// 32-bit two's-complement arithmetic with defined wrapping, as the game's
// scripts expect of the numbers they pass: a coordinate of 2147483647 plus 640
// is -2147482009, never undefined behaviour. Use these for every sum, difference
// or product of operand values whose range a scenario chooses.
#pragma once
#include <cstdint>

namespace q {

constexpr int32_t wrap_add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
constexpr int32_t wrap_sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
constexpr int32_t wrap_mul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
constexpr int32_t wrap_neg(int32_t a) { return int32_t(0u - uint32_t(a)); }

}  // namespace q
