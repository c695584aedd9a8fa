# Installs the build into an empty prefix and checks what a desktop finds there: a launcher entry
# and a software-centre description that the freedesktop validators accept, an icon in every
# size, one id throughout, and a program that runs from the prefix.
#
# cmake -DBUILD_DIR=... -DWORK_DIR=... -DAPP_ID=... -DVERSION=... -DICON_SIZES=16,22,... -P
foreach(_var BUILD_DIR WORK_DIR APP_ID VERSION ICON_SIZES)
    if(NOT DEFINED ${_var})
        message(FATAL_ERROR "${_var} is not set")
    endif()
endforeach()

set(_failures)

function(run_tool out_rc out_text)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    set(${out_rc} "${_rc}" PARENT_SCOPE)
    set(${out_text} "${_out}" PARENT_SCOPE)
endfunction()

set(_prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${_prefix}")
run_tool(_rc _out "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${_prefix}")
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${_out}")
endif()

set(_desktop "${_prefix}/share/applications/${APP_ID}.desktop")
set(_metainfo "${_prefix}/share/metainfo/${APP_ID}.metainfo.xml")
foreach(_file "${_prefix}/bin/pennory" "${_desktop}" "${_metainfo}"
        "${_prefix}/share/icons/hicolor/scalable/apps/${APP_ID}.svg")
    if(NOT EXISTS "${_file}")
        list(APPEND _failures "not installed: ${_file}")
    endif()
endforeach()

# Hints count as failures too: the validators print nothing for a clean file.
if(EXISTS "${_desktop}")
    run_tool(_rc _out desktop-file-validate "${_desktop}")
    if(NOT _rc EQUAL 0 OR NOT _out STREQUAL "")
        list(APPEND _failures "desktop-file-validate:\n${_out}")
    endif()
    file(STRINGS "${_desktop}" _icon REGEX "^Icon=")
    if(NOT _icon STREQUAL "Icon=${APP_ID}")
        list(APPEND _failures "the launcher's icon is '${_icon}'")
    endif()
endif()

if(EXISTS "${_metainfo}")
    run_tool(_rc _out appstreamcli validate --pedantic --no-net "${_metainfo}")
    # The one pedantic note is about the capital letter that the id keeps on purpose.
    string(REGEX MATCHALL "(^|\n)[EWIP]: [^\n]*" _issues "${_out}")
    list(FILTER _issues EXCLUDE REGEX "cid-contains-uppercase-letter")
    if(NOT _rc EQUAL 0 OR _issues)
        list(APPEND _failures "appstreamcli validate:\n${_out}")
    endif()

    # The tree check follows the description to its launcher entry and icons.
    run_tool(_rc _out appstreamcli validate-tree --pedantic --no-net "${_prefix}")
    if(NOT _rc EQUAL 0)
        list(APPEND _failures "appstreamcli validate-tree:\n${_out}")
    endif()

    file(READ "${_metainfo}" _xml)
    string(FIND "${_xml}" "<id>${APP_ID}</id>" _at)
    if(_at EQUAL -1)
        list(APPEND _failures "the description's id is not ${APP_ID}")
    endif()
    string(FIND "${_xml}" "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>" _at)
    if(_at EQUAL -1)
        list(APPEND _failures "the description does not launch ${APP_ID}.desktop")
    endif()
    # The newest release comes first and is the version being built.
    string(REGEX MATCH "<release version=\"([^\"]*)\"" _ "${_xml}")
    if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
        list(APPEND _failures "the newest release is '${CMAKE_MATCH_1}', the build is ${VERSION}")
    endif()
endif()

# A PNG's width and height are the two big-endian words at bytes 16..23.
string(REPLACE "," ";" ICON_SIZES "${ICON_SIZES}")
foreach(_size IN LISTS ICON_SIZES)
    set(_png "${_prefix}/share/icons/hicolor/${_size}x${_size}/apps/${APP_ID}.png")
    if(NOT EXISTS "${_png}")
        list(APPEND _failures "no ${_size}x${_size} icon")
        continue()
    endif()
    file(READ "${_png}" _head LIMIT 24 HEX)
    string(SUBSTRING "${_head}" 0 16 _signature)
    string(SUBSTRING "${_head}" 32 8 _width)
    string(SUBSTRING "${_head}" 40 8 _height)
    math(EXPR _width "0x${_width}")
    math(EXPR _height "0x${_height}")
    if(NOT _signature STREQUAL "89504e470d0a1a0a")
        list(APPEND _failures "${_png} is not a PNG")
    elseif(NOT _width EQUAL _size OR NOT _height EQUAL _size)
        list(APPEND _failures "the ${_size}x${_size} icon is ${_width}x${_height}")
    endif()
endforeach()

if(EXISTS "${_prefix}/bin/pennory")
    run_tool(_rc _out env -u DISPLAY -u WAYLAND_DISPLAY "${_prefix}/bin/pennory" --version)
    if(NOT _rc EQUAL 0 OR NOT _out STREQUAL "pennory ${VERSION}\n")
        list(APPEND _failures "the installed program answered --version with ${_rc}: ${_out}")
    endif()
endif()

if(_failures)
    list(JOIN _failures "\n" _text)
    message(FATAL_ERROR "${_text}")
endif()
file(REMOVE_RECURSE "${_prefix}")
message(STATUS "Installed layout checked in ${_prefix}")
