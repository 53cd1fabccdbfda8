# Run by CPack on the staged files before it makes the Debian package. Debian keeps the programs
# of section games in /usr/games, where its desktop sessions look for them too; from there the
# data is still ../share/quorvel, so nothing else changes.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
file(GLOB programs ${staged}/bin/*)
file(MAKE_DIRECTORY ${staged}/games)
foreach(program ${programs})
  get_filename_component(name ${program} NAME)
  file(RENAME ${program} ${staged}/games/${name})
endforeach()
file(REMOVE_RECURSE ${staged}/bin)
