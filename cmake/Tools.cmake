# The tools that play on the real server and report on what it logged. Each folder
# tools/<tool>/ with a CMakeLists.txt is one tool; it declares its library and programs with:
#
# add_tool_library(TOOL [TOOLS tool...] [LAYERS layer...])
#   The static library tools_<TOOL> of every .cpp in the folder (a program's *Main.cpp
#   apart), linking the other tools' libraries and the layers it uses.
# add_tool_program(NAME SOURCE TOOL)
#   The program NAME from SOURCE, linking tools_<TOOL>; built beside the team's program
#   (build/NAME), where the runners and the README look for it.

function(add_tool_library tool)
  cmake_parse_arguments(ARG "" "" "TOOLS;LAYERS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "Main\\.cpp$")
  add_library(tools_${tool} STATIC ${sources})
  target_include_directories(tools_${tool} PUBLIC ${PROJECT_SOURCE_DIR})
  list(TRANSFORM ARG_TOOLS PREPEND tools_)
  target_link_libraries(tools_${tool} PUBLIC ${ARG_TOOLS} ${ARG_LAYERS})
  set_property(GLOBAL APPEND PROPERTY TOOL_LIBRARIES tools_${tool})
endfunction()

function(add_tool_program name source tool)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE tools_${tool})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# Every tool folder, found from the tree. `tools` gathers their libraries (the fuzz targets
# read match folders with them).
file(GLOB TOOL_LISTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*/CMakeLists.txt)
foreach(list ${TOOL_LISTS})
  get_filename_component(folder ${list} DIRECTORY)
  add_subdirectory(${folder})
endforeach()
get_property(TOOL_LIBRARIES GLOBAL PROPERTY TOOL_LIBRARIES)
add_library(tools INTERFACE)
target_link_libraries(tools INTERFACE ${TOOL_LIBRARIES})
