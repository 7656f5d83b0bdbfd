#include "name_set.h"

#include "char_class.h"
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

NameSet::NameSet(const TerminalCharset& charset, bool for_terminal)
    : charset_(&charset), for_terminal_(for_terminal) {
  to_set_.fill(kNoCodePageByte);
  if (charset.utf8) return;
  for (int byte = 0; byte < 256; ++byte) {
    int code_page = CodePageByteOf(static_cast<unsigned char>(byte));
    if (code_page != kNoCodePageByte) {
      to_set_[static_cast<std::size_t>(code_page)] = static_cast<std::int16_t>(byte);
    }
  }
}

int NameSet::CodePageByteOf(unsigned char set_byte) const {
  // The ASCII range is itself in every set; the set's upper half is what
  // the console takes a typed byte for.
  if (set_byte < 0x80) return IsPrintableAscii(set_byte) ? set_byte : kNoCodePageByte;
  if (for_terminal_ && set_byte < 0xA0) return kNoCodePageByte;
  return charset_->typed[set_byte];
}

bool NameSet::Append(unsigned char byte, std::string& text) const {
  if (charset_->utf8) {
    text += EncodeUtf8(kCp437CodePoints[byte]).view();
    return true;
  }
  if (to_set_[byte] < 0) return false;
  text += static_cast<char>(to_set_[byte]);
  return true;
}

NameSet::Read NameSet::ReadCharacter(std::string_view text, std::size_t& at) const {
  std::size_t start = at;
  if (charset_->utf8) {
    std::optional<char32_t> cp = DecodeUtf8(text, at);
    std::string_view raw = text.substr(start, at - start);
    if (!cp) return {false, kNoCodePageByte, raw, 0};
    return {true, IsControl(*cp) ? kNoCodePageByte : NameByteFor(*cp), raw, *cp};
  }
  auto set_byte = static_cast<unsigned char>(text[at++]);
  return {true, CodePageByteOf(set_byte), text.substr(start, 1), 0};
}
