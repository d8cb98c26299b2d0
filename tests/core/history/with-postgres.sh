#!/usr/bin/env bash
# with-postgres.sh COMMAND [ARGS...]: starts a PostgreSQL server of its own in a temporary folder, listening
# on a Unix socket there only, runs COMMAND with TARVEX_TEST_PG naming it, then stops the server and removes
# the folder. The server refuses to run as root, so under root it runs as the "postgres" user the Debian
# package creates. Without the server's programs it says so in one line and exits 77 (skipped).
set -euo pipefail

bin=""
for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ] && bin="$candidate"
done
if [ -z "$bin" ]; then
    echo "with-postgres.sh: skipped: the PostgreSQL server programs are not installed (Debian package postgresql)"
    exit 77
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/tarvex-pg.XXXXXX")
as=()
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    if ! id postgres >/dev/null 2>&1; then
        echo "with-postgres.sh: skipped: running as root and there is no postgres user to run the server"
        rm -rf "$folder"
        exit 77
    fi
    user=postgres
    chown postgres: "$folder"
    as=(runuser -u postgres --)
fi

stop() {
    "${as[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$folder"
}
trap stop EXIT

"${as[@]}" "$bin/initdb" -D "$folder/data" -U "$user" --auth=trust --locale=C -E UTF8 >"$folder/initdb.log" 2>&1 ||
    { cat "$folder/initdb.log"; exit 1; }
"${as[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
    -o "-c listen_addresses='' -c unix_socket_directories='$folder' -c fsync=off" start >/dev/null ||
    { cat "$folder/server.log"; exit 1; }

export TARVEX_TEST_PG="postgresql://$user@localhost:5432/postgres?host=$folder"
"$@"
