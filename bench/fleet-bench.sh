#!/usr/bin/env bash
# Times emptytrigger-cli over a network link, where a shop's database sits
# behind a slow line and each round trip costs more than the work it
# carries: a private Firebird 3 server on loopback, with link-proxy in front
# of it delaying every piece of data by a fixed one-way delay and counting
# the round trips. It asserts nothing; it prints figures and ratios.
#
# One database (a fresh copy of the demo database each time, forced writes
# on, the 108 listed triggers present), through the proxy with 0 ms and with
# 10 ms one-way (0 ms also goes through the proxy, so that its round trips
# are counted the same way):
#   plan                emptytrigger-cli plan, which reads every listed
#                       trigger with one statement
#   isql probes         isql-fb with the window's 108 probes, one statement
#                       per pair, as plan read them before
#   run                 emptytrigger-cli run, with its backup, and --no-backup
#   isql script         isql-fb with the same 108 probes and 108 drops, each
#                       drop committed on its own (AUTODDL), as run commits
#   run --atomic        with --no-backup, and with its backup
# and what bounds any removal from below:
#   attach only         isql-fb attaching and detaching, nothing else
#   drops, one COMMIT   isql-fb with the 108 drops in one EXECUTE BLOCK, as
#                       run --atomic sends them, committed once; isql's
#                       statistics give the time of that COMMIT alone
# The floor of an atomic run at 10 ms is its own round trips times 20 ms
# plus that one commit at 0 ms: what the line and the server's disk take
# whatever the client does.
# A fleet of 50 such databases at 10 ms one-way: fleet run --atomic
# --no-backup with --parallel 1, 4, 8 and 16.
#
# Usage: bench/fleet-bench.sh [BUILD_DIR] [ROUNDS]   (default: build 3)
# The single-database figures are the median of ROUNDS rounds; the fleet is
# run once per --parallel value, since the fleet at --parallel 1 takes about
# as long as all the rounds of the atomic runs together and its figure
# moves little from one run to the next. The per-statement runs at 10 ms
# take most of the time: about 20 s each.
#
# Runs as root: the server runs as the firebird user, as Debian's does,
# and the databases are handed to that user. The server is a private one of
# scripts/firebird-test-server.sh (private-start) on a free loopback port,
# with its own configuration, security database and lock files, so nothing
# reaches a server already running or the test runs using it; the programs
# log in as its test owner, whose password reaches them only through their
# environment. The trap stops the server and the proxies and removes every
# file.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-3}
# shellcheck source=bench/bench-common.sh
. "$root/bench/bench-common.sh"
shops=50
cli=$build/bin/emptytrigger-cli
proxy=$build/bin/link-proxy
isql=${ISQL:-isql-fb}
test_server=$root/scripts/firebird-test-server.sh
run_user=firebird
host=127.0.0.1
for program in "$cli" "$proxy"; do
    [[ -x $program ]] || { echo "no $program: build first (cmake --build build -j2)" >&2; exit 1; }
done
[[ $(id -u) -eq 0 ]] || { echo "run as root: the server runs as the $run_user user" >&2; exit 1; }
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "ROUNDS must be a whole number from 1" >&2; exit 1; }

work=$(mktemp -d)
data=
server_port=
server_started=false
proxy_pids=()
cleanup() {
    local pid
    for pid in "${proxy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # Each step whatever the one before it came to: the shared server's
    # count of runs must go down once the private server is gone.
    if [[ -n $server_port ]]; then "$test_server" private-stop "$server_port" >/dev/null 2>&1 || true; fi
    if [[ -n $data ]]; then rm -rf "$data"; fi
    if $server_started; then "$test_server" stop >/dev/null 2>&1 || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

accepting() { (exec 3<>"/dev/tcp/$host/$1") 2>/dev/null; }
# A loopback port nothing listens on. Another program may take it before we
# bind it; the start then fails and says so.
free_port() {
    local port
    while true; do
        port=$((20000 + RANDOM % 40000))
        [[ -z $(ss -Htln "sport = :$port") ]] && { echo "$port"; return; }
    done
}
wait_accepting() {
    for _ in $(seq 200); do
        accepting "$1" && return 0
        kill -0 "$2" 2>/dev/null || break
        sleep 0.1
    done
    echo "nothing listens on $host:$1; see $3" >&2
    exit 1
}

# The demo database, built with the embedded engine, as the template of
# every copy.
ISQL=$isql "$root/scripts/create-pos-database.sh" "$work/demo.fdb" >/dev/null

# The private server, whose test users log in with the shared test
# server's passwords; the databases go where the servers open them.
"$test_server" start >/dev/null
server_started=true
# Set before the start, so that the cleanup removes what a start that
# failed halfway made.
server_port=$(free_port)
"$test_server" private-start "$server_port" >/dev/null
# shellcheck disable=SC1091
. "${EMPTYTRIGGER_SERVER_DIR:-/tmp/emptytrigger-server}/server.env"
user=$FB_TEST_OWNER
password=$(<"$FB_TEST_OWNER_PASSWORD_FILE")
data=$FB_TEST_DATA_DIR/fleet-bench-$$
install -d -o "$run_user" -g "$run_user" -m 0770 "$data"
# The demo's tables are SYSDBA's: the owner may drop their triggers.
"$isql" -q -b -user SYSDBA "$work/demo.fdb" <<<"GRANT ALTER ANY TABLE TO $user; COMMIT;" >/dev/null

# One proxy per delay; each counts the round trips of everything sent through it.
declare -A proxy_port
start_proxy() {
    local delay=$1 port
    port=$(free_port)
    "$proxy" "$port" "$server_port" "$delay" "$work/trips-$delay" >"$work/proxy-$delay.log" 2>&1 &
    proxy_pids+=($!)
    wait_accepting "$port" "$!" "$work/proxy-$delay.log"
    proxy_port[$delay]=$port
}
delays=(0 10)
for delay in "${delays[@]}"; do start_proxy "$delay"; done
trips() { cat "$work/trips-$1"; }

write_definitions "$work" "$host/$server_port:$data/POSDATA.FDB" "$user"
# The program's own sources only: no registry file of the user's. The
# password reaches the programs through their environment alone.
export EMPTYTRIGGER_REGISTRY=$work/no-registry.ini
export EMPTYTRIGGER_PASSWORD=$password ISC_USER=$user ISC_PASSWORD=$password
unset ISC_ROLE

# The statements the window sends, each probe followed by its drop. The
# floor's scripts hold the drops alone, in one EXECUTE BLOCK as run --atomic
# sends them, committed once.
list=$(removal_list)
window_statements "$list" drops >"$work/run.sql"
window_statements "$list" >"$work/probes.sql"
{
    printf 'SET AUTODDL OFF;\nSET TERM ^ ;\nEXECUTE BLOCK AS\nBEGIN\n'
    while read -r _ trigger; do echo "  EXECUTE STATEMENT 'DROP TRIGGER $trigger';"; done <<<"$list"
    # isql's statistics give the commit's own time, as the client sees it.
    printf 'END^\nSET TERM ; ^\nSET STATS ON;\nCOMMIT;\n'
} >"$work/drops-block.sql"
: >"$work/attach.sql"

copies=0
# fresh FILE: a new copy of the demo database at FILE, the server's to open.
fresh() {
    cp "$work/demo.fdb" "$1"
    chown "$run_user:$run_user" "$1"
    chmod 0660 "$1"
}

cli_args=(--connections "$work/dbxconnections.ini" --drivers "$work/dbxdrivers.ini")
cases=(plan isql_probes run_backup run_nobackup isql_run atomic_nobackup atomic_backup attach drops_block)
# invoke CASE DATABASE: the command of that case on that database string.
invoke() {
    case $1 in
        plan) "$cli" "${cli_args[@]}" --database "$2" plan ;;
        isql_probes) "$isql" -q -b -i "$work/probes.sql" "$2" ;;
        run_backup) "$cli" "${cli_args[@]}" --database "$2" run --backup "$work/run-backup.sql" ;;
        run_nobackup) "$cli" "${cli_args[@]}" --database "$2" run --no-backup ;;
        isql_run) "$isql" -q -b -i "$work/run.sql" "$2" ;;
        atomic_nobackup) "$cli" "${cli_args[@]}" --database "$2" run --atomic --no-backup ;;
        atomic_backup) "$cli" "${cli_args[@]}" --database "$2" run --atomic --backup "$work/atomic-backup.sql" ;;
        attach) "$isql" -q -b -i "$work/attach.sql" "$2" ;;
        drops_block) "$isql" -q -b -i "$work/drops-block.sql" "$2" ;;
    esac
}
# measure CASE DELAY: runs the case on a fresh copy through the proxy of
# that delay, in the working folder, and adds its microseconds and round
# trips to the figures. Each copy has a name of its own, so that no file the
# server had open is ever replaced under it. A failing command ends the
# benchmark, since its time would mean nothing.
declare -A times count
measure() {
    local name=$1 delay=$2 db start end before after
    rm -f "$work"/*-backup.sql "$data"/db-*.fdb
    copies=$((copies + 1))
    db=$data/db-$copies.fdb
    fresh "$db"
    before=$(trips "$delay")
    start=$(now)
    (cd "$work" && invoke "$name" "$host/${proxy_port[$delay]}:$db" >"$work/out" 2>"$work/err") ||
        { cat "$work/err" >&2; exit 1; }
    end=$(now)
    after=$(trips "$delay")
    times[$name/$delay]+="$(((end - start) / 1000)) "
    # At 10 ms the statistics' own calls to the server would add their
    # round trips to the commit's figure.
    if [[ $name == drops_block && $delay == 0 ]]; then
        times[commit/$delay]+="$(awk '/Elapsed time=/ { t = $3 } END { printf "%d", t * 1000000 }' "$work/out") "
    fi
    count[$name/$delay]=$((after - before))
}

for ((round = 1; round <= rounds; round++)); do
    for delay in "${delays[@]}"; do
        for name in "${cases[@]}"; do measure "$name" "$delay"; done
    done
done
rm -f "$data"/db-*.fdb

# median of the microseconds given, in milliseconds
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'; }
ms() { median <<<"${times[$1]}"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
# the time the round trips alone take at DELAY ms one-way
latency() { awk -v n="$1" -v d="$2" 'BEGIN { printf "%.1f", n * 2 * d }'; }

declare -A label=(
    [plan]="emptytrigger-cli plan"
    [isql_probes]="isql-fb script, the 108 probes"
    [run_backup]="emptytrigger-cli run (with backup)"
    [run_nobackup]="emptytrigger-cli run --no-backup"
    [isql_run]="isql-fb script, 108 probes + 108 drops"
    [atomic_nobackup]="emptytrigger-cli run --atomic --no-backup"
    [atomic_backup]="emptytrigger-cli run --atomic (with backup)"
    [attach]="isql-fb, attach and detach only"
    [drops_block]="isql-fb, 108 drops in one EXECUTE BLOCK, COMMIT"
)
echo "one database: a fresh copy of the demo database (forced writes on, 108 listed triggers present)"
echo "on a private Firebird 3 server on $host, always through link-proxy (0 ms: the proxy with no delay),"
echo "median of $rounds rounds; round trips as the proxy counts them; 'latency' is round trips x 2 x delay"
printf "  %-50s %10s %7s   %10s %7s %10s\n" "" "0 ms" "trips" "10 ms" "trips" "latency"
for name in "${cases[@]}"; do
    [[ $name == attach ]] && echo "  what bounds it from below:"
    printf "  %-50s %10s %7s   %10s %7s %10s\n" "${label[$name]}" "$(ms "$name/0")" "${count[$name/0]}" \
        "$(ms "$name/10")" "${count[$name/10]}" "$(latency "${count[$name/10]}" 10)"
done
printf "  %-50s %10s   (isql's statistics, in 1 ms steps)\n" "  its COMMIT alone, at 0 ms" "$(ms commit/0)"
# The least any removal can take at 10 ms: the atomic run's own round trips
# on the line, plus the one commit of the drops on the server.
floor10=$(awk -v l="$(latency "${count[atomic_nobackup/10]}" 10)" -v c="$(ms commit/0)" 'BEGIN { printf "%.1f", l + c }')
printf "  %-50s %10s   (the atomic run's %s round trips x 20 ms + one commit at 0 ms)\n" \
    "floor of an atomic run at 10 ms" "$floor10" "${count[atomic_nobackup/10]}"

# The fleet: 50 shops, each its own database, all through the 10 ms proxy.
parallels=(1 4 8 16)
targets=$work/shops.ini
shop_keys='DriverName=Interbase\nUser_Name='"$user"'\nSQLDialect=3\nBlobSize=-1\nWaitOnLocks=True\nInterbase TransIsolation=ReadCommited'
declare -A fleet_times fleet_trips
for parallel in "${parallels[@]}"; do
    rm -f "$data"/shop-*.fdb "$work/fleet.jsonl"
    : >"$targets"
    for ((shop = 1; shop <= shops; shop++)); do
        file=$data/shop-$parallel-$shop.fdb
        fresh "$file"
        printf "[SHOP%02d]\nDatabase=%s\n$shop_keys\n\n" "$shop" "$host/${proxy_port[10]}:$file" >>"$targets"
    done
    before=$(trips 10)
    start=$(now)
    (cd "$work" && "$cli" --drivers "$work/dbxdrivers.ini" fleet run --targets "$targets" --parallel "$parallel" \
        --atomic --no-backup --report "$work/fleet.jsonl" >/dev/null 2>"$work/err") ||
        { cat "$work/err" >&2; exit 1; }
    end=$(now)
    after=$(trips 10)
    fleet_times[$parallel]=$(((end - start) / 1000))
    fleet_trips[$parallel]=$((after - before))
done
rm -f "$data"/shop-*.fdb

echo
echo "a fleet of $shops databases at 10 ms one-way: fleet run --atomic --no-backup, once each"
printf "  %-50s %10s %12s %12s\n" "" "s" "trips/shop" "50/N x one"
one=$(ms atomic_nobackup/10)
declare -A fleet_s
for parallel in "${parallels[@]}"; do
    fleet_s[$parallel]=$(awk -v us="${fleet_times[$parallel]}" 'BEGIN { printf "%.2f", us / 1000000 }')
    printf "  %-50s %10s %12s %12s\n" "--parallel $parallel" "${fleet_s[$parallel]}" \
        "$(awk -v n="${fleet_trips[$parallel]}" -v s="$shops" 'BEGIN { printf "%.1f", n / s }')" \
        "$(awk -v one="$one" -v s="$shops" -v p="$parallel" 'BEGIN { printf "%.2f", int((s + p - 1) / p) * one / 1000 }')"
done
echo "  (50/N x one: ceil(50/N) single atomic runs at 10 ms one after the other, each a whole process)"

echo
echo "ratios and their targets"
printf "  %-58s %8s   %s\n" \
    "run --atomic --no-backup / isql script, 0 ms" "$(ratio "$(ms atomic_nobackup/0)" "$(ms isql_run/0)")" "target <= 0.2" \
    "run --atomic (with backup) / isql script, 0 ms" "$(ratio "$(ms atomic_backup/0)" "$(ms isql_run/0)")" "target <= 0.2" \
    "run --atomic --no-backup / isql script, 10 ms" "$(ratio "$(ms atomic_nobackup/10)" "$(ms isql_run/10)")" "target <= 0.05" \
    "run --atomic (with backup) / isql script, 10 ms" "$(ratio "$(ms atomic_backup/10)" "$(ms isql_run/10)")" "target <= 0.05" \
    "fleet of $shops at 10 ms, --parallel 8, seconds" "${fleet_s[8]}" "target <= 20" \
    "run --atomic --no-backup / run --no-backup, 10 ms" "$(ratio "$(ms atomic_nobackup/10)" "$(ms run_nobackup/10)")" "" \
    "run --atomic --no-backup / its floor, 10 ms" "$(ratio "$(ms atomic_nobackup/10)" "$floor10")" "" \
    "plan, round trips at 10 ms" "${count[plan/10]}" "target <= 30" \
    "plan / isql probes, 10 ms" "$(ratio "$(ms plan/10)" "$(ms isql_probes/10)")" ""
