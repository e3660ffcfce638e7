# One static library per source folder; sources are picked up by glob so that
# adding a file needs no edit here.
function(mf_subsystem name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(srcs)
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    add_library(${name} STATIC ${all})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# Test executables: every tests/<folder>/*_test.cpp goes into <folder>_unit_tests,
# *_gui_test.cpp into <folder>_gui_tests (offscreen Qt), *_gl_test.cpp into
# <folder>_gl_tests (a real GL context, run under xvfb-run), *_sound_test.cpp into
# <folder>_sound_tests (OpenAL Soft null or wave driver).
function(mf_tests folder)
  set(libs ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_support.cpp
                                       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  foreach(label unit gui gl sound)
    set(files "")
    foreach(f ${all})
      get_filename_component(n ${f} NAME)
      if(n MATCHES "_(gui|gl|sound)_test\\.cpp$")
        string(REGEX REPLACE ".*_(gui|gl|sound)_test\\.cpp$" "\\1" kind ${n})
      else()
        set(kind unit)
      endif()
      if(kind STREQUAL label)
        list(APPEND files ${f})
      endif()
    endforeach()
    if(files)
      string(REPLACE "/" "_" tname ${folder})
      set(exe ${tname}_${label}_tests)
      add_executable(${exe} ${files} ${support})
      target_link_libraries(${exe} PRIVATE ${libs} mf_testsupport)
      if(label STREQUAL "gui" OR label STREQUAL "gl")
        target_link_libraries(${exe} PRIVATE mf_qttestmain)
      else()
        target_link_libraries(${exe} PRIVATE GTest::gtest_main)
      endif()
      set(envs "")
      if(label STREQUAL "gui")
        set(envs "QT_QPA_PLATFORM=offscreen")
      elseif(label STREQUAL "sound")
        set(envs "ALSOFT_DRIVERS=null")
      endif()
      gtest_discover_tests(${exe}
        DISCOVERY_MODE PRE_TEST
        TEST_PREFIX "${tname}."
        PROPERTIES LABELS ${label} ENVIRONMENT "${envs}"
        DISCOVERY_TIMEOUT 60)
      # Unit and offscreen gui tests also carry the label "sanitize": the
      # sanitizer build runs those. The gl tests need a display and the sound
      # tests a device, so they stay out. The label list is set after discovery
      # (a list does not pass through its properties).
      if(label STREQUAL "unit" OR label STREQUAL "gui")
        set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_labels.cmake)
        file(WRITE ${labels_file}
             "foreach(t IN LISTS ${exe}_TESTS)\n"
             "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${label};sanitize\")\n"
             "endforeach()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
        set_property(GLOBAL APPEND PROPERTY MF_SANITIZE_TARGETS ${exe})
      endif()
    endif()
  endforeach()
endfunction()
