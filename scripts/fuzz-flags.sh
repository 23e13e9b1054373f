# Sourced by the fuzz scripts: extra libFuzzer flags of a target, by name.
# The scenario targets let inputs grow well past their seeds' length.
fuzz_flags() {
  case "$1" in
    scenario_bytes|scenario_listing) echo "-max_len=65536" ;;
    scenario_source|registry_file|events_file|key_file|sound_keys_file|game_toml|package_manifest) echo "-max_len=16384" ;;
    picture_file) echo "-max_len=65536" ;;
    *) echo "" ;;
  esac
}

# How many processes fuzz-long.sh gives a target, so that a 20-minute run on a
# 15-core machine takes every target past a million inputs: the movie decoder
# opens, probes and decodes every input twice with FFmpeg (~550 inputs a
# processor second) and the game data file round-trips through TOML (~850);
# the other nice-5 targets run at 1,200-2,500 a processor second over a long
# run, the nice-15 ones at tens of thousands. With these, 15 processes share
# the processors at nice 5 (about one each) and the 7 fast ones yield.
fuzz_workers() {
  case "$1" in
    movie_decode) echo 4 ;;
    game_data_file) echo 3 ;;
    wave_file) echo 2 ;;  # each input also plays a second through the channel stream and the mixer
    *) echo 1 ;;
  esac
}

# The nice level fuzz-long.sh runs a target at: the targets that run at many
# thousands of inputs a second reach their million in a small share of the run,
# so they yield the processors to those that need the whole of it.
fuzz_nice() {
  case "$1" in
    ani_cursor|events_file|key_file|registry_file|system_save|text_layout|sound_keys_file|display_conf|\
      command_lines) echo 15 ;;
    *) echo 5 ;;
  esac
}
