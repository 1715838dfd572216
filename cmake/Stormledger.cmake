# sl_library(<target> SOURCES ... [DEPS ...])
# One library per source folder; headers are included as "<folder>/<Unit>.h"
# from the source root.
function(sl_library target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON)
endfunction()

# sl_test(<target> SOURCES ... [DEPS ...])
# A GoogleTest program; every case runs as its own CTest test, windowless.
function(sl_test target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;STORMLEDGER_TEST=1" TIMEOUT 300)
endfunction()

# sl_folder_library(<target> [DEPS ...])
# A library of every .cpp in the calling folder; DEPS that are not (yet)
# targets are left out, so a folder may grow unit by unit.
function(sl_folder_library target)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources MATCHES "\\.cpp")
    return()
  endif()
  set(deps)
  foreach(d IN LISTS A_DEPS)
    if(TARGET ${d} OR d MATCHES "::")
      list(APPEND deps ${d})
    endif()
  endforeach()
  sl_library(${target} SOURCES ${sources} DEPS ${deps})
endfunction()

# sl_folder_tests(<prefix> [DEPS ...])
# One test program for each *Test.cpp of the calling folder. The folder's
# other .cpp files (fixtures, helpers) are compiled once, into the library
# <prefix>_support that every one of those programs links; being a static
# library's, they hold no TEST of their own (nothing would link it in).
function(sl_folder_tests prefix)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(support ${all})
  if(tests)
    list(REMOVE_ITEM support ${tests})
  endif()
  set(deps)
  foreach(d IN LISTS A_DEPS)
    if(TARGET ${d} OR d MATCHES "::")
      list(APPEND deps ${d})
    endif()
  endforeach()
  if(support)
    add_library(${prefix}_support STATIC ${support})
    target_include_directories(${prefix}_support PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${prefix}_support PUBLIC ${deps} GTest::gtest GTest::gmock)
    set_target_properties(${prefix}_support PROPERTIES AUTOMOC ON)
    set(deps ${prefix}_support ${deps})
  endif()
  foreach(t IN LISTS tests)
    get_filename_component(name ${t} NAME_WE)
    sl_test(${prefix}_${name} SOURCES ${t} DEPS ${deps})
  endforeach()
endfunction()
