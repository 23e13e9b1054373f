# Sourced by the fuzz scripts: extra libFuzzer flags of a target, by name.
# The scenario target lets inputs grow well past its seeds' length.
fuzz_flags() {
  case "$1" in
    scenario_bytes|scenario_listing) echo "-max_len=65536" ;;
    scenario_source|registry_file|events_file|key_file) echo "-max_len=16384" ;;
    *) echo "" ;;
  esac
}
