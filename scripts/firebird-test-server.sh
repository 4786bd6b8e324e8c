#!/usr/bin/env bash
# The Firebird 3 server that tests use for what only a real server shows: a
# password that is refused, a host that does not answer, a user who may not
# drop a trigger. Everything else is tested with the embedded engine.
#
#   firebird-test-server.sh start   make sure the Debian server listens on
#                                   127.0.0.1:3050, create the test users and
#                                   write the env file described below
#   firebird-test-server.sh stop    undo what start did, once the last run
#                                   that started it stops it
#
# The init system is not usable where the tests run, so the server binary is
# started directly, in the background, as the firebird user. A server that
# was already running is used as it is and never stopped by this script.
#
# Several test runs (different build trees) may share the server, so start
# and stop keep a count of the runs using it under a lock: only the last stop
# drops the test users and stops the server it started.
#
# The env file ($EMPTYTRIGGER_SERVER_DIR/server.env, by default
# /tmp/emptytrigger-server/server.env) holds plain KEY=value lines:
#   FB_TEST_HOST, FB_TEST_PORT           where the server listens
#   FB_TEST_DATA_DIR                     a directory owned by firebird where
#                                        tests put their database files
#   FB_TEST_OWNER, FB_TEST_CLERK         the two test users
#   FB_TEST_OWNER_PASSWORD_FILE,         files (mode 0600) holding each
#   FB_TEST_CLERK_PASSWORD_FILE          user's password, without a newline
#
# The SYSDBA password is read from the Debian file below and only ever handed
# to isql through its environment, never printed or put on a command line.
set -euo pipefail

me=$(basename "$0")
state_dir=${EMPTYTRIGGER_SERVER_DIR:-/tmp/emptytrigger-server}
host=127.0.0.1
port=3050
sysdba_file=/etc/firebird/3.0/SYSDBA.password
server_bin=/usr/sbin/firebird
run_user=firebird
isql=${ISQL:-isql-fb}
users=(ET_OWNER ET_CLERK)
start_timeout=20

env_file=$state_dir/server.env
data_dir=$state_dir/data
admin_db=$data_dir/admin.fdb
pid_file=$state_dir/server.pid   # exists only while a server we started runs
count_file=$state_dir/runs
log_file=$state_dir/server.log

say() { echo "$me: $*"; }
die() { echo "$me: $*" >&2; exit 1; }

accepting() { (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; }

our_server_pid() {
    [[ -f $pid_file ]] || return 1
    local pid
    pid=$(<"$pid_file")
    [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$server_bin" ]] || return 1
    echo "$pid"
}

password_file() { echo "$state_dir/$(tr '[:upper:]' '[:lower:]' <<<"$1").password"; }

# Runs isql as SYSDBA with the given arguments and SQL from stdin.
as_sysdba() {
    [[ -r $sysdba_file ]] || die "cannot read $sysdba_file (run as root)"
    (
        set -a
        # shellcheck disable=SC1090
        . "$sysdba_file"
        set +a
        exec "$isql" -q -b "$@"
    )
}

start_server() {
    [[ -x $server_bin ]] || die "$server_bin is missing (install firebird3.0-server)"
    rm -f "$pid_file"
    # A new session keeps the server out of the caller's process group;
    # closing the standard streams lets the caller (ctest) finish while the
    # server runs on, and closing the lock lets the next start or stop take it.
    setsid setpriv --reuid="$run_user" --regid="$run_user" --init-groups \
        "$server_bin" </dev/null >"$log_file" 2>&1 9>&- &
    local pid=$!
    echo "$pid" >"$pid_file"

    local waited=0
    until accepting; do
        # An exited child stays a zombie until this script ends.
        if [[ $(ps -o stat= -p "$pid" || true) != [^Z]* ]]; then
            rm -f "$pid_file"
            die "the server exited at start; see $log_file and /var/log/firebird"
        fi
        if ((waited >= start_timeout * 10)); then
            stop_server
            die "the server did not accept connections on $host:$port within ${start_timeout}s"
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    our_server_pid >/dev/null || die "pid $pid is not $server_bin; is another server on $host:$port?"
    say "started $server_bin (pid $pid) on $host:$port"
}

stop_server() {
    local pid
    pid=$(our_server_pid) || { rm -f "$pid_file"; return 0; }
    kill -TERM "$pid"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
    fi
    rm -f "$pid_file"
    say "stopped the server (pid $pid)"
}

create_users() {
    local sql="" user pw_file
    for user in "${users[@]}"; do
        pw_file=$(password_file "$user")
        # Runs sharing the server share the passwords: only the first makes them.
        if [[ ! -s $pw_file ]]; then
            (umask 077 && head -c 64 /dev/urandom | base64 | LC_ALL=C tr -dc 'A-Za-z0-9' | cut -c1-20 | tr -d '\n' >"$pw_file")
        fi
        sql+="CREATE OR ALTER USER $user PASSWORD '$(<"$pw_file")';"$'\n'
    done
    if [[ ! -e $admin_db ]]; then
        as_sysdba <<<"CREATE DATABASE '$host/$port:$admin_db';" >/dev/null
    fi
    as_sysdba "$host/$port:$admin_db" <<<"${sql}COMMIT;" >/dev/null
}

write_env_file() {
    cat >"$env_file.partial" <<EOF
FB_TEST_HOST=$host
FB_TEST_PORT=$port
FB_TEST_DATA_DIR=$data_dir
FB_TEST_OWNER=${users[0]}
FB_TEST_OWNER_PASSWORD_FILE=$(password_file "${users[0]}")
FB_TEST_CLERK=${users[1]}
FB_TEST_CLERK_PASSWORD_FILE=$(password_file "${users[1]}")
EOF
    mv -f "$env_file.partial" "$env_file"
}

drop_users() {
    local sql="" user
    for user in "${users[@]}"; do
        sql+="DROP USER $user;"$'\n'
    done
    as_sysdba "$host/$port:$admin_db" <<<"${sql}COMMIT;" >/dev/null 2>&1 ||
        say "could not drop the test users (already gone?)"
}

run_count() { [[ -s $count_file ]] && cat "$count_file" || echo 0; }

start() {
    install -d -m 0755 "$state_dir"
    install -d -o "$run_user" -g "$run_user" -m 0770 "$data_dir"
    exec 9>"$state_dir/lock"
    flock 9

    if accepting; then
        if our_server_pid >/dev/null; then
            say "the server started earlier is running on $host:$port"
        else
            say "using the Firebird server already running on $host:$port"
        fi
    else
        start_server
    fi
    create_users
    write_env_file
    echo $(($(run_count) + 1)) >"$count_file"
    say "ready; settings in $env_file"
}

stop() {
    [[ -d $state_dir ]] || { say "nothing to stop"; return 0; }
    exec 9>"$state_dir/lock"
    flock 9

    local runs
    runs=$(run_count)
    if ((runs > 1)); then
        echo $((runs - 1)) >"$count_file"
        say "left running for $((runs - 1)) other run(s)"
        return 0
    fi
    if accepting; then
        drop_users
    fi
    stop_server
    rm -f "$env_file" "$count_file" "$log_file" "$state_dir"/*.password
    rm -rf "$data_dir"
    say "stopped"
}

case ${1:-} in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $me start|stop" >&2; exit 2 ;;
esac
