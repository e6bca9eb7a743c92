# Shared build helpers.

set_property(GLOBAL PROPERTY BRAMBLE_LIBRARIES "")

# bramble_library(<folder> [DEPS lib...] [EXCLUDE file...])
# Builds every .cpp below the folder into the static library bw_<folder>.
function(bramble_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT sources)
    # Nothing built yet in this folder: headers only.
    add_library(bw_${folder} INTERFACE)
    target_include_directories(bw_${folder} INTERFACE ${CMAKE_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(bw_${folder} INTERFACE ${ARG_DEPS})
    endif()
    return()
  endif()
  add_library(bw_${folder} STATIC ${sources})
  target_include_directories(bw_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(bw_${folder} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(bw_${folder} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY BRAMBLE_LIBRARIES bw_${folder})
endfunction()

# bw_engine: every engine library. The subsystems above the foundation call
# each other through their global objects, so each of them links all the
# others; CMake repeats such cyclic static libraries on the link line.
function(bramble_engine_target)
  get_property(libs GLOBAL PROPERTY BRAMBLE_LIBRARIES)
  set(upper ${libs})
  list(REMOVE_ITEM upper bw_platform bw_foundation)
  foreach(lib IN LISTS upper)
    set(others ${upper})
    list(REMOVE_ITEM others ${lib})
    if(others)
      target_link_libraries(${lib} PUBLIC ${others})
      set_property(TARGET ${lib} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
    endif()
  endforeach()
  list(REVERSE libs)
  add_library(bw_engine INTERFACE)
  target_link_libraries(bw_engine INTERFACE ${libs})
  target_include_directories(bw_engine INTERFACE ${CMAKE_SOURCE_DIR})
endfunction()

# Environment every test runs with: headless video and audio, test data root.
set(BRAMBLE_TEST_ENV
  SDL_VIDEODRIVER=offscreen
  SDL_AUDIODRIVER=dummy
  BRAMBLE_MESSAGE_BOX=stderr
  BRAMBLE_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data
  BRAMBLE_SOURCE_DIR=${CMAKE_SOURCE_DIR}
  ASAN_OPTIONS=detect_leaks=0
  UBSAN_OPTIONS=print_stacktrace=1)

# bramble_cp932_text(<out-var> <source> <destination>)
# Adds a rule that converts a UTF-8 text with LF line ends into CP932 with
# CR LF, as the program reads its sources.
function(bramble_cp932_text out src dst)
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -DSRC=${src} -DDST=${dst} -P ${CMAKE_SOURCE_DIR}/cmake/Cp932Text.cmake
    DEPENDS ${src} ${CMAKE_SOURCE_DIR}/cmake/Cp932Text.cmake
    COMMENT "CP932 ${dst}" VERBATIM)
  set(${out} ${dst} PARENT_SCOPE)
endfunction()

# Where the program and its data live in the build tree.
set(BRAMBLE_GAME_DIR ${CMAKE_BINARY_DIR}/game)
