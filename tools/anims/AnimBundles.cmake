# Animation bundles (./anims/<name>.zip in the application folder): each is
# made from the recipe tools/recipes/anims/<name>.json, which the generator
# turns into a frame sheet (anims/frames/<name>/<name>.png and .xml), and the
# recipe's "animation" object, written out as animation.json. The three
# files are zipped together with CMake's own archiver. Included from
# tools/CMakeLists.txt after the recipe loop, so the recipe stamps are
# outputs of this directory.
file(GLOB anim_recipes CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../recipes/anims/*.json")
set(anim_bundles "")
foreach(recipe ${anim_recipes})
  get_filename_component(anim "${recipe}" NAME_WE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${recipe}")
  file(READ "${recipe}" recipe_text)
  string(JSON description ERROR_VARIABLE json_error GET "${recipe_text}" "animation")
  if(json_error)
    message(FATAL_ERROR "${recipe}: no \"animation\" description (${json_error})")
  endif()
  set(description_file "${CMAKE_BINARY_DIR}/anims/${anim}/animation.json")
  file(CONFIGURE OUTPUT "${description_file}" CONTENT "${description}\n")
  set(frames_dir "${QD_APP_DIR}/anims/frames/${anim}")
  set(bundle "${QD_APP_DIR}/anims/${anim}.zip")
  add_custom_command(
    OUTPUT "${bundle}"
    COMMAND ${CMAKE_COMMAND} -E copy "${description_file}" "${frames_dir}/animation.json"
    COMMAND ${CMAKE_COMMAND} -E tar cf "${bundle}" --format=zip "--mtime=2000-01-01 00:00:00"
            animation.json "${anim}.png" "${anim}.xml"
    WORKING_DIRECTORY "${frames_dir}"
    DEPENDS "${CMAKE_BINARY_DIR}/stamps/assetgen/anims/${anim}.json.stamp" "${description_file}"
    COMMENT "Bundling the animation ${anim}"
    VERBATIM)
  list(APPEND anim_bundles "${bundle}")
endforeach()
add_custom_target(qd_anim_bundles DEPENDS ${anim_bundles})
add_dependencies(qd_app_data qd_anim_bundles)
