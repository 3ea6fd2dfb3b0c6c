# ksd_layer(NAME DIR [DEPS...]): a static library from the .cpp files of DIR
# (not its subfolders). A layer without sources yet is an interface library.
function(ksd_layer name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/headless/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# ksd_testkit(LAYER LIBS...): the part of the test kit in tests/testkit/LAYER,
# linked to what that layer may use (a static library, or an interface
# library where the part is headers only).
function(ksd_testkit layer)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testkit/${layer}/*.cpp)
  if(sources)
    add_library(ksd_testkit_${layer} STATIC ${sources})
    target_link_libraries(ksd_testkit_${layer} PUBLIC ${ARGN})
  else()
    add_library(ksd_testkit_${layer} INTERFACE)
    target_link_libraries(ksd_testkit_${layer} INTERFACE ${ARGN})
  endif()
endfunction()

# ksd_tests(LAYER LIBS...): one test program per folder of tests/, linked to
# its layer and the test kit of that layer or below.
function(ksd_tests layer)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
  if(sources)
    add_executable(test_${layer} ${sources})
    target_link_libraries(test_${layer} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(test_${layer} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
