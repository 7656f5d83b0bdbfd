# Writes the package's Debian changelog from CHANGELOG.md, so that the
# changes are written down once: one entry for each released version (a
# heading "## VERSION (YYYY-MM-DD)"), newest first, with the section's
# text as its lines; "## Unreleased" is left out. The newest entry must be
# the version being built.
#   cmake -DSOURCE=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=NAME
#         -DVERSION=X.Y -DMAINTAINER="Name <address>" -P debian_changelog.cmake
foreach(required SOURCE OUTPUT PACKAGE VERSION MAINTAINER)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "debian_changelog.cmake needs -D${required}=...")
  endif()
endforeach()

# The day of the week of a date, as RFC 5322 names it (Sakamoto's method).
function(rfc5322_date year month_digits day_digits out)
  # Without leading zeros, which math() could read as octal.
  string(REGEX REPLACE "^0" "" month "${month_digits}")
  string(REGEX REPLACE "^0" "" day "${day_digits}")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${weekday} day_name)
  list(GET months ${index} month_name)
  set(${out} "${day_name}, ${day_digits} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/changelog_release.cmake)

file(READ "${SOURCE}" text)
# Semicolons and brackets would split or join the list of lines.
string(REPLACE ";" "@semicolon@" text "${text}")
string(REPLACE "[" "@open@" text "${text}")
string(REPLACE "]" "@close@" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(result "")
set(entry "")   # the lines of the entry being read
set(trailer "") # its closing line; empty outside a released section
set(newest "")
macro(finish_entry)
  if(trailer)
    string(APPEND result "${entry}\n${trailer}\n\n")
  endif()
  set(entry "")
  set(trailer "")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^#+ ")
    finish_entry()
    if(line MATCHES "${CHANGELOG_RELEASE_HEADING}")
      set(version ${CMAKE_MATCH_1})
      set(year ${CMAKE_MATCH_2})
      set(month ${CMAKE_MATCH_3})
      set(day ${CMAKE_MATCH_4})
      if(NOT newest)
        set(newest ${version})
      endif()
      rfc5322_date(${year} ${month} ${day} date)
      set(entry "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
      set(trailer " -- ${MAINTAINER}  ${date}")
    endif()
  elseif(trailer AND line MATCHES "^- (.*)")
    string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
  elseif(trailer AND line MATCHES "^  (.*)")
    string(APPEND entry "    ${CMAKE_MATCH_1}\n")
  elseif(trailer AND NOT line STREQUAL "")
    string(APPEND entry "  ${line}\n")
  endif()
endforeach()
finish_entry()

if(NOT newest STREQUAL VERSION)
  message(FATAL_ERROR "CHANGELOG.md: the newest released section is '${newest}', "
                      "not the version being built, ${VERSION}")
endif()
string(REPLACE "@semicolon@" ";" result "${result}")
string(REPLACE "@open@" "[" result "${result}")
string(REPLACE "@close@" "]" result "${result}")
file(WRITE "${OUTPUT}" "${result}")
