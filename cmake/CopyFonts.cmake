# Fills <dest> with the faces shipped in res/Fonts, copied from Debian's
# font packages: the twelve Liberation faces, the URW Nimbus Sans, Nimbus
# Roman and Nimbus Mono PS faces that show the standard fonts, the URW
# Standard Symbols and Nimbus Sans Narrow faces, and the URW Dingbats face
# under the name the ZapfDingbats substitution looks for. Copies, not links: a dangling link in
# res/Fonts would make the font index unusable.
# Run at build time: cmake -DLIBERATION=... -DURW=... -DDEST=... -P CopyFonts.cmake
set(files "")
foreach(family Sans Serif Mono)
  foreach(style Regular Bold Italic BoldItalic)
    list(APPEND files "${LIBERATION}/Liberation${family}-${style}.ttf")
  endforeach()
endforeach()
foreach(family NimbusSans NimbusRoman NimbusMonoPS)
  foreach(style Regular Bold Italic BoldItalic)
    list(APPEND files "${URW}/${family}-${style}.pfb")
  endforeach()
endforeach()
foreach(style Regular Bold Oblique BoldOblique)
  list(APPEND files "${URW}/NimbusSansNarrow-${style}.pfb")
endforeach()
list(APPEND files "${URW}/StandardSymbolsPS.pfb")
foreach(f ${files} "${URW}/D050000L.pfb")
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "${f} is missing: install fonts-liberation2 and fonts-urw-base35 (scripts/install-deps.sh)")
  endif()
endforeach()
file(MAKE_DIRECTORY "${DEST}")
# COPY_FILE reads through links and writes a plain file.
foreach(f ${files})
  get_filename_component(name "${f}" NAME)
  file(COPY_FILE "${f}" "${DEST}/${name}" ONLY_IF_DIFFERENT)
endforeach()
# The Dingbats face keeps its Type 1 form: its glyph names give FreeType a
# Unicode charmap over the dingbat code points.
file(COPY_FILE "${URW}/D050000L.pfb" "${DEST}/ZAPFDING.TTF" ONLY_IF_DIFFERENT)
