# The data files the program reads at run time, placed beside the program (build/app/lumicraft)
# by one target, lumicraft_data, which the program depends on. The list at the end is the only
# place that names them, so scripts/run.sh, the tests and the program read the same folder.

# lumicraft_data(<file> [<file>...] BY <command...> [FROM <inputs...>])
#   The files, relative to the program's folder, that one command writes. In the command @OUT@
#   stands for the first file and @OUT_DIR@ for its folder; FROM names what it is made from (a
#   tool's target or a script), so that a changed maker writes the files again.
function(lumicraft_data)
  cmake_parse_arguments(ARG "" "" "BY;FROM" ${ARGN})
  set(outputs "")
  foreach(file IN LISTS ARG_UNPARSED_ARGUMENTS)
    list(APPEND outputs ${LUMICRAFT_PROGRAM_DIR}/${file})
  endforeach()
  list(GET outputs 0 first)
  get_filename_component(folder ${first} DIRECTORY)
  list(TRANSFORM ARG_BY REPLACE "@OUT@" "${first}")
  list(TRANSFORM ARG_BY REPLACE "@OUT_DIR@" "${folder}")
  list(JOIN ARG_UNPARSED_ARGUMENTS " " names)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${ARG_BY}
    DEPENDS ${ARG_FROM}
    COMMENT "Writing ${names} beside the program"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY LUMICRAFT_DATA_OUTPUTS ${outputs})
endfunction()

# The colour-matching tables of a fresh installation (start-up reads Env/userCMM.ycm first).
lumicraft_data(Env/defaultCMM.ycm BY make_default_cmm @OUT@ FROM make_default_cmm)
# The mosaic filter's cell shapes.
lumicraft_data(Env/Polygon.moz Env/Grad.moz
  BY ${LUMICRAFT_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/make_mosaic_shapes.py @OUT_DIR@
  FROM ${PROJECT_SOURCE_DIR}/scripts/make_mosaic_shapes.py)
# The factory gradations a palette reset takes.
lumicraft_data(Env/GradDefault.YGR BY make_grad_default @OUT@ FROM make_grad_default)
# The factory pen presets, in the program's own folder (Env/PenBrush.dat is the user's).
lumicraft_data(DefPenBrush.dat BY make_def_pen_brush @OUT@ FROM make_def_pen_brush)
# The option box's factory texture and touch patterns (each folder's files are listed there) and
# the pen box's image hose of three frames.
lumicraft_data(Material/Canvas.zjx Touch/Grain.zjx Image/Leaf.zjx
  BY make_option_files @OUT@ ${LUMICRAFT_PROGRAM_DIR}/Touch/Grain.zjx
  ${LUMICRAFT_PROGRAM_DIR}/Image/Leaf.zjx FROM make_option_files)
# The factory colour and tone samples (Env/ColorSample.dat and Env/ToneSample.dat are the
# user's) and the small textures the texture pages list; the texture samples are those pictures,
# written by make_texture_samples.
lumicraft_data(DefColorSample.dat DefToneSample.dat Texture/Checks.bmp Texture/Stripes.bmp
  Texture/Dots.bmp Texture/Bricks.bmp
  BY ${LUMICRAFT_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/make_default_samples.py @OUT_DIR@
  $<TARGET_FILE:make_texture_samples>
  FROM ${PROJECT_SOURCE_DIR}/scripts/make_default_samples.py make_texture_samples)
# The factory recorders (Env/Recorder.dat is the user's).
lumicraft_data(Recorder.ini BY make_default_recorders @OUT@ FROM make_default_recorders)

# The stock custom-tool icons and the default custom tools of a first start.
lumicraft_data(Env/CustomIcon.dat CustomTool.ini
  BY make_custom_tools @OUT@ ${LUMICRAFT_PROGRAM_DIR}/CustomTool.ini FROM make_custom_tools)

get_property(lumicraft_data_outputs GLOBAL PROPERTY LUMICRAFT_DATA_OUTPUTS)
add_custom_target(lumicraft_data ALL DEPENDS ${lumicraft_data_outputs})
if(TARGET lumicraft)
  add_dependencies(lumicraft lumicraft_data)
endif()
