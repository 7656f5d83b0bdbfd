#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "processor.h"

/// Loads and stores of fixed-size numbers in a given byte order, whatever
/// the processor's own: one move where the orders agree (the swap compiles
/// away), a move and a byte swap where they differ.
namespace byte_order {

/// The number in the processor's order as it is in byte order `order`,
/// or back: the same swap both ways.
template <std::endian order, typename T>
constexpr T Converted(T value) {
  static_assert(
      std::endian::native == std::endian::little || std::endian::native == std::endian::big,
      "a number's bytes are stored in one order or its reverse");
  if constexpr (order == std::endian::native) {
    return value;
  } else {
    return ByteSwapped(value);
  }
}

/// The number whose bytes in order `order` are at bytes.
template <typename T, std::endian order>
T Load(const void* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return Converted<order>(value);
}

/// Stores value at bytes, in order `order`.
template <std::endian order, typename T>
void Store(void* bytes, T value) {
  value = Converted<order>(value);
  std::memcpy(bytes, &value, sizeof value);
}

}  // namespace byte_order
