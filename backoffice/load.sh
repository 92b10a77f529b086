#!/bin/sh
# Loads the back-office tables (and, with --demo, the demo shop) into an existing PostgreSQL database.
#   backoffice/load.sh [--demo] DATABASE [psql connection options, e.g. -h 127.0.0.1 -p 5432 -U tealux]
# For SQL Server, run backoffice/sqlserver/schema.sql with the server's own query tool.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
demo=no
if [ "${1:-}" = "--demo" ]; then demo=yes; shift; fi
if [ $# -lt 1 ]; then
    echo "usage: $0 [--demo] DATABASE [psql options...]" >&2
    exit 2
fi
db=$1; shift
run() { PGCLIENTENCODING=UTF8 psql -X -q -v ON_ERROR_STOP=1 -d "$db" "$@"; }
run "$@" -f "$here/postgresql/schema.sql"
if [ "$demo" = yes ]; then
    run "$@" -f "$here/postgresql/demo.sql"
fi
echo "back office loaded into $db"
