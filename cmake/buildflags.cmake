# The distribution's build flags (BAKE_DPKG_BUILDFLAGS, on in the release preset the package is
# built from): what dpkg-buildflags gives with every hardening feature, so the packaged binary has
# the stack protector, fortified C library calls, a read-only relocation table bound at start.
option(BAKE_DPKG_BUILDFLAGS "Build with the flags dpkg-buildflags gives (hardening=+all)" OFF)
if(BAKE_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            dpkg-buildflags --get ${kind}
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "BAKE_DPKG_BUILDFLAGS: dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()
