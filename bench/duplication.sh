#!/usr/bin/env bash
# Benchmark of the stock duplication run on SQLite and on PostgreSQL (synchronous commit on),
# next to its floor on the same data in the same run: on PostgreSQL a loop inside the server
# (bench/pg_floor.sql) doing the same per-product reads, writes and commits, on SQLite a minimal
# C++ loop straight on libsqlite3 (bench/sqlite_floor.cpp). Prints one table row per backend
# and catalogue size: products per second of our run and of the floor (medians), the median of
# the ratios of run pairs (ours / floor, time taken), our highest peak memory (RSS) and the
# statements our run sent per product.
#
# Usage: bench/duplication.sh [-n RUNS] [--memory SIZE] [SIZE ...]
#   RUNS   runs of each command per size (default 3); each run starts from the same fresh data
#   --memory SIZE  also one run of our program alone on a catalogue of SIZE products per
#          backend, for its peak memory next to the smaller runs' (the floor is not run)
#   SIZE   catalogue sizes (default: 10000 100000)
# Each catalogue has a third of its products stocked at establishment 1 over three active
# depots and one inactive one, and a tenth of those already stocked at establishment 2, depot
# 1 (the demo-db generator); the run copies establishment 1 into establishment 2, depot 1.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"
source "$(dirname "$0")/../scripts/lib/postgres.sh"

runs=3
memory_size=
while [ $# -gt 0 ]; do
    case "$1" in
        -n) runs=$2; shift 2 ;;
        --memory) memory_size=$2; shift 2 ;;
        *) break ;;
    esac
done
sizes=("$@")
[ "${#sizes[@]}" -gt 0 ] || sizes=(10000 100000)

vx_install_packages "${VX_TEST_PACKAGES[@]}" time
vx_start_postgres
vx_build utilestduplica sqlite_floor

program="$VX_BUILD/bin/utilestduplica"
floor="$VX_BUILD/bin/sqlite_floor"
work=$(mktemp -d /tmp/vx-bench.XXXXXX)
trap 'rm -rf "$work"; vx_stop_postgres' EXIT
access_code=$(shuf -i 100000000-999999999 -n 1)

pg() {
    PGPASSWORD="$VX_TEST_PG_PASSWORD" PGOPTIONS="-c client_min_messages=error" \
        psql -qAtX -v ON_ERROR_STOP=1 -h "$VX_TEST_PG_HOST" -p "$VX_TEST_PG_PORT" \
        -U "$VX_TEST_PG_USER" -d "$1" -c "$2"
}

# write_settings BACKEND: the settings file of a backend, its default data source on the run's
# copy of the data.
write_settings() {
    local ini="$work/$1.ini"
    {
        printf '[VXFiles]\nDataPath=%s/data\n\n[Paths]\nDriveRoot=%s/drives\n\n' "$work" "$work"
        printf '[DataSource razuzARU]\n'
        if [ "$1" = sqlite ]; then
            printf 'Driver=sqlite\nDatabase=%s/run.db\n' "$work"
        else
            printf 'Driver=postgresql\nHost=%s\nPort=%s\nDatabase=run\nUser=%s\n' \
                "$VX_TEST_PG_HOST" "$VX_TEST_PG_PORT" "$VX_TEST_PG_USER"
        fi
    } >"$ini"
    printf '%s\n%s\n' "$access_code" "$access_code" |
        "$program" --settings "$ini" set-access-code >/dev/null
}

# fresh_copy BACKEND: the run's data back to the generated catalogue.
fresh_copy() {
    if [ "$1" = sqlite ]; then
        rm -f "$work/run.db" "$work/run.db-wal" "$work/run.db-shm"
        cp "$work/fresh.db" "$work/run.db"
    else
        pg postgres "DROP DATABASE IF EXISTS run" >/dev/null
        pg postgres "CREATE DATABASE run TEMPLATE fresh" >/dev/null
    fi
    sync
}

# generate BACKEND SIZE: the catalogue, generated once into "fresh".
generate() {
    if [ "$1" = sqlite ]; then
        rm -f "$work"/fresh.db*
        sed "s|$work/run.db|$work/fresh.db|" "$work/sqlite.ini" >"$work/generate.ini"
        "$program" --settings "$work/generate.ini" demo-db --products "$2" >/dev/null 2>&1
    else
        pg postgres "DROP DATABASE IF EXISTS fresh" >/dev/null
        pg postgres "CREATE DATABASE fresh" >/dev/null
        sed "s|Database=run|Database=fresh|" "$work/postgresql.ini" >"$work/generate.ini"
        VX_DEFAULT_DB_PASSWORD="$VX_TEST_PG_PASSWORD" \
            "$program" --settings "$work/generate.ini" demo-db --products "$2" >/dev/null 2>&1
        pg fresh "$(cat "$VX_ROOT/bench/pg_floor.sql")" >/dev/null
        pg fresh "VACUUM ANALYZE" >/dev/null
    fi
}

# ours BACKEND: one run of the program; prints "seconds peak_kb statements read written".
ours() {
    local out="$work/ours.out"
    printf '%s\n' "$access_code" |
        VX_DEFAULT_DB_PASSWORD="$VX_TEST_PG_PASSWORD" /usr/bin/time -f 'peak %M' -o "$work/time.out" \
            "$program" --settings "$work/$1.ini" duplicate --origin 1 --dest 2 --depot 1 \
            >"$out" 2>"$work/ours.err" || { cat "$work/ours.err" "$out" >&2; exit 1; }
    awk -v peak="$(awk '/^peak/ {print $2}' "$work/time.out")" '
        /^Products read:/ {read = $3}
        /^Products written:/ {written = $3}
        /^Time:/ {seconds = $2}
        /^Statements sent:/ {statements = $3}
        END {print seconds, peak, statements, read, written}' "$out"
}

# floor BACKEND: one run of the floor on the same data; prints its seconds.
floor_run() {
    if [ "$1" = sqlite ]; then
        "$floor" "$work/run.db" 1 2 1 1000000 | awk '{print $6}'
    else
        local start end
        start=$(date +%s.%N)
        pg run "CALL bench_floor(1::smallint, 2::smallint, 1, 1000000)"
        end=$(date +%s.%N)
        calc "$end - $start"
    fi
}

calc() { awk "BEGIN {print $1}"; }

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

write_settings sqlite
write_settings postgresql

printf '%-10s %9s %11s %11s %7s %9s %11s\n' backend products "ours p/s" "floor p/s" ratio \
    "peak MB" "stmts/prod"
for size in "${sizes[@]}"; do
    for backend in sqlite postgresql; do
        generate "$backend" "$size"
        : >"$work/ours.list"
        : >"$work/floor.list"
        : >"$work/ratio.list"
        : >"$work/peak.list"
        # Our run and the floor in turn on the same fresh data, so that a drift of the
        # machine's speed touches both sides of each pair alike.
        for _ in $(seq "$runs"); do
            fresh_copy "$backend"
            read -r seconds peak statements read written < <(ours "$backend")
            fresh_copy "$backend"
            floor_seconds=$(floor_run "$backend")
            echo "$seconds" >>"$work/ours.list"
            echo "$floor_seconds" >>"$work/floor.list"
            calc "$seconds / $floor_seconds" >>"$work/ratio.list"
            echo "$peak" >>"$work/peak.list"
        done
        printf '%-10s %9d %11.0f %11.0f %7.2f %9.1f %11.2f\n' "$backend" "$size" \
            "$(calc "$size / $(median <"$work/ours.list")")" \
            "$(calc "$size / $(median <"$work/floor.list")")" \
            "$(median <"$work/ratio.list")" \
            "$(calc "$(sort -g "$work/peak.list" | tail -1) / 1024")" \
            "$(calc "$statements / $read")"
    done
done

if [ -n "$memory_size" ]; then
    for backend in sqlite postgresql; do
        generate "$backend" "$memory_size"
        fresh_copy "$backend"
        read -r seconds peak statements read written < <(ours "$backend")
        printf '%-10s %9d %11.0f %11s %7s %9.1f %11.2f\n' "$backend" "$memory_size" \
            "$(calc "$memory_size / $seconds")" - - "$(calc "$peak / 1024")" \
            "$(calc "$statements / $read")"
    done
fi
