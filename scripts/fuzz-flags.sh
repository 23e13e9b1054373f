# Sourced by the fuzz scripts: extra libFuzzer flags of a target, by name.
# The scenario targets let inputs grow well past their seeds' length.
fuzz_flags() {
  case "$1" in
    scenario_bytes|scenario_listing) echo "-max_len=65536" ;;
    scenario_source|registry_file|events_file|key_file) echo "-max_len=16384" ;;
    *) echo "" ;;
  esac
}

# How many processes fuzz-long.sh gives a target: the movie decoder opens,
# probes and scales every input with FFmpeg and runs at a few hundred inputs a
# second; the game-data, scenario and effect targets at one or two thousand;
# the others at many thousands, so that one process each is plenty.
fuzz_workers() {
  case "$1" in
    movie_decode) echo 5 ;;
    game_data_file) echo 2 ;;
    *) echo 1 ;;
  esac
}

# The nice level fuzz-long.sh runs a target at: the targets that run at many
# thousands of inputs a second reach their million in a small share of the run,
# so they yield the processors to those that need the whole of it.
fuzz_nice() {
  case "$1" in
    ani_cursor|events_file|key_file|registry_file|system_save|text_layout|wave_file) echo 15 ;;
    *) echo 5 ;;
  esac
}
