# Helpers shared by the folders' CMakeLists.

# quelon_sources(VAR DIR...) collects every .cpp below the given folders.
function(quelon_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# quelon_test(NAME DIR LIBS...) builds one GoogleTest program from every .cpp
# in DIR and registers its cases with CTest.
function(quelon_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUELON_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUELON_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QUELON_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUELON_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
