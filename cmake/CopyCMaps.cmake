# Fills <dest> with the predefined CMaps of <src> (Debian's poppler-data,
# one folder per character collection), flat and by name, so that every
# CMap, and every CMap a "usecmap" names, is found as res/CMaps/<name>.
# Run at build time: cmake -DSRC=... -DDEST=... -P CopyCMaps.cmake
file(GLOB collections LIST_DIRECTORIES true "${SRC}/*")
set(files "")
foreach(entry ${collections})
  if(IS_DIRECTORY "${entry}")
    file(GLOB inner "${entry}/*")
    list(APPEND files ${inner})
  else()
    list(APPEND files "${entry}")
  endif()
endforeach()
if(NOT files)
  message(FATAL_ERROR "no CMap files under ${SRC}: install poppler-data")
endif()
file(MAKE_DIRECTORY "${DEST}")
file(COPY ${files} DESTINATION "${DEST}")
