#include "name_set.h"

#include "char_class.h"
#include "charset.h"
#include "cp437.h"
#include "locale_codeset.h"
#include "utf8.h"

namespace {

// The byte that stands for one code point of a name in UTF-8, or
// kNoCodePageByte. Beyond the typed characters of the code page this takes
// the glyph of every byte 1 to 31 (the smileys, arrows and so on, and the
// tab's ○), so that what show prints, and any glyph the code page has,
// reads back as its byte. Byte 0's glyph is a blank, which stays the space.
int NameByteFor(char32_t code_point) {
  int byte = ByteForCodePoint(code_point);
  for (unsigned char b = 1; byte == kNoCodePageByte && b < 32; ++b) {
    if (kCp437CodePoints[b] == code_point) byte = b;
  }
  return byte;
}

}  // namespace

NameSet NameSet::Utf8() { return NameSet(); }

NameSet NameSet::OfLocale(bool for_terminal) {
  TerminalCharset charset = CharsetNamed(LocaleCodeset());
  NameSet set;
  if (charset.utf8) return set;
  set.utf8_ = false;
  set.to_set_.fill(kNoCodePageByte);
  set.from_set_.fill(kNoCodePageByte);
  // The ASCII range is itself in every set; the set's upper half is what
  // the console takes a typed byte for.
  for (int byte = 0x20; byte < 0x7F; ++byte) {
    set.to_set_[static_cast<std::size_t>(byte)] = static_cast<std::int16_t>(byte);
    set.from_set_[static_cast<std::size_t>(byte)] = static_cast<std::int16_t>(byte);
  }
  // Every 8-bit set has characters of the code page in its upper half (its
  // no-break space at least); ASCII has none, nor any text there.
  set.upper_half_is_text_ = false;
  for (int byte = 0x80; byte < 0x100; ++byte) {
    std::int16_t code_page = charset.typed[static_cast<std::size_t>(byte)];
    if (code_page != kNoCodePageByte) set.upper_half_is_text_ = true;
    if (code_page == kNoCodePageByte || (for_terminal && byte < 0xA0)) continue;
    set.from_set_[static_cast<std::size_t>(byte)] = code_page;
    set.to_set_[static_cast<std::size_t>(code_page)] = static_cast<std::int16_t>(byte);
  }
  return set;
}

bool NameSet::Append(unsigned char byte, std::string& text) const {
  if (utf8_) {
    text += EncodeUtf8(kCp437CodePoints[byte]).view();
    return true;
  }
  if (to_set_[byte] < 0) return false;
  text += static_cast<char>(to_set_[byte]);
  return true;
}

NameSet::Read NameSet::ReadCharacter(std::string_view text, std::size_t& at) const {
  std::size_t start = at;
  if (utf8_) {
    std::optional<char32_t> cp = DecodeUtf8(text, at);
    std::string_view raw = text.substr(start, at - start);
    if (!cp) return {false, kNoCodePageByte, raw, 0};
    return {true, IsControl(*cp) ? kNoCodePageByte : NameByteFor(*cp), raw, *cp};
  }
  auto set_byte = static_cast<unsigned char>(text[at++]);
  return {true, from_set_[set_byte], text.substr(start, 1), 0};
}

bool NameSet::Printable(const Read& character) const {
  if (!character.text) return false;
  if (utf8_) return !IsControl(character.code_point);
  auto byte = static_cast<unsigned char>(character.raw[0]);
  return IsPrintableAscii(byte) || (upper_half_is_text_ && byte >= 0xA0);
}
