# Installs the build into ROOT/usr, as the Debian package does, and checks that
# every file is where the desktop looks for it and that the files name each other.
# Run with -DBUILD=<build dir> -DROOT=<scratch root> -DSOURCE=<source dir> -DVERSION=<x.y.z>.

set(id com.dunmoore.lonta-app)
set(usr "${ROOT}/usr")

file(REMOVE_RECURSE "${ROOT}")
execute_process(
  COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${usr}"
  RESULT_VARIABLE exit
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(NOT exit EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${exit}): ${out}")
endif()

set(desktop_file "${usr}/share/applications/${id}.desktop")
set(metainfo_file "${usr}/share/metainfo/${id}.metainfo.xml")
foreach(path
    "${usr}/bin/lonta"
    "${usr}/bin/lonta-vault"
    "${desktop_file}"
    "${usr}/share/icons/hicolor/scalable/apps/${id}.svg"
    "${metainfo_file}")
  if(NOT EXISTS "${path}")
    message(SEND_ERROR "not installed: ${path}")
  endif()
endforeach()
if(NOT EXISTS "${desktop_file}" OR NOT EXISTS "${metainfo_file}")
  return()
endif()

foreach(program lonta lonta-vault)
  execute_process(COMMAND test -x "${usr}/bin/${program}" RESULT_VARIABLE not_executable)
  if(not_executable)
    message(SEND_ERROR "bin/${program} is not executable")
  endif()
endforeach()
# The tool runs from where it was installed, away from the build tree.
execute_process(COMMAND "${usr}/bin/lonta-vault" --help
  RESULT_VARIABLE exit OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT exit EQUAL 0)
  message(SEND_ERROR "installed lonta-vault --help: exit ${exit}: ${err}")
endif()

# desktop_key(<var> <key>): the unlocalised value of <key> in the desktop entry.
file(STRINGS "${desktop_file}" desktop_lines ENCODING UTF-8)
function(desktop_key var key)
  set(value "")
  foreach(line IN LISTS desktop_lines)
    if(line MATCHES "^${key}=(.*)$")
      set(value "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

desktop_key(exec Exec)
string(REGEX REPLACE " .*" "" exec_program "${exec}")
if(exec_program STREQUAL "" OR NOT EXISTS "${usr}/bin/${exec_program}")
  message(SEND_ERROR "Exec=${exec} does not start a program installed in bin/")
endif()
desktop_key(icon Icon)
if(icon STREQUAL "" OR NOT EXISTS "${usr}/share/icons/hicolor/scalable/apps/${icon}.svg")
  message(SEND_ERROR "Icon=${icon} names no icon in the hicolor theme")
endif()

file(READ "${metainfo_file}" metainfo)
if(NOT metainfo MATCHES "<id>${id}</id>")
  message(SEND_ERROR "the metainfo's id is not ${id}")
endif()
if(NOT metainfo MATCHES "<launchable type=\"desktop-id\">${id}\\.desktop</launchable>")
  message(SEND_ERROR "the metainfo does not launch ${id}.desktop")
endif()
string(REPLACE "." "\\." version_pattern "${VERSION}")
if(NOT metainfo MATCHES "<release version=\"${version_pattern}\"")
  message(SEND_ERROR "the metainfo has no release ${VERSION}")
endif()

# Software centres fetch the screenshots by address; each must be one we publish.
string(REGEX MATCHALL "<image>[^<]*</image>" images "${metainfo}")
if(NOT images)
  message(SEND_ERROR "the metainfo shows no screenshots")
endif()
foreach(image IN LISTS images)
  string(REGEX REPLACE "^<image>.*/([^/<]+)</image>$" "\\1" name "${image}")
  if(NOT EXISTS "${SOURCE}/docs/screenshots/${name}")
    message(SEND_ERROR "screenshot ${name} is not in docs/screenshots")
  endif()
endforeach()
