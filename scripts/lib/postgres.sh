# A throwaway PostgreSQL server for the tests: a new cluster in a temporary folder, listening on
# 127.0.0.1 and on a unix socket in that folder, password log-in only, removed when the calling
# shell exits. Sourced, not run.
#
# vx_start_postgres exports what the tests read:
#   VX_TEST_PG_HOST, VX_TEST_PG_PORT, VX_TEST_PG_USER, VX_TEST_PG_PASSWORD, VX_TEST_PG_DATABASE
# The user may create databases, so each test fixture can work in a database of its own. The
# cluster's own superuser is VX_TEST_PG_SUPERUSER (postgres) with the same password, for the
# tests of the program's built-in PostgreSQL account.

vx_pg_bin() {
    ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1
}

# Runs a command as the account that owns the cluster (initdb refuses root).
vx_pg_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

vx_free_port() {
    local port
    for port in $(seq 54320 54399); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

vx_stop_postgres() {
    if [ -n "${VX_PG_DIR:-}" ] && [ -d "$VX_PG_DIR" ]; then
        vx_pg_as_owner "$(vx_pg_bin)/pg_ctl" -D "$VX_PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
        rm -rf "$VX_PG_DIR"
    fi
}

vx_start_postgres() {
    local bin port password
    bin=$(vx_pg_bin)
    [ -n "$bin" ] || { echo "PostgreSQL server binaries not found" >&2; return 1; }
    port=$(vx_free_port)
    password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)

    VX_PG_DIR=$(mktemp -d /tmp/vx-pg.XXXXXX)
    chmod 755 "$VX_PG_DIR"
    printf '%s\n' "$password" >"$VX_PG_DIR/pwfile"
    if [ "$(id -u)" -eq 0 ]; then chown -R postgres:postgres "$VX_PG_DIR"; fi
    trap vx_stop_postgres EXIT

    vx_pg_as_owner "$bin/initdb" -D "$VX_PG_DIR/data" -U postgres --auth=scram-sha-256 \
        --pwfile="$VX_PG_DIR/pwfile" -E UTF8 --locale=C.UTF-8 >"$VX_PG_DIR/initdb.log" 2>&1 \
        || { cat "$VX_PG_DIR/initdb.log" >&2; return 1; }
    vx_pg_as_owner "$bin/pg_ctl" -D "$VX_PG_DIR/data" -l "$VX_PG_DIR/server.log" -w \
        -o "-p $port -k $VX_PG_DIR -c listen_addresses=127.0.0.1 -c max_connections=200" \
        start >/dev/null || { cat "$VX_PG_DIR/server.log" >&2; return 1; }

    PGPASSWORD="$password" "$bin/psql" -q -h 127.0.0.1 -p "$port" -U postgres -d postgres \
        -v ON_ERROR_STOP=1 -c "CREATE ROLE sa LOGIN CREATEDB PASSWORD '$password'" \
        -c "CREATE DATABASE vxtest OWNER sa" >/dev/null

    # The ODBC drivers as the system registers them, without their communication logs (Debian's
    # psqlODBC turns CommLog on, which leaves a file in /tmp for every test process).
    if [ -f /etc/odbcinst.ini ]; then
        mkdir -p "$VX_PG_DIR/odbc"
        sed -E 's/^(CommLog|Debug)=.*/\1=0/' /etc/odbcinst.ini >"$VX_PG_DIR/odbc/odbcinst.ini"
        export ODBCSYSINI="$VX_PG_DIR/odbc"
    fi

    export VX_TEST_PG_HOST=127.0.0.1 VX_TEST_PG_PORT="$port" VX_TEST_PG_USER=sa
    export VX_TEST_PG_PASSWORD="$password" VX_TEST_PG_DATABASE=vxtest VX_TEST_PG_SUPERUSER=postgres
    export VX_PG_DIR
}
