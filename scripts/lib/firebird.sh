# Firebird set-up shared by the scripts: a private configuration root for the embedded engine,
# and a private server instance on loopback for the client/server tests. Nothing here touches the
# machine's own Firebird configuration or a server that these scripts did not start.

FB_HOME=/usr/lib/x86_64-linux-gnu/firebird/3.0

# fb_make_root DIR: a configuration root that borrows the installed plugins and messages.
fb_make_root() {
  local root=$1
  mkdir -p "$root"
  for f in plugins intl lib UDF firebird.msg plugins.conf fbtrace.conf; do
    [ -e "$FB_HOME/$f" ] && ln -sfn "$FB_HOME/$f" "$root/$f"
  done
}

# fb_embedded_env STATE: exports FIREBIRD for the embedded engine. SuperClassic lets several
# processes (two users, a second client such as isql-fb) share one database file.
fb_embedded_env() {
  local root=$1/fbembedded
  fb_make_root "$root"
  cat > "$root/firebird.conf" <<CONF
ServerMode = SuperClassic
CONF
  [ -e "$root/databases.conf" ] || : > "$root/databases.conf"
  mkdir -p "$1/fblock"
  export FIREBIRD=$root
  export FIREBIRD_LOCK=$1/fblock
}

fb_port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# fb_server_ours SERVER PASSWORD: the server that answers at SERVER ("localhost/PORT") takes our
# SYSDBA password, so it is the one we started and not another run's that took the port first.
# Exit code 0 when it is ours, 2 when it refuses the password, 1 when it does not answer yet.
fb_server_ours() {
  local out
  out=$(echo "SELECT 1 FROM RDB\$DATABASE;" | isql-fb -q -user SYSDBA -password "$2" "$1:security.db" 2>&1) && return 0
  case $out in *28000*) return 2 ;; esac
  return 1
}

# fb_server_start STATE: starts a private server on the first free port from 3050 and exports
# LOTTIPEL_TEST_SERVER, LOTTIPEL_TEST_PASSWORD and LOTTIPEL_TEST_ALIAS for the tests. Another run
# may take the same free port in the same moment: a server that does not take our password is not
# ours, and ours is started again on the next free port.
fb_server_start() {
  local state=$1 root=$1/fbserver port=3050 password attempt server i
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  rm -rf "$root"
  fb_make_root "$root"
  mkdir -p "$root/lock" "$state/alias"
  cp /var/lib/firebird/3.0/system/security3.fdb "$root/security3.fdb"
  cat > "$root/databases.conf" <<CONF
security.db = $root/security3.fdb
lottipel_test_alias = $state/alias/archivio.fdb
CONF
  for attempt in $(seq 1 10); do
    while ! fb_port_free $port; do port=$((port + 1)); done
    cat > "$root/firebird.conf" <<CONF
ServerMode = Super
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
AuthServer = Srp256, Srp
UserManager = Srp
CONF
    # The password goes into the server's own security database, which its configuration names.
    [ $attempt -eq 1 ] && echo "CREATE OR ALTER USER SYSDBA PASSWORD '$password' USING PLUGIN Srp; COMMIT;" |
      FIREBIRD=$root FIREBIRD_LOCK=$root/lock isql-fb -q -user SYSDBA "$root/security3.fdb" >/dev/null
    FIREBIRD=$root FIREBIRD_LOCK=$root/lock setsid /usr/sbin/firebird -p $port \
      </dev/null >"$state/fbserver.log" 2>&1 &
    echo $! > "$state/fbserver.pid"
    for i in $(seq 1 50); do
      fb_port_free $port || break
      sleep 0.2
    done
    server=localhost/$port
    [ $port -eq 3050 ] && server=localhost
    if ! fb_port_free $port; then
      for i in $(seq 1 10); do
        local answer=0
        fb_server_ours "$server" "$password" || answer=$?
        if [ $answer -eq 0 ]; then
          export LOTTIPEL_TEST_SERVER=$server
          export LOTTIPEL_TEST_PASSWORD=$password
          export LOTTIPEL_TEST_ALIAS=lottipel_test_alias
          export LOTTIPEL_TEST_ALIAS_PATH=$state/alias/archivio.fdb
          return 0
        fi
        [ $answer -eq 2 ] && break
        sleep 0.2
      done
    fi
    fb_server_stop "$state"
    port=$((port + 1))
  done
  echo "firebird server did not start; see $state/fbserver.log" >&2
  return 1
}

# fb_server_stop STATE: stops the server that fb_server_start started, and only that one.
fb_server_stop() {
  local pidfile=$1/fbserver.pid
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  if kill -0 "$pid" 2>/dev/null && grep -q firebird "/proc/$pid/cmdline" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 25); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$pidfile"
}
