#!/usr/bin/env bash
# pg_throwaway.sh start STATE | stop STATE | createdb STATE NAME
# A PostgreSQL server of its own for the tests: a fresh cluster in a temporary folder, run by a
# user that is not root (initdb refuses root), listening on 127.0.0.1 at a free port and on a
# socket in that folder, every login trusted (nothing but this machine reaches it, and it holds
# nothing but test data). `start` writes the server's URI and folder to STATE; `stop` ends the
# server and removes the folder and STATE; `createdb` makes an empty database and prints its URI.
set -euo pipefail
action="${1:?start|stop|createdb}"
state="${2:?state file}"

pg_bin() {
  local d
  for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    [ -x "$d/initdb" ] && { echo "$d"; return; }
  done
  echo "pg_throwaway: no PostgreSQL server programs under /usr/lib/postgresql (Debian: postgresql)" >&2
  exit 1
}

# Runs a server program as the server's user.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
  start)
    bin="$(pg_bin)"
    if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
      echo "pg_throwaway: running as root and there is no user \"postgres\" to run the server" >&2
      exit 1
    fi
    dir="$(mktemp -d /tmp/vantrel-pg.XXXXXX)"
    chmod 755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    if ! as_owner "$bin/initdb" -D "$dir/data" -A trust -U postgres --no-sync >"$dir/initdb.log" 2>&1; then
      echo "pg_throwaway: initdb failed:" >&2; cat "$dir/initdb.log" >&2; rm -rf "$dir"; exit 1
    fi
    started=""
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
      port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 30000 ))
      if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start \
           -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=50" >/dev/null 2>&1; then
        started=1; break
      fi
    done
    if [ -z "$started" ]; then
      echo "pg_throwaway: the server did not start:" >&2; tail -20 "$dir/server.log" >&2 || true
      rm -rf "$dir"; exit 1
    fi
    printf 'postgresql://postgres@127.0.0.1:%s/postgres\n%s\n%s\n' "$port" "$dir" "$port" >"$state"
    echo "pg_throwaway: server on 127.0.0.1:$port in $dir"
    ;;
  stop)
    [ -f "$state" ] || exit 0
    dir="$(sed -n 2p "$state")"
    if [ -n "$dir" ] && [ -d "$dir/data" ]; then
      as_owner "$(pg_bin)/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    case "$dir" in /tmp/vantrel-pg.*) rm -rf "$dir" ;; esac
    rm -f "$state"
    ;;
  createdb)
    name="${3:?database name}"
    [[ "$name" =~ ^[a-z][a-z0-9_]*$ ]] || { echo "pg_throwaway: database name \"$name\" is not a plain name" >&2; exit 2; }
    [ -f "$state" ] || { echo "pg_throwaway: no server: $state is missing" >&2; exit 1; }
    port="$(sed -n 3p "$state")"
    "$(pg_bin)/createdb" -h 127.0.0.1 -p "$port" -U postgres "$name"
    echo "postgresql://postgres@127.0.0.1:$port/$name"
    ;;
  *) echo "usage: pg_throwaway.sh start|stop|createdb STATE [NAME]" >&2; exit 2 ;;
esac
