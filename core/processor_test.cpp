#include "processor.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Both ways of reversing the bytes, against hand-written numbers: the
// compiler's instruction where it has one, and the shifts of compilers
// without it.
TEST(ProcessorTest, ByteSwapsReverseTheBytes) {
  EXPECT_EQ(ByteSwapped(std::uint16_t{0x1234}), 0x3412);
  EXPECT_EQ(ByteSwapped(std::uint32_t{0x12345678}), 0x78563412u);
  EXPECT_EQ(ByteSwapped(std::uint64_t{0x0102030405060708}), 0x0807060504030201u);
  EXPECT_EQ(ByteSwappedByShifts(std::uint16_t{0x1234}), 0x3412);
  EXPECT_EQ(ByteSwappedByShifts(std::uint32_t{0x12345678}), 0x78563412u);
  EXPECT_EQ(ByteSwappedByShifts(std::uint64_t{0x0102030405060708}), 0x0807060504030201u);
  EXPECT_EQ(ByteSwappedByShifts(std::uint64_t{0xFF00000000000080}), 0x80000000000000FFu);
}

// The byte bits of a block, against a byte-by-byte look.
TEST(ProcessorTest, BitsOfByteMarksEachPlaceOfTheByte) {
  unsigned char block[64] = {};
  block[0] = '\r';
  block[15] = '\r';
  block[16] = '\r';
  block[63] = '\r';
  block[40] = '\n';
  EXPECT_EQ(BitsOfByte(block, '\r'), (std::uint64_t{1} << 0) | (std::uint64_t{1} << 15) |
                                         (std::uint64_t{1} << 16) | (std::uint64_t{1} << 63));
  EXPECT_EQ(BitsOfByte(block, '\n'), std::uint64_t{1} << 40);
  EXPECT_EQ(BitsOfByte(block, 'x'), 0u);
}

}  // namespace
