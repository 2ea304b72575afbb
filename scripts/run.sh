#!/usr/bin/env bash
# Builds the release programs and runs them.
# With a display: the sample server on a free loopback port and the program in
# a window pointed at it. Without one (no DISPLAY or WAYLAND_DISPLAY): a
# headless tour that writes screenshots and prints their paths.
# Extra arguments go to the program (for example --idiom tablet).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMVO_TESTS=OFF -DTAMVO_BENCH=OFF >/dev/null
cmake --build "$build"

has_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }
out="$root/build/tour"
mkdir -p "$out"

server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

start_server() {
  local data="$root/build/sample-data"
  mkdir -p "$data"
  local log="$data/server.log"
  "$build/server/tamvo-sample-server" --port 0 --data "$data" >"$log.out" 2>"$log" &
  server_pid=$!
  for _ in $(seq 1 100); do
    if grep -q "listening on" "$log.out" 2>/dev/null; then break; fi
    sleep 0.1
  done
  server_url=$(grep -o "http://[0-9.:]*" "$log.out" | head -n 1)
  [ -n "$server_url" ] || { echo "The sample server did not start; see $log" >&2; exit 1; }
  echo "Sample server: $server_url (data in $data)"
}

# The bare base64 body of a PEM key, as settings hold keys.
key_body() { grep -v -- "-----" "$1" | tr -d '\n'; }

# Settings of the sample setup: merchant and payment-service TEST keys from
# tests/data/keys (they protect nothing), so paying through the payment
# client's stand-in works against the sample server; the pictures and
# contacts of resources/sample for the pickers; a fixed position in Beijing.
write_sample_settings() {
  local keys="$root/tests/data/keys"
  settings_file="$root/build/sample-data/settings.plist"
  cat >"$settings_file" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>Partner</key><string>tamvo-test-partner</string>
	<key>Seller</key><string>tamvo-test-seller</string>
	<key>RSA private key</key><string>$(key_body "$keys/merchant-private.pem")</string>
	<key>RSA public key</key><string>$(key_body "$keys/payment-service-public.pem")</string>
	<key>PaymentServicePrivateKeyFile</key><string>$keys/payment-service-private.pem</string>
	<key>PicturesFolder</key><string>$root/resources/sample</string>
	<key>ContactsFile</key><string>$root/resources/sample/contacts.vcf</string>
	<key>FixedLatitude</key><string>39.93</string>
	<key>FixedLongitude</key><string>116.42</string>
	<key>TourMember</key><string>13800138000</string>
	<key>TourPassword</key><string>demo123</string>
</dict>
</plist>
PLIST
}

if [ -x "$build/app/tamvo-shop" ]; then
  start_server
  write_sample_settings
  shop=("$build/app/tamvo-shop" --server "$server_url" --settings-file "$settings_file")
  if has_display; then
    "${shop[@]}" "$@"
  else
    echo "No display: a headless tour instead; its screenshots:"
    "${shop[@]}" --tour "$out" "$@"
  fi
elif [ -x "$build/demo/tamvo-kit-demo" ]; then
  # The shop screens are not built yet: show the view layer's demo screen.
  if has_display; then
    "$build/demo/tamvo-kit-demo" "$@"
  else
    for idiom in phone tablet; do
      "$build/demo/tamvo-kit-demo" --idiom "$idiom" --headless "$out/kit-demo-$idiom.png"
      echo "Wrote $out/kit-demo-$idiom.png"
    done
  fi
else
  echo "Nothing to run yet: no program has been built." >&2
  exit 1
fi
