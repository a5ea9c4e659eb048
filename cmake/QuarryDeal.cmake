# qd_platform_layer(<name> DEPS <targets...>)
# Makes the static library pf_<name> from every .cpp in src/platform/<name>/.
function(qd_platform_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(pf_${name} STATIC ${sources})
  target_include_directories(pf_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(pf_${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY QD_PLATFORM_LAYERS pf_${name})
endfunction()

