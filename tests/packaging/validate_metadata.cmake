# Runs the desktop's validators over the installed tree (ROOT/usr, laid out by
# install_layout.cmake): desktop-file-validate on the entry, and appstreamcli
# over the whole tree, which also checks that the metainfo's launchable exists.
# Run with -DROOT=<root> -DDESKTOP_FILE_VALIDATE=<path> -DAPPSTREAMCLI=<path>.

if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  message(FATAL_ERROR "desktop-file-validate or appstreamcli is missing: install desktop-file-utils "
                      "and appstream (scripts/deps.sh does)")
endif()

set(desktop_file "${ROOT}/usr/share/applications/com.dunmoore.lonta-app.desktop")
if(NOT EXISTS "${desktop_file}")
  message(FATAL_ERROR "nothing installed at ${desktop_file}")
endif()

# Its exit status counts errors only; a warning is a fault here too. Hints
# (suggestions such as a further category) are not.
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop_file}"
  RESULT_VARIABLE exit OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT exit EQUAL 0 OR out MATCHES "(error|warning):")
  message(SEND_ERROR "desktop-file-validate: ${out}")
endif()

# Fails on warnings by itself. No network: screenshot addresses are not fetched.
execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${ROOT}"
  RESULT_VARIABLE exit OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT exit EQUAL 0)
  message(SEND_ERROR "appstreamcli validate-tree: ${out}")
endif()
