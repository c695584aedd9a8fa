# Builds the Debian package and checks its control fields and contents: the libraries found by
# dpkg-shlibdeps, the run-time pieces they do not pull in, and the desktop files under /usr.
#
# cmake -DBUILD_DIR=... -DWORK_DIR=... -DAPP_ID=... -DVERSION=... -P
foreach(_var BUILD_DIR WORK_DIR APP_ID VERSION)
    if(NOT DEFINED ${_var})
        message(FATAL_ERROR "${_var} is not set")
    endif()
endforeach()

set(_out_dir "${WORK_DIR}/deb")
file(REMOVE_RECURSE "${_out_dir}")
execute_process(COMMAND cpack -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${_out_dir}"
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _log ERROR_VARIABLE _log)
file(GLOB _debs "${_out_dir}/pennory_${VERSION}_*.deb")
list(LENGTH _debs _count)
if(NOT _rc EQUAL 0 OR NOT _count EQUAL 1)
    message(FATAL_ERROR "cpack made ${_count} package(s) (exit ${_rc}):\n${_log}")
endif()

set(_failures)
execute_process(COMMAND dpkg-deb --field "${_debs}" Package Version Depends Recommends
                        Description
                OUTPUT_VARIABLE _fields RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot read ${_debs}")
endif()
# Found by dpkg-shlibdeps (with versions), then the ones named by hand.
foreach(_pattern "Package: pennory\n" "Version: ${VERSION}\n"
        "Depends: [^\n]*libqt6widgets6 \\(>= 6" "Depends: [^\n]*libqt6network6"
        "Depends: [^\n]*libqt6printsupport6"
        "Depends: [^\n]*libsodium23" "Depends: [^\n]*libsqlite3-0" "Depends: [^\n]*libssl3"
        "Depends: [^\n]*libicu72" "Depends: [^\n]*qt6-qpa-plugins"
        "Depends: [^\n]*qt6-image-formats-plugins" "Depends: [^\n]*fonts-noto-cjk"
        "Recommends: [^\n]*qt6-translations-l10n")
    if(NOT _fields MATCHES "${_pattern}")
        list(APPEND _failures "no '${_pattern}' in the control fields:\n${_fields}")
    endif()
endforeach()

# A CMake list slipped into a text field shows as semicolons in the package manager.
string(FIND "${_fields}" ";" _at)
if(NOT _at EQUAL -1)
    list(APPEND _failures "a control field holds a CMake list:\n${_fields}")
endif()

execute_process(COMMAND dpkg-deb --contents "${_debs}" OUTPUT_VARIABLE _contents)
foreach(_path "./usr/bin/pennory" "./usr/share/applications/${APP_ID}.desktop"
        "./usr/share/metainfo/${APP_ID}.metainfo.xml"
        "./usr/share/icons/hicolor/48x48/apps/${APP_ID}.png"
        "./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg"
        "./usr/share/doc/pennory/copyright")
    string(FIND "${_contents}" " ${_path}\n" _at)
    if(_at EQUAL -1)
        list(APPEND _failures "the package has no ${_path}")
    endif()
endforeach()

if(_failures)
    list(JOIN _failures "\n" _text)
    message(FATAL_ERROR "${_text}")
endif()
file(REMOVE_RECURSE "${_out_dir}")
message(STATUS "Package checked: ${_debs}")
