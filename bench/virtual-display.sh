# Sourced by the benchmark scripts that show windows.
# start_virtual_display FOLDER: starts a virtual X display of the run's own (its number
# written into FOLDER), exports DISPLAY and sets xvfb_pid for the caller's clean-up.
start_virtual_display() {
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$1/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do
    grep -q . "$1/display" 2>/dev/null && break
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$1/display")"
}
