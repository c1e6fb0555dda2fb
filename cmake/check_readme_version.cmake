# A test: the README names the version that project() sets.
#   cmake -DREADME=README.md -DVERSION=1.0.3.5 -P cmake/check_readme_version.cmake
file(READ "${README}" text)
string(REGEX MATCHALL "version \\([0-9]+(\\.[0-9]+)*\\)" found "${text}")
if(NOT found)
  message(FATAL_ERROR "${README}: no \"version (${VERSION})\" text")
endif()
foreach(entry IN LISTS found)
  if(NOT entry STREQUAL "version (${VERSION})")
    message(FATAL_ERROR "${README}: \"${entry}\", but project() says ${VERSION}")
  endif()
endforeach()
