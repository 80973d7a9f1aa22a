# Sourced by the test scripts: one X server for a whole run, for what needs OpenGL and for the display tests, which
# draw real windows on it. zor_start_xvfb exports its DISPLAY; the caller's EXIT trap calls zor_stop_xvfb.
xvfb_pid=""
zor_stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
zor_start_xvfb() {
    if ! command -v Xvfb >/dev/null 2>&1; then
        unset DISPLAY
        echo "Xvfb is missing: the display tests will fail" >&2
        return 0
    fi
    # Xvfb picks a free display itself and names it once it listens.
    local display_file
    display_file=$(mktemp)
    # -noreset: a server that resets when its last client leaves refuses the clients that connect meanwhile.
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    # Up to 30 s for a slow start; a server that died at once ends the wait.
    for _ in $(seq 300); do
        [ -s "$display_file" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -s "$display_file" ]; then
        export DISPLAY=":$(head -n 1 "$display_file")"
    else
        # Never fall back on the caller's display: the tests would draw on a foreign server.
        unset DISPLAY
        echo "Xvfb did not start: the display tests will fail" >&2
    fi
    rm -f "$display_file"
}
