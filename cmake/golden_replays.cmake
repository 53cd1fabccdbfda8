# Golden games: replays recorded from the golden pilot with fixed seeds (tests/replays). Each must
# replay to the hashes recorded with it on every build, whatever its machine: quorvel-replay runs
# through the build's CMAKE_CROSSCOMPILING_EMULATOR where it needs one (node, Wine, QEMU).
#   add_golden_replay_tests(PREFIX [TEST_PROPERTY VALUE]...)
# names each test PREFIXgolden_replay_NAME; the further arguments are more test properties.
function(add_golden_replay_tests prefix)
  file(GLOB replays CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/replays/*.qrep)
  foreach(replay IN LISTS replays)
    get_filename_component(name ${replay} NAME_WE)
    string(REGEX REPLACE "\\.qrep$" ".hashes" hashes ${replay})
    add_test(NAME ${prefix}golden_replay_${name} COMMAND quorvel-replay check ${replay} --expect ${hashes})
    set_tests_properties(${prefix}golden_replay_${name} PROPERTIES LABELS replay TIMEOUT 600 ${ARGN})
  endforeach()
endfunction()
