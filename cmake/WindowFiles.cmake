# The files the window library loads from the program's folder besides itself, as paths
# relative to that folder: Qt's libraries, the web engine's process, resources and
# locales, and the plug-ins, as Qt's deployment tool lays them out beside the program. An
# elevated run from a folder others can write copies them into its clean room with the
# program (app/CleanRoom.cpp), so the list is compiled in: a list read at run time from
# that folder would be another's to write.
#
# korvane_window_files(<variable>) sets <variable> to the list: on MSVC with the window,
# what windeployqt would deploy for the web engine's widgets (taken once, at configure
# time, from Qt's own library: the window library uses no other Qt module); elsewhere
# empty (the Linux build runs from its own folder; the MinGW build has no window).
function(korvane_window_files variable)
  set(files "")
  if(MSVC AND KORVANE_WINDOW)
    get_target_property(_widgets Qt5::WebEngineWidgets IMPORTED_LOCATION_RELEASE)
    get_filename_component(_qt_bin ${_widgets} DIRECTORY)
    find_program(KORVANE_WINDEPLOYQT windeployqt HINTS ${_qt_bin} REQUIRED)
    set(_scratch ${CMAKE_CURRENT_BINARY_DIR}/window-files)
    execute_process(
      COMMAND ${KORVANE_WINDEPLOYQT} --release --dry-run --list relative --dir ${_scratch}
              --no-compiler-runtime ${_widgets}
      OUTPUT_VARIABLE _listed RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
      message(FATAL_ERROR "windeployqt could not list the window's files: ${_result}")
    endif()
    get_filename_component(_widgets_name ${_widgets} NAME)
    string(REPLACE "\r" "" _listed "${_listed}")
    string(REPLACE "\n" ";" _listed "${_listed}")
    list(APPEND files ${_widgets_name} ${_listed})
    list(FILTER files EXCLUDE REGEX "^$")
    list(TRANSFORM files REPLACE "/" "\\\\")
    list(REMOVE_DUPLICATES files)
  endif()
  set(${variable} ${files} PARENT_SCOPE)
endfunction()
