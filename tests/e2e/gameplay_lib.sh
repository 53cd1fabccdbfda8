# Helpers of the gameplay end-to-end tests, on top of lib.sh: where the game's screens put their
# texts, and ways to tell from screenshots what the game shows.

# Regions of the 800 x 600 picture (x y width height).
GAMEPLAY_TITLE_REGION="205 106 224 64"     # "QUORVEL" in the 64-pixel font
GAMEPLAY_CONTROLS_REGION="300 285 190 65"  # the three lines of controls
GAMEPLAY_CREDITS_REGION="0 544 800 18"     # the credits line above the ground
GAMEPLAY_SKY_REGION="0 0 800 150"          # where helicopters fly
GAMEPLAY_GUN_COLUMN="390 120 20 360"       # straight above the gun, where its bullets fly

# gameplay_white FILE X Y W H: pixels of pure white, the colour of the title texts.
gameplay_white() { e2e_count "$1" "$2" "$3" "$4" "$5" 255 255 255 0; }

# gameplay_bullets FILE X Y W H: pixels of the bullets' yellow.
gameplay_bullets() { e2e_count "$1" "$2" "$3" "$4" "$5" 252 204 76 40; }

# gameplay_changed A B X Y W H: how many pixels of the region differ between two screenshots.
gameplay_changed() {
  local geometry="$5x$6+$3+$4"
  compare -metric AE -extract "$geometry" "$1" "$2" null: 2>&1 || true
}

# gameplay_shot NAME: a fresh screenshot of the game's window; prints its file name.
gameplay_shot() {
  local file="$E2E_TMP/$1.xwd"
  e2e_screenshot "$file"
  echo "$file"
}

# Polling conditions.
gameplay_title_shown() {
  local shot
  shot=$(gameplay_shot title-poll) || return 1
  (($(gameplay_white "$shot" $GAMEPLAY_TITLE_REGION) > 1500))
}
gameplay_title_gone() {
  local shot
  shot=$(gameplay_shot title-poll) || return 1
  (($(gameplay_white "$shot" $GAMEPLAY_TITLE_REGION) == 0))
}

gameplay_start() {
  e2e_need compare
  e2e_require_assets
  e2e_start_xvfb "$@"
  e2e_start_game
  e2e_wait_window
  e2e_wait_drawn
  e2e_focus
}

# Escape on the title screen ends the program with status 0.
gameplay_quit_from_title() {
  e2e_focus
  e2e_key Escape
  e2e_wait_exit 60
  [[ "$E2E_GAME_STATUS" == 0 ]] || e2e_fail "exit status $E2E_GAME_STATUS after Escape on the title screen"
}
