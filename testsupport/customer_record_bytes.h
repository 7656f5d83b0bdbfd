#pragma once

#include <string>
#include <string_view>

/// The 13 bytes of a customer record, written out here by hand and not by
/// the programs' own encoder, so that a wrong encoder cannot pass its own
/// test: the name length byte, ten name bytes (zero behind the name), and
/// the account, low byte first.
inline std::string CustomerRecordBytes(int length_byte, std::string_view name_bytes, int account) {
  std::string r(13, '\0');
  r[0] = static_cast<char>(length_byte);
  for (std::size_t i = 0; i < name_bytes.size() && i < 10; ++i) r[1 + i] = name_bytes[i];
  r[11] = static_cast<char>(account & 0xFF);
  r[12] = static_cast<char>((account >> 8) & 0xFF);
  return r;
}

/// A well-formed record: the length byte is the name's length.
inline std::string CustomerRecordBytes(std::string_view name, int account) {
  return CustomerRecordBytes(static_cast<int>(name.size()), name, account);
}
