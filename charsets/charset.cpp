#include "charset.h"

#include <iconv.h>

#include <bit>
#include <cstdint>
#include <string>

#include "byte_order.h"
#include "char_class.h"
#include "codeset_names.h"
#include "cp437.h"
#include "locale_codeset.h"

namespace {

// The first pair of spellings the C library opens a converter for.
iconv_t OpenConverter(std::string_view to, std::string_view from) {
  for (const std::string& to_name : ConverterSpellings(to)) {
    for (const std::string& from_name : ConverterSpellings(from)) {
      iconv_t cd = iconv_open(to_name.c_str(), from_name.c_str());
      if (cd != reinterpret_cast<iconv_t>(-1)) return cd;
    }
  }
  return reinterpret_cast<iconv_t>(-1);
}

// One conversion between UTF-32 and the set, released on every way out.
class Converter {
 public:
  Converter(std::string_view to, std::string_view from) : cd_(OpenConverter(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of in, starting afresh; how many bytes came out, or -1
  // when the input is no whole character of the set. A converter may also
  // put a stand-in of its own for a character the set lacks and count it
  // (musl's writes "*"): that, too, is no character of the set.
  int Convert(const char* in, std::size_t in_size, char* out, std::size_t out_size) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* source = const_cast<char*>(in);
    char* target = out;
    std::size_t left = out_size;
    if (iconv(cd_, &source, &in_size, &target, &left) != 0) return -1;
    if (iconv(cd_, nullptr, nullptr, &target, &left) == static_cast<std::size_t>(-1)) return -1;
    return static_cast<int>(out_size - left);
  }

 private:
  iconv_t cd_;
};

GlyphBytes SingleByte(char byte) { return GlyphBytes{{byte, 0, 0}, 1}; }

// The set's own single byte for a code point, or kNoCodePageByte.
int EncodeOne(Converter& to_set, char32_t code_point) {
  char in[4];
  byte_order::Store<std::endian::little>(in, static_cast<std::uint32_t>(code_point));
  char out[8];
  if (to_set.Convert(in, sizeof in, out, sizeof out) != 1) return kNoCodePageByte;
  auto byte = static_cast<unsigned char>(out[0]);
  return IsControl(byte) ? kNoCodePageByte : byte;
}

// The code page byte that one byte of the set is, or kNoCodePageByte.
std::int16_t DecodeOne(Converter& from_set, unsigned char byte) {
  char in = static_cast<char>(byte);
  char32_t code_point;
  char out[sizeof code_point * 2];
  if (from_set.Convert(&in, 1, out, sizeof out) != sizeof code_point) return kNoCodePageByte;
  code_point = byte_order::Load<char32_t, std::endian::little>(out);
  return static_cast<std::int16_t>(ByteForCodePoint(code_point));
}

TerminalCharset Ascii() {
  TerminalCharset charset;
  charset.utf8 = false;
  for (std::size_t byte = 0; byte < 256; ++byte) {
    char32_t cp = kCp437CodePoints[byte];
    char shown =
        IsPrintableAscii(cp) ? static_cast<char>(cp) : StandInFor(static_cast<unsigned char>(byte));
    charset.glyphs[byte] = SingleByte(shown);
  }
  charset.typed.fill(kNoCodePageByte);
  return charset;
}

}  // namespace

const TerminalCharset& Utf8Charset() {
  static const TerminalCharset charset{true, kUtf8Glyphs, {}};
  return charset;
}

TerminalCharset CharsetNamed(std::string_view codeset) {
  if (IsUtf8Name(codeset)) return Utf8Charset();
  // The converters' side is little-endian UTF-32 on every processor, each
  // code point stored and read in that order.
  Converter to_set(codeset, "UTF-32LE");
  Converter from_set("UTF-32LE", codeset);
  if (!to_set.ok() || !from_set.ok()) return Ascii();

  TerminalCharset charset;
  charset.utf8 = false;
  for (std::size_t byte = 0; byte < 256; ++byte) {
    int own = EncodeOne(to_set, kCp437CodePoints[byte]);
    charset.glyphs[byte] =
        SingleByte(own != kNoCodePageByte ? static_cast<char>(own)
                                          : StandInFor(static_cast<unsigned char>(byte)));
  }
  charset.typed.fill(kNoCodePageByte);
  for (std::size_t byte = 0x80; byte < 256; ++byte)
    charset.typed[byte] = DecodeOne(from_set, static_cast<unsigned char>(byte));
  return charset;
}

const TerminalCharset& LocaleCharset() {
  static const TerminalCharset* charset = new TerminalCharset(CharsetNamed(AdoptLocaleCodeset()));
  return *charset;
}
