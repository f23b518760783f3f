include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The library and its C interface.
target_include_directories(zarn INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS zarn EXPORT zarn)
install(FILES include/zarn.h TYPE INCLUDE)

# The class headers include each other as "storage/file.h". Their installed copies say
# <zarn/storage/file.h>, so that a host's include path need not gain such common names.
set(staged ${PROJECT_BINARY_DIR}/install)
install(CODE "
  set(sources [[${PROJECT_SOURCE_DIR}/src]])
  set(staged [[${staged}/zarn]])
  include([[${PROJECT_SOURCE_DIR}/cmake/stageheaders.cmake]])")
install(DIRECTORY ${staged}/zarn TYPE INCLUDE)

# The CMake package. The exported target is all there is to it, since hosts link nothing else.
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zarn)
install(EXPORT zarn NAMESPACE zarn:: FILE zarnConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(${staged}/zarnConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${staged}/zarnConfigVersion.cmake DESTINATION ${package_dir})

# zarn.pc finds the rest from where it lies, so the installed tree can be moved.
file(RELATIVE_PATH include_from_lib ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/zarn.pc.in ${staged}/zarn.pc @ONLY)
install(FILES ${staged}/zarn.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Two libraries are linked in, and their licences ask that their notices go wherever ours goes.
function(zarn_install_notice variable name)
  set(${variable} /usr/share/doc/${name}-dev/copyright CACHE FILEPATH "The notice of ${name}")
  file(REAL_PATH ${${variable}} notice)
  install(FILES ${notice} TYPE DOC RENAME ${name}.copyright)
endfunction()

zarn_install_notice(ZARN_STEMMER_NOTICE libstemmer)
zarn_install_notice(ZARN_MD_NOTICE libmd)
