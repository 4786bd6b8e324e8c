#!/usr/bin/env bash
# Times emptytrigger-cli as whole processes against isql running the same
# statements, side by side, each on a fresh copy of the demo database (forced
# writes on, as the demo and a shop's database have them), with the embedded
# engine for both. Prints the median of each over a few rounds, then the
# ratios. It asserts nothing.
#
#   plan           emptytrigger-cli plan: 108 catalog probes, read-only
#   isql probes    isql-fb running the same 108 probes
#   run            emptytrigger-cli run, with its backup: 108 probes, 108
#                  backup entries each made durable, 108 drops
#   run, no backup emptytrigger-cli run --no-backup
#   isql run       isql-fb running the same 108 probes and 108 drops
#
# Usage: bench/cli-bench.sh [BUILD_DIR] [ROUNDS]   (default: build 5)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-5}
# shellcheck source=bench/bench-common.sh
. "$root/bench/bench-common.sh"
cli=$build/bin/emptytrigger-cli
isql=${ISQL:-isql-fb}
[[ -x $cli ]] || { echo "no $cli: build first (cmake --build build -j2)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ISQL=$isql "$root/scripts/create-pos-database.sh" "$work/demo.fdb" >/dev/null

write_definitions "$work" "$work/POSDATA.FDB" sysdba
# The program's own sources only: no registry file of the user's.
export EMPTYTRIGGER_REGISTRY=$work/no-registry.ini
unset EMPTYTRIGGER_PASSWORD

# The statements the window sends: each probe, and for the run each probe
# followed by its drop.
list=$(removal_list)
window_statements "$list" >"$work/probes.sql"
window_statements "$list" drops >"$work/run.sql"

fresh() { cp "$work/demo.fdb" "$work/POSDATA.FDB"; rm -f "$work"/*-backup.sql; }
# Milliseconds that the command takes, output thrown away; a failing command
# ends the benchmark, since its time would mean nothing.
timed() {
    local start end
    start=$(now)
    (cd "$work" && "$@" >/dev/null 2>"$work/err") || { cat "$work/err" >&2; exit 1; }
    end=$(now)
    echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'; }

cli_args=(--connections "$work/dbxconnections.ini" --drivers "$work/dbxdrivers.ini")
declare -A times
for ((round = 1; round <= rounds; round++)); do
    fresh; times[plan]+="$(timed "$cli" "${cli_args[@]}" plan) "
    fresh; times[isql_probes]+="$(timed "$isql" -q -user SYSDBA -i "$work/probes.sql" "$work/POSDATA.FDB") "
    fresh; times[run]+="$(timed "$cli" "${cli_args[@]}" run --backup "$work/$round-backup.sql") "
    fresh; times[run_nobackup]+="$(timed "$cli" "${cli_args[@]}" run --no-backup) "
    fresh; times[isql_run]+="$(timed "$isql" -q -user SYSDBA -i "$work/run.sql" "$work/POSDATA.FDB") "
done

ms() { tr ' ' '\n' <<<"${times[$1]}" | grep . | median; }
plan=$(ms plan) isql_probes=$(ms isql_probes) run=$(ms run) run_nobackup=$(ms run_nobackup) isql_run=$(ms isql_run)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "whole processes on a fresh copy of the demo database (forced writes on), median of $rounds rounds"
printf "  %-40s %9s ms\n" "emptytrigger-cli plan" "$plan" \
    "isql-fb, the same 108 probes" "$isql_probes" \
    "emptytrigger-cli run (with backup)" "$run" \
    "emptytrigger-cli run --no-backup" "$run_nobackup" \
    "isql-fb, the same 108 probes + 108 drops" "$isql_run"
echo "ratios (below 1: emptytrigger-cli is faster)"
printf "  %-40s %9s\n" "plan / isql probes" "$(ratio "$plan" "$isql_probes")" \
    "run with backup / isql run" "$(ratio "$run" "$isql_run")" \
    "run --no-backup / isql run" "$(ratio "$run_nobackup" "$isql_run")" \
    "run with backup / run --no-backup" "$(ratio "$run" "$run_nobackup")"
