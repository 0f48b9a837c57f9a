# Fails when a source file below src/ raises to a power with pow() directly;
# every power goes through SafePow so that the math-error rule applies.
# Usage: cmake -DSOURCE_DIR=<repository>/src -P no_raw_pow.cmake
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(offenders "")
foreach(source IN LISTS sources)
  get_filename_component(name "${source}" NAME)
  if(name STREQUAL "SafePow.cpp")
    continue()
  endif()
  file(STRINGS "${source}" hits REGEX "(^|[^A-Za-z0-9_])pow[fl]?[ \t]*\\(")
  if(hits)
    list(APPEND offenders "${source}")
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "Use SafePow instead of pow in: ${offenders}")
endif()
