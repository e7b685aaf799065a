# The steps of the set-up, sourced by the scripts: each shows one line on standard error and keeps the output of its
# commands in a log of build/logs, whose end and name it shows when the step fails.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
logs=$root/build/logs

# fresh_log LOG: empties the log LOG of build/logs, or makes it.
fresh_log() {
    mkdir -p "$logs"
    : >"$logs/$1"
}

# step TITLE LOG COMMAND...: shows TITLE, and runs COMMAND with all that it prints added to the log LOG.
step() {
    local title=$1 log=$logs/$2 status=0
    shift 2
    mkdir -p "$logs"
    echo "$title" >&2
    "$@" >>"$log" 2>&1 </dev/null || status=$?
    ((status)) || return 0
    {
        echo "That failed (exit status $status). The end of its log:"
        tail -n 25 "$log" | sed 's/^/    /'
        echo "The whole log is $log"
    } >&2
    return "$status"
}

# Passes the build's output to standard error, less the lines that every build prints even when nothing is out of
# date, and the status lines that CMake prints where the build runs it again, as after a pull, which stay in the
# build's log with the rest; its warnings and errors are shown. On a terminal the steps share one line, which the next
# step overwrites; elsewhere one line in ten is shown.
show_progress() {
    local line width shown=0 tenth=-1 built total
    width=$(tput cols 2>/dev/null || echo 80)
    while IFS= read -r line; do
        case $line in
            *'Re-checking globbed directories...' | 'ninja: no work to do.' | '-- '*) ;;
            '['[0-9]*/[0-9]*']'*)
                if [[ -t 2 ]]; then
                    printf '\r\e[K%s' "${line:0:width-1}" >&2
                    shown=1
                else
                    built=${line#[} built=${built%%/*} total=${line#*/} total=${total%%]*}
                    if ((total && built * 10 / total > tenth)); then
                        tenth=$((built * 10 / total))
                        printf '%s\n' "$line" >&2
                    fi
                fi
                ;;
            *)
                ((shown)) && printf '\n' >&2
                shown=0
                printf '%s\n' "$line" >&2
                ;;
        esac
    done
    ((shown)) && printf '\n' >&2
    return 0
}

# build_targets PRESET [TARGET...]: builds, with its progress and what the compiler says on standard error and all of
# its output in build/logs/build-PRESET.log.
build_targets() {
    local preset=$1 log=$logs/build-$1.log status=0
    shift
    mkdir -p "$logs"
    local targets=()
    (($#)) && targets=(--target "$@")
    cmake --build --preset "$preset" "${targets[@]}" 2>&1 </dev/null | tee "$log" | show_progress || status=$?
    ((status)) || return 0
    echo "The build failed (exit status $status). The whole log is $log" >&2
    return "$status"
}
