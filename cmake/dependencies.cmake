# Both dependencies are linked statically. The shared libstemmer hides the runtime and the stemmers
# that we call, and what we export of either library has to be inside ours.
function(zarn_find_archive variable name package)
  find_library(${variable} lib${name}.a DOC "The static archive of lib${name}")
  if(NOT ${variable})
    message(FATAL_ERROR "lib${name}.a was not found. Install ${package}, or set ${variable}.")
  endif()
endfunction()

zarn_find_archive(ZARN_STEMMER_ARCHIVE stemmer libstemmer-dev)
zarn_find_archive(ZARN_MD_ARCHIVE md libmd-dev)

# No header tells the compiler what is in libstemmer's archive, so a program has to find out.
function(zarn_check_stemmer)
  try_run(failed compiled
    SOURCES ${PROJECT_SOURCE_DIR}/cmake/snowballprobe.cpp
    NO_CACHE
    CMAKE_FLAGS -DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}/src
    LINK_LIBRARIES ${ZARN_STEMMER_ARCHIVE}
    COMPILE_OUTPUT_VARIABLE log
    RUN_OUTPUT_VARIABLE reason)
  if(NOT compiled)
    set(reason "it cannot be linked with:\n${log}")
  elseif(failed EQUAL 0)
    return()
  elseif(NOT reason)
    set(reason "a program that used it crashed")
  endif()
  message(FATAL_ERROR "Zarn needs the libstemmer of Snowball 2.2, and ${ZARN_STEMMER_ARCHIVE} "
    "does not match: ${reason}\nSet ZARN_STEMMER_ARCHIVE to one that does.")
endfunction()

zarn_check_stemmer()

target_link_libraries(zarn PRIVATE ${ZARN_STEMMER_ARCHIVE} ${ZARN_MD_ARCHIVE})

# SHA-1 is there for hosts. Nothing of ours calls it, so the linker must be told to take it.
target_link_options(zarn PRIVATE LINKER:--undefined=SHA1Init)
