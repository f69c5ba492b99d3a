# The icons Lonta embeds, by their lucide name. Only icons listed here exist at
# run time (Theme.iconUrl, AppIcon); add a name when a screen needs one.
set(LONTA_ICONS
  calendar calendar-days check chevron-down chevron-left chevron-right chevron-up
  circle-alert circle-check copy credit-card ellipsis external-link eye eye-off file-text
  folder globe history id-card inbox info key-round layout-dashboard loader-circle
  lock lock-open minus panel-left-close panel-left-open pencil plus refresh-cw
  repeat search settings shield-check sparkles star sticky-note trash-2
  triangle-alert user vault wallet wand-sparkles x
)
# Each screen adds what it needs on its own line; a name may repeat.
# The vault browser, the item view and the editor:
list(APPEND LONTA_ICONS folder-open folder-plus layers search-x)

# The subscriptions page, its editor and the calendar:
list(APPEND LONTA_ICONS ban calendar-clock pause play)

# The security report, the dashboard and the wallet:
list(APPEND LONTA_ICONS shield-alert smartphone calendar-x calendar-clock)

# The search palette, reminders and the settings:
list(APPEND LONTA_ICONS search-x sliders-horizontal palette bell refresh-cw database-backup download
  archive-restore trash-2 key-round triangle-alert info circle-check check plus x chevron-right)

list(REMOVE_DUPLICATES LONTA_ICONS)

set(_icon_files "")
foreach(_icon IN LISTS LONTA_ICONS)
  set(_src "${LONTA_NODE_MODULES}/lucide-static/icons/${_icon}.svg")
  if(NOT EXISTS "${_src}")
    message(FATAL_ERROR "Icon '${_icon}' is not in lucide-static (${_src})")
  endif()
  set_source_files_properties("${_src}" PROPERTIES QT_RESOURCE_ALIAS "${_icon}.svg")
  list(APPEND _icon_files "${_src}")
endforeach()
qt_add_resources(lonta_ui_controls lonta_icons PREFIX /lonta/icons FILES ${_icon_files})
