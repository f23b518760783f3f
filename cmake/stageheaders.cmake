# Run at installation: copies the headers below `sources` to `staged`, as hosts include them.
file(REMOVE_RECURSE "${staged}")
file(GLOB headers RELATIVE "${sources}" "${sources}/*/*.h")
foreach(header IN LISTS headers)
  file(READ "${sources}/${header}" text)
  string(REGEX REPLACE "#include \"([a-z]+/[^\"]+)\"" "#include <zarn/\\1>" text "${text}")
  string(REPLACE "#include \"zarn.h\"" "#include <zarn.h>" text "${text}")
  file(WRITE "${staged}/${header}" "${text}")
endforeach()
