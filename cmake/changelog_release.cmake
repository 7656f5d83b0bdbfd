# The form of a released section's heading in CHANGELOG.md,
# "## VERSION (YYYY-MM-DD)": the version, then the year, month and day as
# CMAKE_MATCH_1 to 4. The Debian changelog (debian_changelog.cmake) and the
# manual pages' date both read the changelog by it.
set(CHANGELOG_RELEASE_HEADING
    "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")

# The date, YYYY-MM-DD, that the newest released section of the changelog
# gives the version; a changelog whose newest section is another version
# stops the configuration, as it would stop the package.
function(changelog_release_date changelog version out)
  file(STRINGS "${changelog}" headings REGEX "^## ")
  foreach(heading IN LISTS headings)
    if(heading MATCHES "${CHANGELOG_RELEASE_HEADING}")
      if(NOT CMAKE_MATCH_1 STREQUAL version)
        message(FATAL_ERROR "${changelog}: the newest released section is "
                            "'${CMAKE_MATCH_1}', not the version being built, ${version}")
      endif()
      set(${out} "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${changelog}: no released section for version ${version}")
endfunction()
