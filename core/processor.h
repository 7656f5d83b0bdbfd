#pragma once

#include <cstddef>
#include <cstdint>

// What the processor is asked for beyond plain C++, in one place: each
// with portable code where the compiler has no way to ask (MSVC, another
// processor), which gives the same results, only slower.

#if defined(__has_builtin)
#if __has_builtin(__builtin_prefetch)
#define CONSOLE_HAS_PREFETCH 1
#endif
#if __has_builtin(__builtin_bswap64)
#define CONSOLE_HAS_BYTE_SWAP 1
#endif
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// Asks for the cache line at where ahead of a read of it, or of a write:
/// a hint, which nothing needs for its result.
inline void FetchToRead([[maybe_unused]] const void* where) {
#if defined(CONSOLE_HAS_PREFETCH)
  __builtin_prefetch(where);
#endif
}
inline void FetchToWrite([[maybe_unused]] const void* where) {
#if defined(CONSOLE_HAS_PREFETCH)
  __builtin_prefetch(where, 1);
#endif
}

/// value with its bytes in the reverse order, by shifts: for compilers
/// with no byte swap instruction to ask for.
template <typename T>
constexpr T ByteSwappedByShifts(T value) {
  static_assert(sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
  auto from = static_cast<std::uint64_t>(value);
  std::uint64_t to = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    to = (to << 8) | (from & 0xFF);
    from >>= 8;
  }
  return static_cast<T>(to);
}

/// value with its bytes in the reverse order: one instruction where the
/// compiler can ask for it.
template <typename T>
constexpr T ByteSwapped(T value) {
#if defined(CONSOLE_HAS_BYTE_SWAP)
  static_assert(sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
  if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(value));
  if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(value));
  if constexpr (sizeof(T) == 8) return static_cast<T>(__builtin_bswap64(value));
#else
  return ByteSwappedByShifts(value);
#endif
}

/// One bit for each of the 64 bytes at block that is byte, bit i for byte i.
inline std::uint64_t BitsOfByte(const unsigned char* block, unsigned char byte) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
  std::uint64_t bits = 0;
  for (int part = 0; part < 4; ++part) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
    auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    bits |= std::uint64_t{found} << (16 * part);
  }
  return bits;
#else
  std::uint64_t bits = 0;
  for (int i = 0; i < 64; ++i) bits |= std::uint64_t{block[i] == byte} << i;
  return bits;
#endif
}
