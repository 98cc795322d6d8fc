#!/usr/bin/env bash
# The Firebird 3 server on 127.0.0.1:3050 for the server tests. Sourced by build.sh:
#   firebird_server_start   starts /usr/sbin/firebird as the firebird user unless a server already
#                           answers, and exports MERCALIS_TEST_SERVER and MERCALIS_TEST_SYSDBA_PASSWORD
#   firebird_server_stop    stops the server that firebird_server_start started (by its process id)
# The Debian package starts no server inside a container, and writes SYSDBA's password into
# /etc/firebird/3.0/SYSDBA.password at install time. Its firebird.conf binds
# "RemoteBindAddress = localhost", which a stock Debian resolves to ::1 too, so a server started
# with it may listen on [::1] only. The server started here gets a root folder of its own whose
# firebird.conf binds $FIREBIRD_HOST:$FIREBIRD_PORT (the rest is the package's, linked): the
# machine's own configuration stays as it is.

FIREBIRD_HOST=127.0.0.1
FIREBIRD_PORT=3050
FIREBIRD_PASSWORD_FILE=/etc/firebird/3.0/SYSDBA.password
FIREBIRD_WAIT_SECONDS=30
FIREBIRD_SERVER_PID=""
FIREBIRD_PRIVATE_ROOT=""
FIREBIRD_SERVER_LOG=/var/log/firebird/firebird3.0.log

firebird_port_answers() {
  (exec 3<>"/dev/tcp/$FIREBIRD_HOST/$FIREBIRD_PORT") 2>/dev/null
}

firebird_sysdba_password() {
  # ISC_PASSWORD=secret or ISC_PASSWORD="secret"
  sed -n 's/^[[:space:]]*ISC_PASSWORD=//p' "$FIREBIRD_PASSWORD_FILE" | head -n 1 | sed 's/^"\(.*\)"$/\1/'
}

# The package's root folder (where firebird.msg lies), or nothing.
firebird_package_root() {
  local msg
  for msg in /usr/lib/*/firebird/3.0/firebird.msg; do
    [ -e "$msg" ] && { dirname "$msg"; return 0; }
  done
  return 1
}

# Makes FIREBIRD_PRIVATE_ROOT: the package's root with a firebird.conf that binds our address.
firebird_make_private_root() {
  local package entry
  package=$(firebird_package_root) || { echo "firebird: the server's root folder (firebird.msg) is missing" >&2; return 1; }
  FIREBIRD_PRIVATE_ROOT=$(mktemp -d /tmp/mercalis-firebird-root.XXXXXX)
  for entry in "$package"/*; do
    case "$(basename "$entry")" in
      firebird.conf) ;;
      # Through a linked intl folder the engine finds no character set (WIN1252 "is not defined").
      intl) cp -RL "$entry" "$FIREBIRD_PRIVATE_ROOT/intl" ;;
      *) ln -s "$entry" "$FIREBIRD_PRIVATE_ROOT/" ;;
    esac
  done
  chmod -R a+rX "$FIREBIRD_PRIVATE_ROOT/intl"
  grep -v -E '^[[:space:]]*(RemoteBindAddress|RemoteServicePort)[[:space:]]*=' "$package/firebird.conf" \
    >"$FIREBIRD_PRIVATE_ROOT/firebird.conf"
  # A client that died keeps its row locks until the server notices: it asks idle clients every
  # 10 s, so a till's row is free again within seconds of a lost link.
  grep -v -E '^[[:space:]]*DummyPacketInterval[[:space:]]*=' "$FIREBIRD_PRIVATE_ROOT/firebird.conf" \
    >"$FIREBIRD_PRIVATE_ROOT/firebird.conf.new"
  mv "$FIREBIRD_PRIVATE_ROOT/firebird.conf.new" "$FIREBIRD_PRIVATE_ROOT/firebird.conf"
  printf 'RemoteBindAddress = %s\nRemoteServicePort = %s\nDummyPacketInterval = 10\n' "$FIREBIRD_HOST" "$FIREBIRD_PORT" \
    >>"$FIREBIRD_PRIVATE_ROOT/firebird.conf"
  chmod 0755 "$FIREBIRD_PRIVATE_ROOT"
  chmod 0644 "$FIREBIRD_PRIVATE_ROOT/firebird.conf"
}

# What the server said since it started: its own output and the new lines of firebird.log.
# $1: its output file, $2: the size firebird.log had at the start.
firebird_server_output() {
  echo "firebird: the server's output ($1):" >&2
  cat "$1" >&2
  if [ -r "$FIREBIRD_SERVER_LOG" ]; then
    echo "firebird: new lines of $FIREBIRD_SERVER_LOG:" >&2
    tail -c +"$(($2 + 1))" "$FIREBIRD_SERVER_LOG" >&2
  fi
}

# $1: log file of the server's output
firebird_server_start() {
  local log=$1
  if [ ! -r "$FIREBIRD_PASSWORD_FILE" ]; then
    echo "firebird: cannot read $FIREBIRD_PASSWORD_FILE (run as root); the server tests will be skipped" >&2
    return 0
  fi
  if ! firebird_port_answers; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "firebird: no server on $FIREBIRD_HOST:$FIREBIRD_PORT and not root to start one;" \
           "the server tests will be skipped" >&2
      return 0
    fi
    install -d -o firebird -g firebird -m 0770 /var/run/firebird
    firebird_make_private_root || return 1
    local logSize=0
    [ -r "$FIREBIRD_SERVER_LOG" ] && logSize=$(stat -c %s "$FIREBIRD_SERVER_LOG")
    FIREBIRD="$FIREBIRD_PRIVATE_ROOT" setpriv --reuid=firebird --regid=firebird --init-groups \
      /usr/sbin/firebird >"$log" 2>&1 &
    FIREBIRD_SERVER_PID=$!
    local waited=0
    until firebird_port_answers; do
      if ! kill -0 "$FIREBIRD_SERVER_PID" 2>/dev/null; then
        echo "firebird: the server stopped at start, before $FIREBIRD_HOST:$FIREBIRD_PORT answered" >&2
        firebird_server_output "$log" "$logSize"
        FIREBIRD_SERVER_PID=""
        firebird_remove_private_root
        return 1
      fi
      if [ "$waited" -ge "$FIREBIRD_WAIT_SECONDS" ]; then
        echo "firebird: $FIREBIRD_HOST:$FIREBIRD_PORT does not answer after ${FIREBIRD_WAIT_SECONDS}s" \
             "(tried a TCP connection to $FIREBIRD_HOST port $FIREBIRD_PORT once a second)" >&2
        firebird_server_output "$log" "$logSize"
        firebird_server_stop
        return 1
      fi
      sleep 1
      waited=$((waited + 1))
    done
    echo "firebird: server started on $FIREBIRD_HOST:$FIREBIRD_PORT (process $FIREBIRD_SERVER_PID)"
  else
    echo "firebird: using the server already answering on $FIREBIRD_HOST:$FIREBIRD_PORT"
  fi
  MERCALIS_TEST_SYSDBA_PASSWORD=$(firebird_sysdba_password)
  export MERCALIS_TEST_SERVER=$FIREBIRD_HOST MERCALIS_TEST_SYSDBA_PASSWORD
}

firebird_server_stop() {
  [ -n "$FIREBIRD_SERVER_PID" ] || return 0
  # The server shuts down on SIGTERM; it is asked again every few seconds and killed after 30 s.
  local waited=0
  while kill -0 "$FIREBIRD_SERVER_PID" 2>/dev/null && [ "$waited" -lt 60 ]; do
    if [ $((waited % 10)) -eq 0 ]; then kill -TERM "$FIREBIRD_SERVER_PID" 2>/dev/null || true; fi
    sleep 0.5
    waited=$((waited + 1))
  done
  kill -KILL "$FIREBIRD_SERVER_PID" 2>/dev/null || true
  wait "$FIREBIRD_SERVER_PID" 2>/dev/null || true
  echo "firebird: server stopped (process $FIREBIRD_SERVER_PID)"
  FIREBIRD_SERVER_PID=""
  firebird_remove_private_root
}

firebird_remove_private_root() {
  [ -n "$FIREBIRD_PRIVATE_ROOT" ] && rm -rf "$FIREBIRD_PRIVATE_ROOT"
  FIREBIRD_PRIVATE_ROOT=""
}
