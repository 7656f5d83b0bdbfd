# iconv and nl_langinfo, as the target console_iconv: linked by whatever
# includes iconv.h or langinfo.h (the character sets, and the tests'
# reference converter), and by nothing else.
# iconv is in the C library (glibc, musl) or a library of its own (macOS's
# libiconv, GNU libiconv on the BSDs). Where there is neither (Windows),
# stand-ins of iconv.h and langinfo.h take their place: no converter opens,
# so an 8-bit set's glyphs are ASCII, and the locale's set is UTF-8. The
# console there takes its text in UTF-16, made from UTF-8, and never asks
# for another set.
include(CheckIncludeFileCXX)
include(CheckSymbolExists)
add_library(console_iconv INTERFACE)
check_include_file_cxx(iconv.h CONSOLE_HAVE_ICONV_H)
check_include_file_cxx(langinfo.h CONSOLE_HAVE_LANGINFO_H)
if(CONSOLE_HAVE_ICONV_H)
  check_symbol_exists(iconv_open iconv.h CONSOLE_ICONV_IN_LIBC)
  if(NOT CONSOLE_ICONV_IN_LIBC)
    find_library(CONSOLE_ICONV_LIBRARY iconv REQUIRED)
    target_link_libraries(console_iconv INTERFACE ${CONSOLE_ICONV_LIBRARY})
  endif()
elseif(NOT CONSOLE_HAVE_LANGINFO_H)
  target_include_directories(console_iconv INTERFACE ${PROJECT_SOURCE_DIR}/charsets/stand_ins)
else()
  message(FATAL_ERROR "iconv: this system has langinfo.h but no iconv.h")
endif()
