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
#   firebird-test-server.sh private-start PORT [legacy]
#       start a server of the caller's own on 127.0.0.1:PORT, or start it
#       again after private-kill, for a test that kills it under its
#       connections. It has its own configuration, security database and
#       lock files, so that nothing done to it reaches the shared server and
#       the runs using that; the test users log in to it with the shared
#       server's passwords (start must have run). It opens the databases in
#       FB_TEST_DATA_DIR like the shared one.
#       With "legacy" (given when the server is first made on that port) it
#       meets clients as the servers before Firebird 3 did: the legacy login
#       alone (AuthServer = Legacy_Auth, which compares only the first 8
#       characters of a password), users kept by the legacy user manager,
#       and no wire encryption.
#   firebird-test-server.sh private-kill PORT
#       end it with SIGKILL, as a crash or a power cut would, and wait until
#       it is gone
#   firebird-test-server.sh private-freeze PORT
#   firebird-test-server.sh private-thaw PORT
#       stop it with SIGSTOP, as a machine that hangs would leave it (the
#       port takes connections, nothing answers), and let it go on again
#   firebird-test-server.sh private-stop PORT
#       stop it and remove what private-start made (the last stop does so
#       as well for any left behind)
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
users=(ET_OWNER ET_CLERK ET_CYRILLIC ET_LATIN)
# What ends each user's random password: the last two users log in with
# letters beyond ASCII, in Cyrillic and in Latin-1's range.
declare -A password_ending=([ET_CYRILLIC]=-пароль [ET_LATIN]=-café)
start_timeout=20

env_file=$state_dir/server.env
data_dir=$state_dir/data
admin_db=$data_dir/admin.fdb
pid_file=$state_dir/server.pid   # exists only while a server we started runs
count_file=$state_dir/runs
log_file=$state_dir/server.log

say() { echo "$me: $*"; }
die() { echo "$me: $*" >&2; exit 1; }

# accepting [PORT]
accepting() { (exec 3<>"/dev/tcp/$host/${1:-$port}") 2>/dev/null; }

# running PID: alive, not a zombie nobody has reaped yet
running() { [[ $(ps -o stat= -p "$1" 2>/dev/null) == [^Z]* ]]; }

# our_server_pid [PID_FILE]: the pid of the running server that file names
our_server_pid() {
    local file=${1:-$pid_file} pid
    [[ -f $file ]] || return 1
    pid=$(<"$file")
    [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$server_bin" ]] || return 1
    running "$pid" || return 1
    echo "$pid"
}

# wait_gone PID TENTHS: false when it still runs after that long
wait_gone() {
    for _ in $(seq "$2"); do
        running "$1" || return 0
        sleep 0.1
    done
    return 1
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
        # The statements' text is UTF-8: a password beyond ASCII is stored
        # as the letters it shows, not as question marks.
        exec "$isql" -q -b -ch UTF8 "$@"
    )
}

# start_server [PORT PID_FILE LOG_FILE]; a private server's root comes in
# through FIREBIRD and FIREBIRD_LOCK.
start_server() {
    local at_port=${1:-$port} at_pid_file=${2:-$pid_file} at_log_file=${3:-$log_file}
    [[ -x $server_bin ]] || die "$server_bin is missing (install firebird3.0-server)"
    rm -f "$at_pid_file"
    # A new session keeps the server out of the caller's process group;
    # closing the standard streams lets the caller (ctest) finish while the
    # server runs on, and closing the lock lets the next start or stop take it.
    # The server turns a database's UTF-8 name into its own locale's
    # character set before it opens the file: under C no name beyond ASCII
    # would open.
    setsid setpriv --reuid="$run_user" --regid="$run_user" --init-groups \
        env LC_ALL=C.UTF-8 "$server_bin" </dev/null >"$at_log_file" 2>&1 9>&- &
    local pid=$!
    echo "$pid" >"$at_pid_file"

    local waited=0
    until accepting "$at_port"; do
        # An exited child stays a zombie until this script ends.
        if ! running "$pid"; then
            rm -f "$at_pid_file"
            die "the server exited at start; see $at_log_file and /var/log/firebird"
        fi
        if ((waited >= start_timeout * 10)); then
            stop_server "$at_pid_file"
            die "the server did not accept connections on $host:$at_port within ${start_timeout}s"
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    our_server_pid "$at_pid_file" >/dev/null || die "pid $pid is not $server_bin; is another server on $host:$at_port?"
    say "started $server_bin (pid $pid) on $host:$at_port"
}

# stop_server [PID_FILE]
stop_server() {
    local at_pid_file=${1:-$pid_file} pid
    pid=$(our_server_pid "$at_pid_file") || { rm -f "$at_pid_file"; return 0; }
    kill -TERM "$pid"
    if ! wait_gone "$pid" 100; then
        kill -KILL "$pid"
        wait_gone "$pid" 100 || true
    fi
    rm -f "$at_pid_file"
    say "stopped the server (pid $pid)"
}

# users_sql [PLUGIN]: the statements that give every test user the password
# in its file, kept by that user manager (Srp unless named), and commit them.
users_sql() {
    local user plugin=${1:-Srp}
    for user in "${users[@]}"; do
        printf "CREATE OR ALTER USER %s PASSWORD '%s' USING PLUGIN %s;\n" "$user" "$(<"$(password_file "$user")")" \
            "$plugin"
    done
    echo "COMMIT;"
}

create_users() {
    local user pw_file
    for user in "${users[@]}"; do
        pw_file=$(password_file "$user")
        # Runs sharing the server share the passwords: only the first makes them.
        if [[ ! -s $pw_file ]]; then
            (umask 077 && { head -c 64 /dev/urandom | base64 | LC_ALL=C tr -dc 'A-Za-z0-9' | cut -c1-20 | tr -d '\n'
                printf '%s' "${password_ending[$user]:-}"; } >"$pw_file")
        fi
    done
    if [[ ! -e $admin_db ]]; then
        as_sysdba <<<"CREATE DATABASE '$host/$port:$admin_db';" >/dev/null
    fi
    users_sql | as_sysdba "$host/$port:$admin_db" >/dev/null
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
FB_TEST_CYRILLIC=${users[2]}
FB_TEST_CYRILLIC_PASSWORD_FILE=$(password_file "${users[2]}")
FB_TEST_LATIN=${users[3]}
FB_TEST_LATIN_PASSWORD_FILE=$(password_file "${users[3]}")
EOF
    mv -f "$env_file.partial" "$env_file"
}

# The Debian server's own root: its engine, plugins and messages, beside the
# client library the server binary links. Where the 32-bit client and engine
# are installed as well, /usr/lib holds a root for each processor, and the
# other one's plugins cannot load into this server.
debian_root() {
    local client root
    client=$(ldd "$server_bin" 2>/dev/null | awk '$1 ~ /^libfbclient/ { print $3 }')
    root=$(dirname "$(readlink -f "$client")")/firebird/3.0
    [[ -n $client && -e $root/firebird.msg ]] ||
        die "no Firebird 3.0 root beside the server's client library (install firebird3.0-server)"
    echo "$root"
}

private_root() {
    [[ ${1:-} =~ ^[0-9]+$ ]] || die "a private server needs a port number"
    echo "$state_dir/private-$1"
}

# Runs a command as the server's user on the private root's own
# configuration, security database and lock files.
in_private_root() {
    local root=$1
    shift
    FIREBIRD=$root FIREBIRD_LOCK=$root/lock setpriv --reuid="$run_user" --regid="$run_user" --init-groups "$@"
}

# The table and view in which Firebird 3's legacy user manager and legacy
# login keep and read users (Firebird's own legacy security script, without
# its built-in SYSDBA row: only the embedded engine, which checks no
# password, acts as SYSDBA on a private server).
legacy_security_sql() {
    cat <<'SQL'
CREATE DOMAIN PLG$PASSWD AS VARCHAR(64) CHARACTER SET BINARY;
CREATE DOMAIN PLG$ID AS INTEGER;
COMMIT;
CREATE TABLE PLG$USERS (
    PLG$USER_NAME SEC$USER_NAME NOT NULL PRIMARY KEY,
    PLG$GROUP_NAME SEC$USER_NAME,
    PLG$UID PLG$ID,
    PLG$GID PLG$ID,
    PLG$PASSWD PLG$PASSWD NOT NULL,
    PLG$COMMENT RDB$DESCRIPTION,
    PLG$FIRST_NAME SEC$NAME_PART,
    PLG$MIDDLE_NAME SEC$NAME_PART,
    PLG$LAST_NAME SEC$NAME_PART);
COMMIT;
CREATE VIEW PLG$VIEW_USERS (PLG$USER_NAME, PLG$GROUP_NAME, PLG$UID, PLG$GID, PLG$PASSWD,
        PLG$COMMENT, PLG$FIRST_NAME, PLG$MIDDLE_NAME, PLG$LAST_NAME) AS
    SELECT PLG$USER_NAME, PLG$GROUP_NAME, PLG$UID, PLG$GID, PLG$PASSWD,
        PLG$COMMENT, PLG$FIRST_NAME, PLG$MIDDLE_NAME, PLG$LAST_NAME
    FROM PLG$USERS
    WHERE CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE = 'RDB$ADMIN' OR CURRENT_USER = PLG$USERS.PLG$USER_NAME;
GRANT ALL ON PLG$USERS TO VIEW PLG$VIEW_USERS;
GRANT SELECT ON PLG$VIEW_USERS TO PUBLIC;
GRANT UPDATE (PLG$PASSWD, PLG$GROUP_NAME, PLG$UID, PLG$GID, PLG$FIRST_NAME, PLG$MIDDLE_NAME, PLG$LAST_NAME)
    ON PLG$VIEW_USERS TO PUBLIC;
COMMIT;
SQL
}

# make_private_root ROOT PORT [legacy]: a Firebird root with Debian's engine
# and plugins but its own port, security database (holding the test users
# with the shared passwords) and lock files.
make_private_root() {
    local root=$1 at_port=$2 login=${3:-} debian entry plugin=Srp
    [[ -s $env_file ]] || die "the shared test server is not set up (run start first)"
    debian=$(debian_root)
    install -d -o "$run_user" -g "$run_user" -m 0750 "$root" "$root/lock"
    for entry in UDF lib plugins firebird.msg plugins.conf fbtrace.conf; do
        ln -sfn "$debian/$entry" "$root/$entry"
    done
    # The character sets' module is a real copy, never a link. The server
    # reads fbintl.conf from the folder it was built with, whose
    # "$(root)/intl/fbintl" is this root's; Firebird 3's module loader keeps
    # a module under its real path and refuses every symbol that the system
    # loader says comes from another path, which a link is. Through a link
    # the module loads but gives nothing, and every character set but the
    # built-in ones (NONE, ASCII, OCTETS, UNICODE_FSS, UTF8) is "not
    # defined". The conf is copied with it, for a server that does read it
    # from its root.
    rm -rf "$root/intl"
    cp -RL "$debian/intl" "$root/intl"
    printf '%s\n' "RemoteServicePort = $at_port" "RemoteBindAddress = $host" \
        "SecurityDatabase = $root/security3.fdb" "UdfAccess = None" >"$root/firebird.conf"
    if [[ $login == legacy ]]; then
        printf '%s\n' "AuthServer = Legacy_Auth" "UserManager = Legacy_UserManager" "WireCrypt = Disabled" \
            >>"$root/firebird.conf"
    fi
    printf '%s\n' "security.db = $root/security3.fdb" "{" "    RemoteAccess = false" "}" >"$root/databases.conf"
    chown -h "$run_user:$run_user" "$root/firebird.conf" "$root/databases.conf"
    # Made through the embedded engine, which trusts the user it is told.
    in_private_root "$root" "$isql" -q -b <<<"CREATE DATABASE '$root/security3.fdb' USER SYSDBA;" >/dev/null
    if [[ $login == legacy ]]; then
        legacy_security_sql | in_private_root "$root" "$isql" -q -b -user SYSDBA "$root/security3.fdb" >/dev/null
        plugin=Legacy_UserManager
    fi
    users_sql "$plugin" | in_private_root "$root" "$isql" -q -b -ch UTF8 -user SYSDBA "$root/security3.fdb" >/dev/null
}

# private_start PORT [legacy]
private_start() {
    local at_port=$1 login=${2:-} root
    [[ -z $login || $login == legacy ]] || die "unknown kind of server '$login' (legacy is the one there is)"
    root=$(private_root "$at_port")
    our_server_pid "$root/server.pid" >/dev/null && die "the private server on port $at_port runs already"
    accepting "$at_port" && die "something else listens on $host:$at_port"
    [[ -s $root/security3.fdb ]] || make_private_root "$root" "$at_port" "$login"
    FIREBIRD=$root FIREBIRD_LOCK=$root/lock start_server "$at_port" "$root/server.pid" "$root/server.log"
}

private_kill() {
    local root pid
    root=$(private_root "$1")
    pid=$(our_server_pid "$root/server.pid") || die "no private server runs on port $1"
    kill -KILL "$pid"
    wait_gone "$pid" 100 || die "the private server (pid $pid) did not end"
    rm -f "$root/server.pid"
    say "killed the private server (pid $pid) on port $1"
}

# private_signal PORT SIGNAL: SIGSTOP freezes the server as a hung machine
# would (the port still takes connections, nothing answers), SIGCONT lets it
# go on.
private_signal() {
    local root pid
    root=$(private_root "$1")
    pid=$(our_server_pid "$root/server.pid") || die "no private server runs on port $1"
    kill "-$2" "$pid"
}

private_stop() {
    local root
    root=$(private_root "$1")
    [[ -d $root ]] || return 0
    stop_server "$root/server.pid"
    rm -rf "$root"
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
    local private
    for private in "$state_dir"/private-*; do
        if [[ -d $private ]]; then private_stop "${private##*/private-}"; fi
    done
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
    private-start) private_start "${2:-}" "${3:-}" ;;
    private-kill) private_kill "${2:-}" ;;
    private-stop) private_stop "${2:-}" ;;
    private-freeze) private_signal "${2:-}" STOP ;;
    private-thaw) private_signal "${2:-}" CONT ;;
    *) echo "usage: $me start|stop|private-start PORT [legacy]|private-kill PORT|private-freeze PORT|private-thaw PORT|private-stop PORT" >&2; exit 2 ;;
esac
