#!/usr/bin/env bash
# Runs the command lines a newcomer types, as the README writes them: every line of the
# README's ```sh blocks that runs the tool or the game, every command's --help, and the
# refusals the README promises (one line on stderr, the documented exit status).
#   commands_test.sh README TOOL GAME SERVER EXAMPLE_REPLY
set -uo pipefail
readme=$1 tool=$2 game=$3 server=$4 example=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/ddz-commands-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# want STATUS LABEL COMMAND...: the command exits with STATUS.
want() {
    local status=$1 label=$2
    shift 2
    "$@" >out.txt 2>err.txt
    local got=$?
    [ "$got" -eq "$status" ] || fail "$label: exit $got, want $status: $(head -c 300 err.txt)"
}

# refused STATUS NEEDLE COMMAND...: exits with STATUS and says why in one line naming NEEDLE.
refused() {
    local status=$1 needle=$2
    shift 2
    want "$status" "$*" "$@"
    [ "$(wc -l <err.txt)" -eq 1 ] || fail "$*: want one line on stderr, got: $(cat err.txt)"
    grep -qF -- "$needle" err.txt || fail "$*: the message does not name '$needle': $(cat err.txt)"
}

# 1. The README's lines, with ./play.sh tool / game standing for the built programs.
as_tool="./play.sh tool" as_game="./play.sh game"
lines=0
while IFS= read -r line; do
    case "$line" in
        *"./play.sh tool"* | *"./play.sh game"*) ;;
        *) fail "README line the test cannot run: $line"; continue ;;
    esac
    cmd=${line//"$as_tool"/\"$tool\"}
    cmd=${cmd//"$as_game"/\"$game\"}
    want 0 "README: $line" bash -o pipefail -c "$cmd"
    lines=$((lines + 1))
done < <(awk '/^```sh$/ {on = 1; next} /^```/ {on = 0} on && NF' "$readme")
[ "$lines" -ge 5 ] || fail "found only $lines README lines to run"

# 2. Every command of the tool answers --help (and help CMD) with its usage, exit 0, and
# the README's table names it.
commands=$("$tool" help | awk '/^commands:/ {on = 1; next} on && NF {print $1}')
[ -n "$commands" ] || fail "ddz-tool help lists no commands"
for c in $commands; do
    for form in "$c --help" "$c -h" "help $c"; do
        # shellcheck disable=SC2086
        want 0 "ddz-tool $form" "$tool" $form
        grep -q "^usage: ddz-tool $c" out.txt || fail "ddz-tool $form: no usage line"
    done
    grep -qF -- "| \`$c " "$readme" || fail "the README's table of commands lacks $c"
done
want 0 "ddz-game --help" "$game" --help
want 0 "ddz-switch-server --help" "$server" --help
grep -q "Freedom_1" out.txt || fail "ddz-switch-server --help does not describe the reply"

# 3. What the README promises to refuse.
echo "a file, not a folder" >file
refused 2 "file/x" "$tool" sim --hands 1 --folder file/x
refused 2 "file/x" "$tool" sim --hands 1 --log file/x
refused 2 "1050" "$tool" sim --hands 1 --mode 1050
refused 2 "4120" "$tool" sim --hands 1 --mode 4120
refused 2 "3/0" "$tool" sim --hands 1 --shuffle-prob 3/0
refused 2 "5/2" "$tool" sim --hands 1 --shuffle-prob 5/2
refused 2 "'11'" "$tool" classify 11
refused 2 "classic5" "$tool" deal --generator classic5
refused 2 "file/x" "$game" --headless --out file/x --seconds 1 --screenshot-every 1
refused 2 "missing.json" "$server" --file missing.json
echo '{"Freedom_1": {"w": 2}}' >bad.json
refused 2 "bad.json" "$server" --file bad.json

# A good reply starts the server (on a free port); it is stopped again at once.
"$server" --file "$example" --port 0 >server.txt 2>&1 &
pid=$!
for _ in $(seq 50); do
    grep -q "^serving" server.txt && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
grep -q "^serving" server.txt || fail "ddz-switch-server did not start on the example: $(cat server.txt)"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "ran $lines README lines, the help of $(echo $commands | wc -w) commands and the refusals"
