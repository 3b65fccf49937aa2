# Run by CPack on the staged tree before it is packed, to give it Debian's shape: the game
# in games/ rather than bin/ (beside share/ all the same, where it finds its resources),
# and manual pages gzipped (-n: no name or time inside, so the bytes depend on the sources).
file(GLOB _programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS _programs)
  file(MAKE_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/usr/games")
  get_filename_component(_name "${program}" NAME)
  file(RENAME "${program}" "${CPACK_TEMPORARY_DIRECTORY}/usr/games/${_name}")
endforeach()
file(REMOVE "${CPACK_TEMPORARY_DIRECTORY}/usr/bin")
file(GLOB_RECURSE _pages "${CPACK_TEMPORARY_DIRECTORY}/usr/share/man/*.6")
foreach(page IN LISTS _pages)
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed")
  endif()
endforeach()
