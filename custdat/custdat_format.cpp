#include "custdat_format.h"

#include <charconv>

#include "hex_digits.h"
#include "message_quote.h"

namespace {

// The bytes whose glyph would not survive in a tab-separated line: byte 0
// shows as a blank, indistinguishable from a space, and 7, 8, 9, 10 and 13
// are the bell, back, tab, line end and return that a reader of the text,
// custindex's screen included, acts on. They are always written \xHH.
bool NeedsEscape(unsigned char byte) {
  return byte == 0 || byte == 7 || byte == 8 || byte == 9 || byte == 10 || byte == 13;
}

// Four hex digits, or six above U+FFFF: 0x20AC gives U+20AC, 0x1F600 gives U+01F600.
std::string CodePointName(char32_t cp) {
  std::string name = "U+";
  for (int shift = cp > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) name += HexDigit(cp >> shift);
  return name;
}

// The code page byte of the same number as a raw control character (a
// byte 0 to 31, or 127), which a list writes as \xHH or as its glyph; or
// nothing for any other character.
std::optional<unsigned char> ControlByte(const NameSet::Read& character, const NameSet& set) {
  char32_t code = set.utf8()
                      ? character.code_point
                      : static_cast<unsigned char>(character.raw.empty() ? 0 : character.raw[0]);
  if (!character.text || (code >= 0x20 && code != 0x7F)) return std::nullopt;
  return static_cast<unsigned char>(code);
}

// How a list writes control byte `byte`: as \xHH, or as its glyph where the
// set has one that reads back as that byte.
std::string HowToWriteControl(unsigned char byte, const NameSet& set) {
  std::string escape;
  AppendHexEscape(escape, byte);
  std::string glyph;
  std::size_t at = 0;
  if (set.Append(byte, glyph) && set.ReadCharacter(glyph, at).byte == byte && at == glyph.size()) {
    return "write it as " + escape + " or as its glyph " + glyph;
  }
  return "write it as " + escape;
}

// A name as code page bytes: each character its byte, \xHH any byte, \\ a
// backslash.
std::optional<std::string> NameBytes(std::string_view text, const NameSet& set, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\\') {
      if (i + 1 < text.size() && text[i + 1] == '\\') {
        out += '\\';
        i += 2;
      } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexValue(text[i + 2]) >= 0 &&
                 HexValue(text[i + 3]) >= 0) {
        out += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
        i += 4;
      } else {
        return "a backslash must start \\xHH or \\\\";
      }
      continue;
    }
    NameSet::Read character = set.ReadCharacter(text, i);
    if (!character.text) {
      return "the name is not UTF-8 text; write \\xHH for a byte of its own";
    }
    if (character.byte == kNoCodePageByte) {
      std::string named = set.utf8() ? " (" + CodePointName(character.code_point) + ")" : "";
      if (auto control = ControlByte(character, set)) {
        return QuoteBytes(character.raw) + named + " is a control character; " +
               HowToWriteControl(*control, set);
      }
      return QuoteBytes(character.raw) + named +
             " has no code page byte; write \\xHH for a byte of its own";
    }
    out += static_cast<char>(character.byte);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseCustomerLine(std::string_view line, CustomerRecord& out,
                                             const NameSet& set) {
  // The space is the format's own: a line without one is no record (an
  // empty name is the account and a space).
  std::size_t space = line.find(' ');
  // Without a space, substr(0, npos) is the whole line; the check after the parse rejects it.
  std::string_view number = line.substr(0, space);
  std::string_view name = space == std::string_view::npos ? "" : line.substr(space + 1);
  int account = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), account);
  // An overflowing number passes this test, because from_chars still consumes all its digits, and
  // so gets the range message below. 12a stops at the a and is refused here.
  if (space == std::string_view::npos || number.empty() || error == std::errc::invalid_argument ||
      end != number.data() + number.size()) {
    return "expected an account number, then a space and a name";
  }
  if (error == std::errc::result_out_of_range || account < -32768 || account > 32767) {
    return "the account number must be from -32768 to 32767";
  }
  std::string bytes;
  if (auto problem = NameBytes(name, set, bytes)) return problem;
  // Counted after escapes are resolved, so \x82 is one. Str10 would silently cut a longer name, so
  // it must be refused first.
  if (bytes.size() > Str10::kCapacity) {
    return "the name has " + std::to_string(bytes.size()) + " characters; at most 10 fit";
  }
  // out is assigned only after every check has passed; a bad line leaves it untouched.
  out.name = Str10(bytes);
  out.account = static_cast<std::int16_t>(account);
  return std::nullopt;
}

std::string NameText(std::string_view bytes, NameForm form, const NameSet& set) {
  if (form == NameForm::kRaw) return QuoteBytes(bytes, std::string_view::npos);
  std::string text;
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b == '\\') {
      text += "\\\\";
    } else if (NeedsEscape(b) || !set.Append(b, text)) {
      AppendHexEscape(text, b);
    }
  }
  return text;
}

// The length column is the record's first byte as stored, not the size of the decoded name.
std::string DescribeRecord(std::int64_t position, const unsigned char (&bytes)[kCustomerRecordSize],
                           NameForm form, const NameSet& set) {
  CustomerRecord record = DecodeCustomerRecord(bytes);
  return std::to_string(position) + "\t" + std::to_string(record.account) + "\t" +
         std::to_string(bytes[0]) + "\t" + NameText(record.name.view(), form, set);
}

// The space is written even for an empty name, as ParseCustomerLine requires one.
std::string ListRecord(const unsigned char (&bytes)[kCustomerRecordSize], NameForm form,
                       const NameSet& set) {
  CustomerRecord record = DecodeCustomerRecord(bytes);
  return std::to_string(record.account) + " " + NameText(record.name.view(), form, set);
}
