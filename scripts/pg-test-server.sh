#!/usr/bin/env bash
# A throw-away PostgreSQL server for the transfer tests and benchmarks.
#
#   pg-test-server.sh start STATE_DIR   initdb in a fresh temporary folder, start on a free port of
#                                       127.0.0.1, create the database; STATE_DIR/pg.env says how
#                                       to reach it, STATE_DIR/pgpass holds its one-off password
#   pg-test-server.sh stop STATE_DIR    stop it and remove its folders
#
# As root the server runs as the unprivileged user `nobody` (PostgreSQL refuses root). The
# password is random for each start and reaches the clients through PostgreSQL's password file.
set -euo pipefail

cmd=${1:-}
state=${2:-}
if [ -z "$cmd" ] || [ -z "$state" ]; then
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
fi

bindir() {
  if command -v pg_config >/dev/null 2>&1 && [ -x "$(pg_config --bindir)/initdb" ]; then
    pg_config --bindir
    return
  fi
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$d" ] || [ ! -x "$d/initdb" ]; then
    echo "PostgreSQL server not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
  echo "$d"
}

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

stop() {
  [ -f "$state/pg.env" ] || return 0
  local data="" root=""
  data=$(sed -n 's/^KELMOR_PG_DATA=//p' "$state/pg.env")
  root=$(sed -n 's/^KELMOR_PG_ROOT=//p' "$state/pg.env")
  if [ -n "$data" ] && [ -f "$data/postmaster.pid" ]; then
    as_server "$(bindir)/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  case "$root" in
    /tmp/kelmor-pg.*) rm -rf "$root" ;;
  esac
  rm -f "$state/pg.env" "$state/pgpass"
}

start() {
  stop
  mkdir -p "$state"
  local bin root port pass
  bin=$(bindir)
  root=$(mktemp -d /tmp/kelmor-pg.XXXXXX)
  chmod 700 "$root"
  pass=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  printf '%s\n' "$pass" >"$root/pwfile"
  if [ "$(id -u)" -eq 0 ]; then chown -R nobody "$root"; fi
  as_server "$bin/initdb" -D "$root/data" -U kelmor --auth=scram-sha-256 --pwfile="$root/pwfile" \
    -E UTF8 --locale=C.UTF-8 --no-sync >"$root/initdb.log" 2>&1 ||
    { cat "$root/initdb.log" >&2; exit 1; }
  rm -f "$root/pwfile"
  # A port free now; a clash with a process that takes it in the meantime fails the start loudly.
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  as_server "$bin/pg_ctl" -D "$root/data" -l "$root/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $root -c max_connections=100" \
    start >/dev/null || { cat "$root/server.log" >&2; exit 1; }
  umask 077
  printf '127.0.0.1:%s:*:kelmor:%s\n' "$port" "$pass" >"$state/pgpass"
  chmod 600 "$state/pgpass"
  cat >"$state/pg.env" <<EOF
KELMOR_PG_HOST=127.0.0.1
KELMOR_PG_PORT=$port
KELMOR_PG_USER=kelmor
KELMOR_PG_DB=kelmor_jn
KELMOR_PG_PASSFILE=$state/pgpass
KELMOR_PG_DATA=$root/data
KELMOR_PG_ROOT=$root
EOF
  PGPASSFILE="$state/pgpass" "$bin/createdb" -h 127.0.0.1 -p "$port" -U kelmor kelmor_jn
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  *)
    echo "usage: $0 start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
