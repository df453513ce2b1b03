# Run by the build (cmake -P): makes OUT, the CMYK output profile, from the
# FOGRA39L data DATA with COLPROF in the folder WORK. colprof takes 20 s or
# more, so each profile made is kept in a cache folder of the machine (CACHE),
# under the hash of everything it is made from: the data, colprof itself and
# its arguments. A later build folder on the same machine copies it from there.
set(args -qm -nc -D "FOGRA39L, the ISO Coated v2 press condition"
         -C "Characterization data FOGRA39L, zlib licence")
file(SHA256 "${DATA}" data_hash)
file(SHA256 "${COLPROF}" tool_hash)
string(SHA256 key "${data_hash};${tool_hash};${args}")
set(cached "")
if(CACHE)
  set(cached "${CACHE}/ISOcoated_v2_bas-${key}.icc")
endif()
if(cached AND EXISTS "${cached}")
  file(COPY_FILE "${cached}" "${OUT}")
  return()
endif()
file(MAKE_DIRECTORY "${WORK}")
file(COPY_FILE "${DATA}" "${WORK}/FOGRA39L.ti3")
execute_process(COMMAND "${COLPROF}" ${args} -O "${WORK}/profile.icc" FOGRA39L
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/profile.icc")
  message(FATAL_ERROR "colprof failed (${status}) making the CMYK profile")
endif()
file(COPY_FILE "${WORK}/profile.icc" "${OUT}")
if(cached)
  # Written under a name of its own, then renamed, so that two builds at once
  # never see half a profile.
  file(MAKE_DIRECTORY "${CACHE}")
  string(RANDOM LENGTH 12 tag)
  file(COPY_FILE "${WORK}/profile.icc" "${cached}.${tag}")
  file(RENAME "${cached}.${tag}" "${cached}")
endif()
