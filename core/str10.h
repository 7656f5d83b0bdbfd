#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "byte_order.h"

namespace field_masks {
// The bytes of a field of each length, 0 to 10, in its two little-endian
// loads: byte i of the field is bits 8i to 8i+7, on every processor.
struct FieldMask {
  std::uint64_t first;
  std::uint16_t rest;
};
constexpr FieldMask MaskOf(std::size_t length) {
  std::uint64_t first = length >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length)) - 1;
  std::size_t beyond = length > 8 ? length - 8 : 0;
  return {first, static_cast<std::uint16_t>((1u << (8 * beyond)) - 1)};
}
inline constexpr FieldMask kByLength[] = {MaskOf(0), MaskOf(1), MaskOf(2), MaskOf(3),
                                          MaskOf(4), MaskOf(5), MaskOf(6), MaskOf(7),
                                          MaskOf(8), MaskOf(9), MaskOf(10)};
}  // namespace field_masks

/// A text of 0 to 10 bytes of code page 437, taken as they come.
/// Storing a longer text keeps its first 10 bytes. Ordering compares the
/// bytes as unsigned values from the left; a prefix sorts before its
/// extensions; two texts are equal only with the same length and bytes.
class Str10 {
 public:
  static constexpr std::size_t kCapacity = 10;

  Str10() = default;
  explicit Str10(std::string_view text) {
    length_ = static_cast<std::uint8_t>(text.size() < kCapacity ? text.size() : kCapacity);
    std::memcpy(bytes_.data(), text.data(), length_);
  }

  /// Becomes the text held in the first `length` (at most 10) of ten
  /// stored bytes, as a record field keeps it. Fixed-size loads and
  /// stores: a copy of `length` bytes, or of a whole temporary text,
  /// followed by the wide loads of a comparison would stall on the way.
  void AssignField(const unsigned char* ten_bytes, std::size_t length) {
    if (length > kCapacity) length = kCapacity;
    auto first = LoadLittle<std::uint64_t>(ten_bytes);
    auto rest = LoadLittle<std::uint16_t>(ten_bytes + sizeof first);
    // Masked by a table, without a branch on the length: lists of words of
    // every length would miss any such branch half the time.
    first &= field_masks::kByLength[length].first;
    rest &= field_masks::kByLength[length].rest;
    byte_order::Store<std::endian::little>(bytes_.data(), first);
    byte_order::Store<std::endian::little>(bytes_.data() + sizeof first, rest);
    length_ = static_cast<std::uint8_t>(length);
  }

  /// Appends one byte while there is room; returns whether the text is now full.
  bool Append(unsigned char byte) {
    if (length_ < kCapacity) bytes_[length_++] = byte;
    return length_ == kCapacity;
  }

  /// Byte i (below 10) of the text, zero beyond its end: a sort key's digit
  /// without a test of the length.
  unsigned char PaddedByte(std::size_t i) const { return bytes_[i]; }

  std::size_t size() const { return length_; }
  std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), length_}; }
  operator std::string_view() const { return view(); }

  /// Copies the text to out, which has room for ten bytes, and returns
  /// where it ends there. All ten are stored, the zero padding with them:
  /// a copy of a fixed size is two moves, where one of the text's own
  /// length is a call; what lies past the text is the caller's to overwrite.
  char* CopyPadded(char* out) const {
    std::memcpy(out, bytes_.data(), kCapacity);
    return out + length_;
  }

  /// A well-mixed hash, for indexes keyed by word: every bit of the text
  /// reaches the low bits, which a power-of-two table uses. The last bytes
  /// and the length are spread over 64 bits by an odd multiplier and
  /// joined to the first eight, then mixed once: cheap enough to be paid
  /// for every line of a long list. The bytes are read little-endian, so
  /// that a word hashes alike on every processor.
  std::uint64_t Hash() const {
    auto first = LoadLittle<std::uint64_t>(bytes_.data());
    std::uint64_t rest =
        LoadLittle<std::uint64_t>(Bytes() + 3) >> 40;  // bytes 8 and 9, and the length
    return Mix(first ^ (rest * 0x9E3779B97F4A7C15ull));
  }

  // Equal with the same eleven bytes, the length among them: two loads of
  // eight that overlap cover them, in whatever order the processor loads.
  friend bool operator==(const Str10& a, const Str10& b) {
    return (a.Load8(0) ^ b.Load8(0)) == 0 && (a.Load8(3) ^ b.Load8(3)) == 0;
  }

  // The unused bytes are always zero, so comparing all ten bytes as two
  // big-endian numbers and then the lengths gives exactly the byte-wise
  // order with "prefix first": a shorter text's padding is zero, which is
  // never above the longer text's byte in the same place.
  friend std::strong_ordering operator<=>(const Str10& a, const Str10& b) {
    if (auto c = a.HighBytes() <=> b.HighBytes(); c != 0) return c;
    if (auto c = a.LowBytes() <=> b.LowBytes(); c != 0) return c;
    return a.length_ <=> b.length_;
  }

 private:
  // The finaliser of MurmurHash3: a bijection whose every input bit
  // reaches every output bit.
  static std::uint64_t Mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53ull;
    return k ^ (k >> 33);
  }

  template <typename T>
  static T LoadLittle(const void* bytes) {
    return byte_order::Load<T, std::endian::little>(bytes);
  }
  // The object's eleven bytes, the length last.
  const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this); }
  // Eight of the eleven bytes, from byte at on, the length last of them.
  std::uint64_t Load8(std::size_t at) const {
    std::uint64_t v;
    std::memcpy(&v, Bytes() + at, sizeof v);
    return v;
  }
  // The first eight bytes as a number whose order is theirs: the first
  // byte the highest.
  std::uint64_t HighBytes() const {
    return byte_order::Load<std::uint64_t, std::endian::big>(bytes_.data());
  }
  std::uint64_t LowBytes() const { return (std::uint64_t{bytes_[8]} << 8) | bytes_[9]; }

  std::array<std::uint8_t, kCapacity> bytes_{};  // zero beyond length_
  std::uint8_t length_ = 0;
};

static_assert(sizeof(Str10) == Str10::kCapacity + 1 && std::is_trivially_copyable_v<Str10>,
              "equality loads the object's eleven bytes, the length last");
