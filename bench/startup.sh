#!/usr/bin/env bash
# Start-up benchmark, run on demand (never by the tests): Pennory against Almanah, another
# desktop diary, started the same way in the same run: on one Xvfb display, each start with a
# fresh home folder, no session bus for either.
#
#   (a) the work until the first screen is painted: from exec to the end of the first paint of
#       the first screen after the splash screen, less the deliberate wait (about 950 ms)
#       between that screen's routing and the window being shown, both reported by the program
#       itself (PENNORY_STARTUP_TIMING). Almanah's figure is exec to the first drawing into
#       its window, seen through the display's DAMAGE extension; the same watcher also gives
#       Pennory's, as a cross-check of the program's own line.
#   (b) the memory (PSS, /proc/<pid>/smaps_rollup) two seconds after the first paint: Pennory
#       at its password screen (a diary set up beforehand), Almanah at its main window.
#
# The first start of each program is reported apart (cold); the figures are medians over the
# warm starts. Usage: bench/startup.sh [warm starts, default 7]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}

scripts/install-deps
scripts/install-deps --bench
cmake --preset release >/dev/null
cmake --build --preset release --target pennory save-loop >/dev/null

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/first-paint" bench/tools/first-paint.c -lX11 -lXdamage

display=
for _ in 1 2 3 4 5; do
    n=$((RANDOM % 900 + 100))
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    if kill -0 "$xvfb_pid" 2>/dev/null; then
        display=":$n"
        break
    fi
done
[[ -n $display ]] || { echo "could not start Xvfb" >&2; exit 1; }

fresh_home() {
    local home
    home=$(mktemp -d "$work/home.XXXXXX")
    mkdir -p "$home/Documents" "$home/.config" "$home/.local/share" "$home/run"
    chmod 700 "$home/run"
    echo "$home"
}

# A set-up diary with a few entries, written through the program's own state.
diary_home() {
    local home
    home=$(fresh_home)
    echo "benchmark password" | env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" PATH="$PATH" \
        build/release/tests/save-loop --saves 30 >/dev/null
    echo "$home"
}

# Starts one program and prints "<exec us> <painted us> <pss kB> <program's own line>".
start_one() {
    local home=$1
    shift
    local out="$work/run.$RANDOM"
    DISPLAY="$display" "$work/first-paint" 30 >"$out.paint" &
    local watcher=$!
    until grep -q ready "$out.paint" 2>/dev/null; do sleep 0.01; done
    (
        echo "${EPOCHREALTIME/./}" >"$out.t0"
        exec env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
            XDG_RUNTIME_DIR="$home/run" PATH="$PATH" DISPLAY="$display" LANG=C.UTF-8 \
            QT_QPA_PLATFORM=xcb PENNORY_STARTUP_TIMING=1 NO_AT_BRIDGE=1 "$@"
    ) >/dev/null 2>"$out.err" &
    local program=$!
    wait "$watcher" || { echo "no paint seen: $*" >&2; cat "$out.err" >&2; exit 1; }
    sleep 2
    local pss
    pss=$(awk '/^Pss:/ {print $2}' "/proc/$program/smaps_rollup")
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    echo "$(cat "$out.t0") $(awk '/painted/ {print $2}' "$out.paint") $pss $(grep '^Startup timing' "$out.err" || true)"
}

# The program's own line: routed, shown and painted times.
own_figure() { # t0 line...
    local t0=$1
    shift
    local line="$*"
    if [[ $line != *"paint done at"* ]]; then
        echo "Pennory printed no timing line" >&2
        exit 1
    fi
    local routed shown painted
    routed=$(sed -E 's/.*routed at ([0-9]+) us.*/\1/' <<<"$line")
    shown=$(sed -E 's/.*shown at ([0-9]+) us.*/\1/' <<<"$line")
    painted=$(sed -E 's/.*paint done at ([0-9]+) us.*/\1/' <<<"$line")
    echo "$(((painted - t0 - (shown - routed)) / 1000)) $(((shown - routed) / 1000))"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}'; }

declare -a p_setup p_password p_password_x p_pss a_paint a_pss
echo "Display $display, $runs warm starts after one cold start of each"
for ((i = 0; i <= runs; i++)); do
    read -r t0 paint pss line < <(start_one "$(fresh_home)" build/release/pennory)
    read -r setup_ms wait_ms < <(own_figure "$t0" "$line")
    home=$(diary_home)
    read -r t0 paint pss line < <(start_one "$home" build/release/pennory)
    read -r password_ms wait2_ms < <(own_figure "$t0" "$line")
    password_x_ms=$(((paint - t0) / 1000 - wait2_ms))
    read -r t0b paintb pssb _ < <(start_one "$(fresh_home)" almanah)
    almanah_ms=$(((paintb - t0b) / 1000))
    if ((i == 0)); then
        printf 'cold: Pennory setup screen %d ms, password screen %d ms (display: %d ms), %d kB PSS; Almanah %d ms, %d kB PSS (waits %d/%d ms)\n' \
            "$setup_ms" "$password_ms" "$password_x_ms" "$pss" "$almanah_ms" "$pssb" "$wait_ms" "$wait2_ms"
        continue
    fi
    p_setup+=("$setup_ms"); p_password+=("$password_ms"); p_password_x+=("$password_x_ms")
    p_pss+=("$pss"); a_paint+=("$almanah_ms"); a_pss+=("$pssb")
done

ps=$(printf '%s\n' "${p_setup[@]}" | median)
pp=$(printf '%s\n' "${p_password[@]}" | median)
px=$(printf '%s\n' "${p_password_x[@]}" | median)
pm=$(printf '%s\n' "${p_pss[@]}" | median)
ap=$(printf '%s\n' "${a_paint[@]}" | median)
am=$(printf '%s\n' "${a_pss[@]}" | median)
echo
echo "Medians of $runs warm starts:"
printf '  (a) first screen painted, less the deliberate wait: Pennory setup screen %d ms, password screen %d ms (display watcher: %d ms); Almanah %d ms\n' "$ps" "$pp" "$px" "$ap"
awk -v p="$pp" -v s="$ps" -v a="$ap" 'BEGIN {printf "      ratio to Almanah: password screen %.2f, setup screen %.2f (target: at most 150 ms)\n", p / a, s / a}'
printf '  (b) PSS: Pennory at its password screen %d kB; Almanah at its main window %d kB\n' "$pm" "$am"
awk -v p="$pm" -v a="$am" 'BEGIN {printf "      ratio to Almanah: %.2f (target: at most 0.6)\n", p / a}'
