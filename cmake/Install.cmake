# `cmake --install` lays out the program folder that the update program updates, which is also
# the layout of a release archive (scripts/release): both programs at the root, res/ beside
# them, and version.txt with the project's version.
# Both programs link only system libraries: no RPATH of our own to rewrite at install time.
set_target_properties(main updater PROPERTIES INSTALL_RPATH "")
install(TARGETS main updater RUNTIME DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/ DESTINATION res)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/version.txt CONTENT "${PROJECT_VERSION}\n" @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/version.txt DESTINATION .)
