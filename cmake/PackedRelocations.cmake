# The library's relative relocations (about 21,000, nearly all pointers of its
# virtual tables and type records) packed in the compact form (DT_RELR): the
# loader then reads some 5 KiB instead of 500 KiB of relocation records at
# every start. The loader must know the form (glibc 2.36 on) and the linker
# must mark the library as needing it (GNU ld 2.38 on, lld 15 on; an older
# lld packs without the mark, which the loader refuses). Each linker is tried
# on a small program that runs only when it was packed and loaded;
# QVT_PACKED_RELOCATIONS holds the link options of the first that works,
# else nothing.
include(CheckCSourceRuns)
include(CMakePushCheckState)

set(QVT_PACKED_RELOCATIONS "")
set(qvt_relr_probe "
#include <link.h>
extern ElfW(Dyn) _DYNAMIC[];
static const char* const table[] = {\"a\", \"b\"};
int main(void)
{
    for (const ElfW(Dyn)* entry = _DYNAMIC; entry->d_tag != DT_NULL; ++entry)
        if (entry->d_tag == 36) /* DT_RELR */
            return table[1][0] == 'b' ? 0 : 1;
    return 1;
}
")
foreach(linker lld bfd)
  cmake_push_check_state(RESET)
  set(CMAKE_REQUIRED_QUIET ON)
  set(CMAKE_REQUIRED_FLAGS "-fPIE")
  set(CMAKE_REQUIRED_LINK_OPTIONS "-fuse-ld=${linker};-pie;-Wl,-z,pack-relative-relocs")
  check_c_source_runs("${qvt_relr_probe}" QVT_PACKED_RELOCATIONS_${linker})
  cmake_pop_check_state()
  if(QVT_PACKED_RELOCATIONS_${linker})
    set(QVT_PACKED_RELOCATIONS "-fuse-ld=${linker}" "-Wl,-z,pack-relative-relocs")
    break()
  endif()
endforeach()
if(QVT_PACKED_RELOCATIONS)
  message(STATUS "Packed relative relocations: ${QVT_PACKED_RELOCATIONS}")
else()
  message(STATUS "Packed relative relocations: not available")
endif()
