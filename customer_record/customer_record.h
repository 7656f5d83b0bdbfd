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

/// Decodes the 13 bytes at bytes into record, in place. A name length
/// above 10 takes all ten name bytes, the most a record holds. Inline: the
/// listing decodes one record for every line it writes.
inline void DecodeCustomerRecord(const unsigned char* bytes, CustomerRecord& record) {
  record.name.AssignField(bytes + 1, bytes[0]);
  record.account =
      static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[11] | (bytes[12] << 8)));
}

/// The same, into a new record.
inline CustomerRecord DecodeCustomerRecord(const unsigned char* bytes) {
  CustomerRecord record;
  DecodeCustomerRecord(bytes, record);
  return record;
}

/// Encodes one record; the name bytes behind the name are zero.
std::array<unsigned char, kCustomerRecordSize> EncodeCustomerRecord(const CustomerRecord& record);
