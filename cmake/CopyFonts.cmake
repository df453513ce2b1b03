# Fills <dest> with copies of the shipped faces (cmake/DistributionResources.cmake),
# each under its own name. Copies, not links: a dangling link in res/Fonts
# would make the font index unusable.
# Run at build time: cmake -DFILES=<path>|<path>|... -DDEST=... -P CopyFonts.cmake
string(REPLACE "|" ";" files "${FILES}")
foreach(f ${files})
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "${f} is missing: install fonts-liberation2, fonts-urw-base35 and fonts-droid-fallback (scripts/install-deps.sh)")
  endif()
endforeach()
file(MAKE_DIRECTORY "${DEST}")
# The name an earlier build gave the Dingbats face.
file(REMOVE "${DEST}/ZAPFDING.TTF")
# COPY_FILE reads through links and writes a plain file.
foreach(f ${files})
  get_filename_component(name "${f}" NAME)
  file(COPY_FILE "${f}" "${DEST}/${name}" ONLY_IF_DIFFERENT)
endforeach()
