#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "str10.h"

/// One customer record in memory.
struct CustomerRecord {
  Str10 name;
  std::int16_t account = 0;
};

/// CUST.DAT is a plain sequence of 13-byte records: a name length (0 to
/// 10), ten name bytes of which the first name-length count, and a signed
/// 16-bit account number, low byte first. Record n starts at byte 13 * n.
inline constexpr std::size_t kCustomerRecordSize = 13;

/// Decodes one record. A name length above 10 shows all ten name bytes,
/// the most a record holds.
CustomerRecord DecodeCustomerRecord(const unsigned char (&bytes)[kCustomerRecordSize]);

/// Encodes one record; the name bytes behind the name are zero.
std::array<unsigned char, kCustomerRecordSize> EncodeCustomerRecord(const CustomerRecord& record);
