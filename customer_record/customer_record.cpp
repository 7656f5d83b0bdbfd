/*
 * Packs a customer record into its 13 file bytes, undoing what the header's inline decoder does.
 */
#include "customer_record.h"

std::array<unsigned char, kCustomerRecordSize> EncodeCustomerRecord(const CustomerRecord& record) {
  std::array<unsigned char, kCustomerRecordSize> bytes{};
  std::string_view name = record.name.view();
  bytes[0] = static_cast<unsigned char>(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) bytes[1 + i] = static_cast<unsigned char>(name[i]);
  // -2 becomes 0xFFFE, so bytes 11 and 12 get 0xFE and 0xFF.
  auto account = static_cast<std::uint16_t>(record.account);
  bytes[11] = static_cast<unsigned char>(account & 0xFF);
  bytes[12] = static_cast<unsigned char>(account >> 8);
  return bytes;
}
