# The built-in glyph-name tables are generated from the data files under
# pdl/dal/fontkit/data and the TeX glyph names of Debian's texlive-base, and
# compiled into the document layer.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QVT_TEX_GLYPH_LIST "/usr/share/texlive/texmf-dist/fonts/map/glyphlist/texglyphlist.txt" CACHE FILEPATH
    "The TeX glyph-name list")
if(NOT EXISTS "${QVT_TEX_GLYPH_LIST}")
  message(FATAL_ERROR "${QVT_TEX_GLYPH_LIST} is missing: install texlive-base (scripts/install-deps.sh)")
endif()
set(QVT_ENCODING_DATA ${CMAKE_SOURCE_DIR}/pdl/dal/fontkit/data)
set(QVT_ENCODING_TABLES ${CMAKE_BINARY_DIR}/generated/EncodingTables.cpp)
add_custom_command(
  OUTPUT ${QVT_ENCODING_TABLES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND Python3::Interpreter ${QVT_ENCODING_DATA}/generate_encodings.py ${QVT_ENCODING_DATA}
          ${QVT_TEX_GLYPH_LIST} ${QVT_ENCODING_TABLES}
  DEPENDS ${QVT_ENCODING_DATA}/generate_encodings.py ${QVT_ENCODING_DATA}/encodings.txt
          ${QVT_ENCODING_DATA}/glyphlist.txt ${QVT_ENCODING_DATA}/zapfdingbats.txt
          ${QVT_ENCODING_DATA}/additional.txt ${QVT_TEX_GLYPH_LIST}
  COMMENT "Generating the glyph-name tables")
# Compiled apart from the layer's own sources: a target's generated sources
# wait for every target it links, and would hold back each document-layer
# source until the layers beneath are compiled.
add_library(qvt_encodings_obj OBJECT ${QVT_ENCODING_TABLES})
target_include_directories(qvt_encodings_obj PRIVATE ${CMAKE_SOURCE_DIR})
qvt_layer_objects(dal qvt_encodings_obj)
