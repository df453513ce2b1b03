# The fonts and CMaps the library shows text with are files of Debian
# packages: fonts-liberation2 (the twelve Liberation faces), fonts-urw-base35
# (the Nimbus Sans, Nimbus Roman and Nimbus Mono PS faces of the standard
# fonts, Nimbus Sans Narrow, Standard Symbols PS, and D050000L, which shows
# ZapfDingbats), fonts-droid-fallback (DroidSansFallbackFull.ttf, which shows
# the Japanese and Chinese fonts that are not embedded, and
# DroidSansFallback.ttf, which has the Hangul syllables the first lacks and
# shows the Korean ones) and poppler-data (the predefined CMaps). The library reads
# them where the distribution keeps them: the build records the folders
# below, searched after the resource folder (qvt/Init.cpp). With
# -DQVT_BUNDLE_RESOURCES=ON, the default where these files are not found,
# the install also holds copies of them in <datadir>/qvt/Fonts and CMaps.
#
# Sets QVT_SHIPPED_FONT_FILES (the faces, full paths), QVT_CMAP_SOURCE,
# QVT_BUNDLE_RESOURCES, and the texts of the recorded places:
# QVT_DISTRIBUTION_FONTS_TEXT (the faces' paths) and
# QVT_DISTRIBUTION_CMAPS_TEXT (the CMap folders), each joined by ":", and
# QVT_PREDEFINED_CMAPS_TEXT (the names of the CMap files).
set(QVT_LIBERATION_SOURCE "/usr/share/fonts/truetype/liberation2" CACHE PATH "Folder of the Liberation faces")
set(QVT_URW_SOURCE "/usr/share/fonts/X11/Type1" CACHE PATH "Folder of the URW base 35 Type 1 faces")
set(QVT_DROID_SOURCE "/usr/share/fonts/truetype/droid" CACHE PATH "Folder of DroidSansFallbackFull.ttf")
set(QVT_DROID_KOREAN_SOURCE "/usr/share/fonts-droid-fallback/truetype" CACHE PATH "Folder of DroidSansFallback.ttf")
set(QVT_CMAP_SOURCE "/usr/share/poppler/cMap" CACHE PATH "Folder of the predefined CMap files")

set(QVT_SHIPPED_FONT_FILES "")
foreach(family Sans Serif Mono)
  foreach(style Regular Bold Italic BoldItalic)
    list(APPEND QVT_SHIPPED_FONT_FILES "${QVT_LIBERATION_SOURCE}/Liberation${family}-${style}.ttf")
  endforeach()
endforeach()
foreach(family NimbusSans NimbusRoman NimbusMonoPS)
  foreach(style Regular Bold Italic BoldItalic)
    list(APPEND QVT_SHIPPED_FONT_FILES "${QVT_URW_SOURCE}/${family}-${style}.pfb")
  endforeach()
endforeach()
foreach(style Regular Bold Oblique BoldOblique)
  list(APPEND QVT_SHIPPED_FONT_FILES "${QVT_URW_SOURCE}/NimbusSansNarrow-${style}.pfb")
endforeach()
list(APPEND QVT_SHIPPED_FONT_FILES "${QVT_URW_SOURCE}/StandardSymbolsPS.pfb" "${QVT_URW_SOURCE}/D050000L.pfb")
list(APPEND QVT_SHIPPED_FONT_FILES "${QVT_DROID_SOURCE}/DroidSansFallbackFull.ttf"
                                   "${QVT_DROID_KOREAN_SOURCE}/DroidSansFallback.ttf")

set(qvt_missing "")
foreach(file ${QVT_SHIPPED_FONT_FILES})
  if(NOT EXISTS "${file}")
    list(APPEND qvt_missing "${file}")
  endif()
endforeach()
if(qvt_missing)
  string(REPLACE ";" "\n  " qvt_missing "${qvt_missing}")
  message(FATAL_ERROR "missing:\n  ${qvt_missing}\ninstall fonts-liberation2, fonts-urw-base35 and "
                      "fonts-droid-fallback (scripts/install-deps.sh), or name their folders with "
                      "-DQVT_LIBERATION_SOURCE, -DQVT_URW_SOURCE, -DQVT_DROID_SOURCE and "
                      "-DQVT_DROID_KOREAN_SOURCE")
endif()
if(NOT IS_DIRECTORY "${QVT_CMAP_SOURCE}")
  message(FATAL_ERROR "${QVT_CMAP_SOURCE} is missing: install poppler-data (scripts/install-deps.sh), "
                      "or name the folder with -DQVT_CMAP_SOURCE")
endif()

# The distribution's own folders: the files are read there once installed.
set(qvt_distribution ON)
foreach(folder QVT_LIBERATION_SOURCE QVT_URW_SOURCE QVT_DROID_SOURCE QVT_DROID_KOREAN_SOURCE QVT_CMAP_SOURCE)
  if(NOT "${${folder}}" MATCHES "^/usr/share/")
    set(qvt_distribution OFF)
  endif()
endforeach()
if(qvt_distribution)
  set(qvt_bundle_default OFF)
else()
  set(qvt_bundle_default ON)
endif()
option(QVT_BUNDLE_RESOURCES
  "Install copies of the fonts and CMaps of fonts-liberation2, fonts-urw-base35, fonts-droid-fallback and poppler-data in <datadir>/qvt"
  ${qvt_bundle_default})

# The names of the predefined CMaps: a CMap of these names that the library
# does not find is a missing resource, not one the document named wrongly.
file(GLOB_RECURSE qvt_cmap_files LIST_DIRECTORIES false "${QVT_CMAP_SOURCE}/*")
set(qvt_cmap_names "")
foreach(file ${qvt_cmap_files})
  get_filename_component(name "${file}" NAME)
  if(NOT name MATCHES "^[A-Za-z0-9._-]+$")
    message(FATAL_ERROR "a CMap file name that is not a plain name: ${file}")
  endif()
  list(APPEND qvt_cmap_names "${name}")
endforeach()
list(REMOVE_DUPLICATES qvt_cmap_names)
list(SORT qvt_cmap_names)
string(REPLACE ";" ":" QVT_PREDEFINED_CMAPS_TEXT "${qvt_cmap_names}")

# Recorded only where they are the distribution's: a folder given for the
# build alone may be gone when the library runs.
set(QVT_DISTRIBUTION_FONTS_TEXT "")
set(QVT_DISTRIBUTION_CMAPS_TEXT "")
if(qvt_distribution)
  string(REPLACE ";" ":" QVT_DISTRIBUTION_FONTS_TEXT "${QVT_SHIPPED_FONT_FILES}")
  # poppler-data keeps one folder per character collection, and a few CMaps
  # beside them.
  file(GLOB qvt_collections LIST_DIRECTORIES true "${QVT_CMAP_SOURCE}/*")
  set(qvt_cmap_folders "${QVT_CMAP_SOURCE}")
  foreach(entry ${qvt_collections})
    if(IS_DIRECTORY "${entry}")
      list(APPEND qvt_cmap_folders "${entry}")
    endif()
  endforeach()
  string(REPLACE ";" ":" QVT_DISTRIBUTION_CMAPS_TEXT "${qvt_cmap_folders}")
endif()
if(QVT_BUNDLE_RESOURCES)
  message(STATUS "Fonts and CMaps: copies installed in <datadir>/qvt")
elseif(qvt_distribution)
  message(STATUS "Fonts and CMaps: read from ${QVT_LIBERATION_SOURCE}, ${QVT_URW_SOURCE}, ${QVT_DROID_SOURCE}, "
                 "${QVT_DROID_KOREAN_SOURCE} and ${QVT_CMAP_SOURCE}")
endif()
if(NOT QVT_BUNDLE_RESOURCES AND NOT qvt_distribution)
  message(FATAL_ERROR "-DQVT_BUNDLE_RESOURCES=OFF needs the fonts and CMaps in the distribution's folders "
                      "(below /usr/share/)")
endif()
