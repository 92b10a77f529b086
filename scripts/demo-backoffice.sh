#!/usr/bin/env bash
# Starts a demo back office (PostgreSQL with the demo shop) on 127.0.0.1 and writes the Setup.ini
# beside build/bin/tealux that points the till at it; then 连接服务器 and 初始档案接收 fill the till.
#   scripts/demo-backoffice.sh [start|stop]     (port: TEALUX_DEMO_PORT, default 55432)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
bin=/usr/lib/postgresql/15/bin
dir="$repo/build/backoffice-demo"
port=${TEALUX_DEMO_PORT:-55432}
user=tealux
database=tldata

# The server will not run as root; its own system user runs it then.
as_server() { if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

if [ "${1:-start}" = stop ]; then
    as_server "$bin/pg_ctl" -D "$dir/data" -m fast stop
    exit 0
fi

mkdir -p "$dir" build/bin
if [ "$(id -u)" = 0 ]; then chown postgres: "$dir"; fi
if [ ! -d "$dir/data" ]; then
    as_server "$bin/initdb" -D "$dir/data" -A trust -U "$user" -E UTF8 --locale=C.UTF-8 >/dev/null
fi
if ! as_server "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1" start >/dev/null
fi
if [ -z "$(psql -X -At -h 127.0.0.1 -p "$port" -U "$user" -d postgres \
        -c "select 1 from pg_database where datname='$database'")" ]; then
    psql -X -q -h 127.0.0.1 -p "$port" -U "$user" -d postgres -c "create database $database"
    backoffice/load.sh --demo "$database" -h 127.0.0.1 -p "$port" -U "$user"
fi

# Setup.ini is GBK, with CR LF line ends, as the till reads it.
printf '[数据库设置]\r\n服务器地址=127.0.0.1\r\n服务器端口=%s\r\n服务器用户名=%s\r\n服务器连接=demo\r\n服务器数据库=%s\r\n登录方式1=1\r\nODBC驱动=PostgreSQL Unicode\r\n' \
    "$port" "$user" "$database" | iconv -f UTF-8 -t GBK > build/bin/Setup.ini
echo "Demo back office on 127.0.0.1:$port, database $database; build/bin/Setup.ini written."
echo "In the till: 系统设置 → 数据处理 → 连接服务器, then 初始档案接收. Stop it with: $0 stop"
