#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "customer_record.h"
#include "name_set.h"

/// The text form of customer records that the custdat command reads and
/// writes: one record a line, "ACCOUNT NAME". A name is text of the set
/// (UTF-8 unless told) whose every character is one byte of the code page
/// the screen shows; in it \xHH stands for any byte and \\ for a
/// backslash, so every byte can be written.

/// Parses one line; on failure returns why, in words.
std::optional<std::string> ParseCustomerLine(std::string_view line, CustomerRecord& out,
                                             const NameSet& set = NameSet::Utf8());

/// How show writes a name's bytes. Both forms read back through
/// ParseCustomerLine to the same bytes.
enum class NameForm {
  kGlyphs,  // each byte as its glyph in the set, \xHH where the set has none or it would not do
  kRaw,     // printable ASCII as it is, every other byte as \xHH (QuoteBytes)
};

/// A name's bytes as text, in the form asked for; a backslash is always \\.
std::string NameText(std::string_view bytes, NameForm form, const NameSet& set = NameSet::Utf8());

/// One record as show prints it: "POSITION<TAB>ACCOUNT<TAB>LENGTH<TAB>NAME",
/// with the 1-based position and the name as custindex shows them (all ten
/// bytes when the length byte is above 10).
std::string DescribeRecord(std::int64_t position, const unsigned char (&bytes)[kCustomerRecordSize],
                           NameForm form, const NameSet& set = NameSet::Utf8());

/// One record as a line that ParseCustomerLine reads back: "ACCOUNT NAME".
std::string ListRecord(const unsigned char (&bytes)[kCustomerRecordSize], NameForm form,
                       const NameSet& set = NameSet::Utf8());
