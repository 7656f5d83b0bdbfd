#pragma once

#include <iconv.h>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// Code page 437 as the tests know it, from sources that are not the
// product's own tables: a test that took its expected glyphs from the table
// under test would agree with any mistake in it.

/// One row of 16 bytes, written by hand: the glyphs the screen shows for
/// them (UTF-8, one character each) and their printable ASCII stand-ins, by
/// the rules of README "The stand-ins": + for the corners and crossings of
/// box drawing, - and | for its lines, # for shades, blocks and the square,
/// the plain letter for an accented one, * for smileys, card suits, dots and
/// notes, < > ^ v for pointers and arrows, the closest ASCII sign for the
/// rest (o for the circle and the degree, P for the pilcrow and the peseta,
/// the house as a caret), ? where nothing is close (the fractions, the
/// inverted question mark).
struct Cp437ReferenceRow {
  const char* glyphs;
  const char* stand_ins;
};

inline constexpr std::array<Cp437ReferenceRow, 16> kCp437ReferenceRows = {{
    {" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", " ********o******"},  // 00  byte 0 is a blank
    {"►◄↕‼¶§▬↨↑↓→←∟↔▲▼", "><|!PS-|^v><L-^v"},  // 10
    {" !\"#$%&'()*+,-./", " !\"#$%&'()*+,-./"},
    {"0123456789:;<=>?", "0123456789:;<=>?"},
    {"@ABCDEFGHIJKLMNO", "@ABCDEFGHIJKLMNO"},
    {"PQRSTUVWXYZ[\\]^_", "PQRSTUVWXYZ[\\]^_"},
    {"`abcdefghijklmno", "`abcdefghijklmno"},
    {"pqrstuvwxyz{|}~⌂", "pqrstuvwxyz{|}~^"},       // 70  127 is the house
    {"ÇüéâäàåçêëèïîìÄÅ", "CueaaaaceeeiiiAA"},       // 80
    {"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ", "EaAooouuyOUcLYPf"},       // 90
    {"áíóúñÑªº¿⌐¬½¼¡«»", "aiounNao?--?\?!<>"},      // A0
    {"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐", "###|++++++|+++++"},       // B0
    {"└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "++++-++++++++-++"},       // C0
    {"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀", "+++++++++++#####"},       // D0
    {"αßΓπΣσµτΦΘΩδ∞φε∩", "aBGpSsutFOOd8fen"},       // E0
    {"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0", "=+><()/~o..vn2# "},  // F0  255 is a no-break space
}};

namespace cp437_reference_detail {

inline std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// Everything of in converted, or throws: a reference that cannot be had
// must fail the test, not pass it.
inline std::string Convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error(std::string("the C library cannot convert ") + from + " to " + to);
  std::string out(16, '\0');
  char* source = const_cast<char*>(in.data());
  std::size_t source_left = in.size();
  char* target = out.data();
  std::size_t target_left = out.size();
  std::size_t done = iconv(cd, &source, &source_left, &target, &target_left);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || source_left != 0)
    throw std::runtime_error(std::string("no ") + to + " for a character of " + from);
  out.resize(out.size() - target_left);
  return out;
}

}  // namespace cp437_reference_detail

/// The hand-written glyph of every byte, cut out of kCp437ReferenceRows.
inline const std::array<std::string, 256>& HandWrittenCp437Glyphs() {
  static const std::array<std::string, 256> glyphs = [] {
    std::array<std::string, 256> table;
    for (std::size_t row = 0; row < 16; ++row) {
      std::string_view text = kCp437ReferenceRows[row].glyphs;
      for (std::size_t column = 0; column < 16; ++column) {
        if (text.empty()) throw std::runtime_error("a row of glyphs is short");
        std::size_t length =
            cp437_reference_detail::Utf8Length(static_cast<unsigned char>(text[0]));
        table[row * 16 + column] = std::string(text.substr(0, length));
        text.remove_prefix(length);
      }
      if (!text.empty()) throw std::runtime_error("a row of glyphs is long");
    }
    return table;
  }();
  return glyphs;
}

/// The glyph that the C library's IBM437 converter gives a byte, as UTF-8.
/// It maps the bytes 0 to 31 and 127 to controls, not to the glyphs the
/// screen shows there, so it is the reference for the other bytes only.
inline std::string ConvertedCp437Glyph(unsigned char byte) {
  char in = static_cast<char>(byte);
  return cp437_reference_detail::Convert("UTF-8", "IBM437", {&in, 1});
}

/// The reference glyph of a byte as UTF-8: the converter's for 32 to 126
/// and 128 to 255, the hand-written one for 0 to 31 and 127.
inline const std::string& ReferenceGlyph(unsigned char byte) {
  static const std::array<std::string, 256> glyphs = [] {
    std::array<std::string, 256> table;
    for (std::size_t b = 0; b < 256; ++b) {
      table[b] = b < 0x20 || b == 0x7F ? HandWrittenCp437Glyphs()[b]
                                       : ConvertedCp437Glyph(static_cast<unsigned char>(b));
    }
    return table;
  }();
  return glyphs[byte];
}

/// The reference glyph as a code point.
inline char32_t ReferenceCodePoint(unsigned char byte) {
  static const std::array<char32_t, 256> code_points = [] {
    std::array<char32_t, 256> table{};
    for (std::size_t b = 0; b < 256; ++b) {
      std::string utf32 = cp437_reference_detail::Convert(
          "UTF-32LE", "UTF-8", ReferenceGlyph(static_cast<unsigned char>(b)));
      if (utf32.size() != 4) throw std::runtime_error("a glyph is not one character");
      for (std::size_t i = 4; i-- > 0;)
        table[b] = (table[b] << 8) | static_cast<unsigned char>(utf32[i]);
    }
    return table;
  }();
  return code_points[byte];
}

/// The hand-written stand-in of a byte.
inline char ReferenceStandIn(unsigned char byte) {
  return kCp437ReferenceRows[byte / 16].stand_ins[byte % 16];
}
