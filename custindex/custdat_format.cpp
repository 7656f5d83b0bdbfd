/*
 * Turns customer records from text into bytes and back. A line is split at its first space into an
 * account and a name, whose escapes are resolved before encoding lays both out in the record;
 * describing decodes a record and puts the escapes back. The parsing functions return the problem
 * in words, and an empty optional means success.
 */
#include "custdat_format.h"

#include <charconv>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexValue(text[i + 2]) >= 0 &&
               HexValue(text[i + 3]) >= 0) {
      // For \x07 this is 0 * 16 + 7; the three characters after the backslash are then skipped.
      out += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
      i += 3;
    } else {
      return "a backslash must start \\xHH or \\\\";
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseCustomerLine(std::string_view line, CustomerLine& out) {
  // Only the first space separates, so "7 VAN DYKE" keeps the one in its name. With no space, the
  // whole line is the number and the name is empty.
  std::size_t space = line.find(' ');
  std::string_view number = line.substr(0, space);
  std::string_view name = space == std::string_view::npos ? "" : line.substr(space + 1);
  int account = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), account);
  // from_chars skips no leading space and stops at the first character that is no digit, so "5x"
  // is caught by end. Digits too large for an int are all consumed and pass on to the range
  // message below.
  if (number.empty() || error == std::errc::invalid_argument || end != number.data() + number.size()) {
    return "expected an account number, then a space and a name";
  }
  if (error == std::errc::result_out_of_range || account < -32768 || account > 32767) {
    return "the account number must be from -32768 to 32767";
  }
  if (auto problem = Unescape(name, out.name)) return problem;
  // Counted after the escapes are resolved, so \x07 takes one byte of the ten, not four.
  if (out.name.size() > Str10::kCapacity) {
    return "the name has " + std::to_string(out.name.size()) + " bytes; at most 10 fit";
  }
  out.account = static_cast<std::int16_t>(account);
  return std::nullopt;
}

std::array<unsigned char, kCustomerRecordSize> EncodeCustomerRecord(const CustomerLine& line) {
  // Starts as zeros, so the bytes after a short name are 0.
  std::array<unsigned char, kCustomerRecordSize> bytes{};
  bytes[0] = static_cast<unsigned char>(line.name.size());
  for (std::size_t i = 0; i < line.name.size() && i < Str10::kCapacity; ++i) {
    bytes[1 + i] = static_cast<unsigned char>(line.name[i]);
  }
  auto account = static_cast<std::uint16_t>(line.account);
  // The low byte comes first: 517 is 0x0205 and is stored as 05 02.
  bytes[11] = static_cast<unsigned char>(account & 0xFF);
  bytes[12] = static_cast<unsigned char>(account >> 8);
  return bytes;
}

std::string EscapeName(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (char c : bytes) {
    // Where char is signed, a byte such as 0xE9 would be negative and its shifted value no index
    // into kHex.
    auto b = static_cast<unsigned char>(c);
    if (b == '\\') {
      text += "\\\\";
    } else if (b > ' ' && b < 0x7F) {
      text += c;
    } else if (b == ' ') {
      text += ' ';
    } else {
      text += "\\x";
      text += kHex[b >> 4];
      text += kHex[b & 0xF];
    }
  }
  return text;
}

std::string DescribeRecord(std::int64_t position,
                           const unsigned char (&bytes)[kCustomerRecordSize]) {
  CustomerRecord record = DecodeCustomerRecord(bytes);
  return std::to_string(position) + "\t" + std::to_string(record.account) + "\t" +
         std::to_string(bytes[0]) + "\t" + EscapeName(record.name.view());
}
