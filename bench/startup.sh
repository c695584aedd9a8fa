#!/usr/bin/env bash
# Start-up benchmark, run on demand (never by the tests): Pennory against Almanah, another
# desktop diary, started the same way in the same run, steady state against steady state.
#
# Conditions, the same for both programs:
#   - one Xvfb display that lives for the whole run, as a desktop's display does (-noreset: a
#     server that resets whenever its last client leaves would throw away what programs keep on
#     it between starts, GTK's choice of visuals among them, and make every start a first one);
#   - each program has one home folder for the whole run, and one first start on it that is
#     reported apart and kept out of the figures: the one-off work of a first start (caches,
#     a new database, the visuals above) is not what a person waits for every day;
#   - no session bus: the bus address names a socket nobody listens on, so that neither
#     program starts a bus of its own through X11 autolaunch;
#   - each start runs in a session of its own; it and everything it started have exited, and
#     their pages are gone, before the next start begins.
#
# Figures, medians over the timed starts with their spread (lowest-highest):
#   (a) the work until the first screen is painted: from exec to the end of the first paint of
#       the first screen after the splash screen, less the deliberate wait (about 950 ms)
#       between that screen's routing and the window being shown, both reported by the program
#       itself (PENNORY_STARTUP_TIMING). Almanah's figure is exec to the first drawing into
#       its window, seen through the display's DAMAGE extension; the same watcher also gives
#       Pennory's, as a cross-check of the program's own line.
#   (b) the memory, read from /proc/<pid>/smaps_rollup a few seconds after the first paint:
#       RSS, PSS and USS (the pages no other process maps: what ending the program gives back).
#       Pennory at its password screen (a diary set up beforehand), Almanah at its main window.
#   (c) Pennory's memory at its password screen by mapping, so that a change shows where it
#       lands, and the mappings that weigh most.
#
# Usage: bench/startup.sh [timed starts, default 7]
# PENNORY_BENCH_BINARY names another build of the program to measure (a before/after pair).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
pennory=${PENNORY_BENCH_BINARY:-build/release/pennory}
# Seconds between the first paint and the memory reading.
settle=3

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
    Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    if kill -0 "$xvfb_pid" 2>/dev/null; then
        display=":$n"
        break
    fi
done
[[ -n $display ]] || { echo "could not start Xvfb" >&2; exit 1; }

new_home() {
    local home
    home=$(mktemp -d "$work/home.XXXXXX")
    mkdir -p "$home/Documents" "$home/.config" "$home/.local/share" "$home/run"
    chmod 700 "$home/run"
    echo "$home"
}

# A set-up diary with a few entries, written through the program's own state.
diary_home() {
    local home
    home=$(new_home)
    echo "benchmark password" | env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" PATH="$PATH" \
        build/release/tests/save-loop --saves 30 >/dev/null
    echo "$home"
}

# Waits until no process of the session remains, ending any that outlived its leader.
end_session() {
    local sid=$1 pid
    for _ in $(seq 100); do
        local left
        left=$(ps -o pid= -s "$sid" || true)
        [[ -z $left ]] && return 0
        for pid in $left; do kill "$pid" 2>/dev/null || true; done
        sleep 0.05
    done
    echo "processes of session $sid did not end" >&2
    exit 1
}

# Starts one program on a home and writes, under the given name in $work:
#   .result  "<exec us> <painted us> <rss kB> <pss kB> <uss kB>"
#   .line    the program's own timing line (Pennory's), if any
#   .smaps   its /proc/<pid>/smaps at the memory reading
start_one() {
    local name=$1 home=$2
    shift 2
    local out="$work/$name"
    DISPLAY="$display" "$work/first-paint" 30 >"$out.paint" &
    local watcher=$!
    until grep -q ready "$out.paint" 2>/dev/null; do sleep 0.01; done
    (
        echo "${EPOCHREALTIME/./}" >"$out.t0"
        # Not a group leader (no job control here), so setsid makes the session without a fork:
        # the program keeps this process's id.
        exec setsid env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" \
            XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" \
            DBUS_SESSION_BUS_ADDRESS="unix:path=$home/run/no-bus" PATH="$PATH" \
            DISPLAY="$display" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb PENNORY_STARTUP_TIMING=1 \
            NO_AT_BRIDGE=1 "$@"
    ) >/dev/null 2>"$out.err" &
    local program=$!
    wait "$watcher" || { echo "no paint seen: $*" >&2; cat "$out.err" >&2; exit 1; }
    sleep "$settle"
    local memory
    memory=$(awk '/^Rss:/ {r = $2} /^Pss:/ {p = $2} /^Private_(Clean|Dirty):/ {u += $2}
                  END {print r, p, u}' "/proc/$program/smaps_rollup")
    cp "/proc/$program/smaps" "$out.smaps"
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    end_session "$program"
    echo "$(cat "$out.t0") $(awk '/painted/ {print $2}' "$out.paint") $memory" >"$out.result"
    grep '^Startup timing' "$out.err" >"$out.line" || true
}

# From the program's own line: the time to the first paint less the deliberate wait, and the
# wait, in ms; the screen must be the expected one.
own_figure() { # name expected-route
    local line t0
    line=$(cat "$work/$1.line")
    read -r t0 _ <"$work/$1.result"
    if [[ $line != "Startup timing: $2 screen"*"paint done at"* ]]; then
        echo "Pennory printed no timing line for its $2 screen: '$line'" >&2
        cat "$work/$1.err" >&2
        exit 1
    fi
    local routed shown painted
    routed=$(sed -E 's/.*routed at ([0-9]+) us.*/\1/' <<<"$line")
    shown=$(sed -E 's/.*shown at ([0-9]+) us.*/\1/' <<<"$line")
    painted=$(sed -E 's/.*paint done at ([0-9]+) us.*/\1/' <<<"$line")
    echo "$(((painted - t0 - (shown - routed)) / 1000)) $(((shown - routed) / 1000))"
}

# "median (lowest-highest)" of the numbers on standard input.
spread() {
    sort -n | awk '{a[NR] = $1}
        END {m = (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2)
             printf "%d (%d-%d)", m, a[1], a[NR]}'
}
median() { spread | cut -d' ' -f1; }
column_of() { # file-glob column
    local f
    for f in $1; do awk -v c="$2" '{print $c}' "$f"; done
}

# Pennory's memory by mapping: RSS, PSS and USS in kB, the median over the given smaps files
# for each kind of mapping, then the mappings that weigh most.
breakdown() {
    awk '
        function kind(path) {
            if (path ~ /libQt6|\/qt6\/plugins\//) return "Qt libraries and plugins"
            if (path ~ /\/fonts\/|\.(ttf|ttc|otf|pfb|pfa)$/) return "fonts"
            if (path ~ /\.so(\.[0-9.]+)?$/) return "other libraries"
            if (path == "[heap]") return "heap (the main allocator arena)"
            if (path == "" || path ~ /^\[(stack|anon)/) return "anonymous (arenas, stacks, large blocks)"
            if (path ~ /\/pennory[^\/]*$/) return "the program"
            return "other (data files, shared memory, kernel)"
        }
        function median(list,    n, a, i, j, t) {
            n = split(list, a, " ")
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return (n % 2) ? a[(n + 1) / 2] : int((a[n / 2] + a[n / 2 + 1]) / 2)
        }
        FNR == 1 { run++ }
        $1 ~ /^[0-9a-f]+-[0-9a-f]+$/ {
            path = ""
            for (i = 6; i <= NF; i++) path = path (i > 6 ? " " : "") $i
            k = kind(path)
            kinds[k] = 1; paths[path] = 1
            next
        }
        /^Rss:/ { rss[run, k] += $2; prss[run, path] += $2 }
        /^Pss:/ { pss[run, k] += $2; ppss[run, path] += $2 }
        /^Private_(Clean|Dirty):/ { uss[run, k] += $2; puss[run, path] += $2 }
        END {
            for (k in kinds) {
                r = p = u = ""
                for (i = 1; i <= run; i++) { r = r " " rss[i, k] + 0; p = p " " pss[i, k] + 0; u = u " " uss[i, k] + 0 }
                printf "K %d %d %d %s\n", median(r), median(p), median(u), k
            }
            for (m in paths) {
                r = p = u = ""
                for (i = 1; i <= run; i++) { r = r " " prss[i, m] + 0; p = p " " ppss[i, m] + 0; u = u " " puss[i, m] + 0 }
                printf "M %d %d %d %s\n", median(r), median(p), median(u), (m == "" ? "(anonymous)" : m)
            }
        }' "$@" >"$work/breakdown"
    printf '      %-44s %8s %8s %8s\n' "kind of mapping" "RSS kB" "PSS kB" "USS kB"
    grep '^K' "$work/breakdown" | sort -k3,3nr |
        awk '{n = $0; sub(/^K [0-9]+ [0-9]+ [0-9]+ /, "", n); printf "      %-44s %8d %8d %8d\n", n, $2, $3, $4}'
    echo "      the mappings that weigh most (PSS):"
    grep '^M' "$work/breakdown" | sort -k3,3nr | head -15 |
        awk '{n = $0; sub(/^M [0-9]+ [0-9]+ [0-9]+ /, "", n); printf "      %-60s %8d %8d %8d\n", n, $2, $3, $4}'
}

echo "Display $display; $runs timed starts of each, after one first start of each on its home"
setup_home=$(new_home)
password_home=$(diary_home)
almanah_home=$(new_home)
for ((i = 0; i <= runs; i++)); do
    # The three alternate, so that a change in the machine's load touches all of them.
    start_one "setup.$i" "$setup_home" "$pennory"
    start_one "password.$i" "$password_home" "$pennory"
    start_one "almanah.$i" "$almanah_home" almanah
    read -r setup_ms _ < <(own_figure "setup.$i" Setup)
    read -r password_ms wait_ms < <(own_figure "password.$i" Password)
    read -r t0 paint rss pss uss <"$work/password.$i.result"
    echo "$password_ms $(((paint - t0) / 1000 - wait_ms)) $setup_ms $rss $pss $uss" >"$work/p.$i"
    read -r t0 paint rss pss uss <"$work/almanah.$i.result"
    echo "$(((paint - t0) / 1000)) $rss $pss $uss" >"$work/a.$i"
    if ((i == 0)); then
        read -r pp px ps pr pp2 pu <"$work/p.0"
        read -r ap ar ap2 au <"$work/a.0"
        printf 'First starts (kept out of the figures): Pennory setup screen %d ms, password screen %d ms, RSS/PSS/USS %d/%d/%d kB; Almanah %d ms, RSS/PSS/USS %d/%d/%d kB\n' \
            "$ps" "$pp" "$pr" "$pp2" "$pu" "$ap" "$ar" "$ap2" "$au"
        rm "$work/p.0" "$work/a.0"
    fi
done

mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
mb_spread() { # "median (low-high)" in kB -> MB
    sed -E 's/[()-]/ /g' <<<"$1" | awk '{printf "%.1f MB (%.1f-%.1f)", $1 / 1024, $2 / 1024, $3 / 1024}'
}
p_files="$work/p.[1-9]*"
a_files="$work/a.[1-9]*"
pp=$(column_of "$p_files" 1 | median)
ps=$(column_of "$p_files" 3 | median)
ap=$(column_of "$a_files" 1 | median)
p_uss=$(column_of "$p_files" 6 | median)
a_uss=$(column_of "$a_files" 4 | median)
echo
echo "Medians of $runs timed starts (lowest-highest), on this machine as it is loaded now:"
echo "  (a) first screen painted, less Pennory's deliberate wait, in ms:"
echo "      Pennory password screen $(column_of "$p_files" 1 | spread), display watcher $(column_of "$p_files" 2 | spread)"
echo "      Pennory setup screen    $(column_of "$p_files" 3 | spread)"
echo "      Almanah main window     $(column_of "$a_files" 1 | spread)"
awk -v p="$pp" -v s="$ps" -v a="$ap" 'BEGIN {
    printf "      ratio to Almanah: password screen %.2f, setup screen %.2f\n", p / a, s / a
    printf "      target (at most 150 ms and 0.6x Almanah): password screen %s, setup screen %s\n",
        (p <= 150 && p / a <= 0.6) ? "met" : "not met", (s <= 150 && s / a <= 0.6) ? "met" : "not met"
}'
echo "  (b) memory, Pennory at its password screen and Almanah at its main window, $settle s after the first paint:"
for column in "RSS 4 2" "PSS 5 3" "USS 6 4"; do
    read -r label pc ac <<<"$column"
    pv=$(column_of "$p_files" "$pc" | spread)
    av=$(column_of "$a_files" "$ac" | spread)
    printf '      %s  Pennory %-24s Almanah %-24s ratio %s\n' "$label" "$(mb_spread "$pv")" "$(mb_spread "$av")" \
        "$(awk -v p="${pv%% *}" -v a="${av%% *}" 'BEGIN {printf "%.2f", p / a}')"
done
awk -v p="$p_uss" -v a="$a_uss" 'BEGIN {
    printf "      target (USS at most 1.0x Almanah): %.2f, %s\n", p / a, (p / a <= 1.0) ? "met" : "not met"
}'
echo "  (c) Pennory at its password screen by mapping (medians):"
breakdown "$work"/password.[1-9]*.smaps
echo "      Pennory $(mb "$p_uss") MB USS in all; Almanah $(mb "$a_uss") MB"
