// The customer file and its record decoder on any bytes.
#include <cstring>

#include "custfile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  InputFile input(data, size);
  CustomerFile file;
  Require(file.Open(input.path()).code() == 0);
  std::size_t whole = size / kCustomerRecordSize;
  CustomerRecord record;
  std::size_t read = 0;
  // Loading: the first read without an end test, then read while not at the end.
  int status = file.ReadNext(record).code();
  while (status == 0) {
    const unsigned char* bytes = data + read * kCustomerRecordSize;
    std::size_t length = bytes[0] > 10 ? 10 : bytes[0];
    Require(record.name.size() == length);
    Require(std::memcmp(record.name.view().data(), bytes + 1, length) == 0);
    Require(record.account == static_cast<std::int16_t>(bytes[11] | (bytes[12] << 8)));
    ++read;
    if (file.AtEnd()) break;
    status = file.ReadNext(record).code();
  }
  // Whole records read well; a partial one, or none at all, is code 100.
  Require(read == whole);
  Require((status == 100) == (size % kCustomerRecordSize != 0 || size == 0));
  // Listing: jumping back to any record reads it again.
  for (std::size_t n = whole; n-- > 0;) {
    auto number = static_cast<std::int64_t>(n);
    std::size_t got = 0;
    Require(file.ReadRecords(&number, 1, &record, got).ok() && got == 1);
    Require(record.account ==
            static_cast<std::int16_t>(data[n * 13 + 11] | (data[n * 13 + 12] << 8)));
  }
  Require(file.Close().code() == 0);
  return 0;
}
