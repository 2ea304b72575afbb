#!/usr/bin/env bash
# Start-up against a headless browser, whole processes, paired.
#
# Times `tamvo-shop --exit-after-first-frame` (headless, first start on a fresh
# data folder, against the sample server on loopback, as bench_app_startup
# does) against `chromium --headless --screenshot` of a comparable static page
# (a top bar, a banner picture, a grid of goods tiles with SVG pictures and
# Chinese text, a tab bar) at the same size and scale, on the phone and the
# tablet, in pairs A B A B. Prints the medians, the ratio of the medians, the
# median of the pairs' ratios and the peak RSS of each (the largest process of
# its tree), with the load it ran at.
#
# Usage: bench/startup_vs_browser.sh [pairs] (default 15)
# Environment: BUILD (default build/bench, a release build; made when missing),
# PROGRAM (another tamvo-shop to time, say an older build's).
# Installs Debian's chromium when it is missing (apt-get update; apt-get install).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
pairs=${1:-15}
build=${BUILD:-build/bench}

if ! command -v chromium >/dev/null 2>&1; then
  echo "Installing Debian's chromium"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq chromium
fi
command -v python3 >/dev/null || { echo "python3 is needed to time the runs" >&2; exit 1; }

if [ ! -d "$build" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMVO_TESTS=OFF -DTAMVO_BENCH=ON >/dev/null
fi
cmake --build "$build" --target tamvo-shop tamvo-sample-server >/dev/null
program=${PROGRAM:-"$root/$build/app/tamvo-shop"}

work=$(mktemp -d /tmp/tamvo-startup-vs-browser.XXXXXX)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$root/$build/server/tamvo-sample-server" --port 0 --data "$work/server" >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 1 100); do
  grep -q "listening on" "$work/server.out" 2>/dev/null && break
  sleep 0.1
done
server_url=$(grep -o "http://[0-9.:]*" "$work/server.out" | head -n 1)
[ -n "$server_url" ] || { echo "The sample server did not start; see $work/server.log" >&2; exit 1; }

# The comparable page: the root's home screen as static HTML, its pictures the
# program's own SVGs (tab icons, the banner and goods placeholders).
images="$root/resources/images"
write_page() { # idiom columns tiles
  local idiom=$1 columns=$2 tiles=$3 tabs="" grid=""
  local names=(星河S5手机 蓝鲸Note3 无线耳机 智能手表 移动电源 保护壳套装 数据线三条装 车载充电器)
  local prices=(3999.00 3299.00 299.00 1299.00 129.00 59.00 39.00 89.00)
  for i in $(seq 0 $((tiles - 1))); do
    grid+="<div class=tile><img src=\"file://$images/VYRK_iPhone_Focuspic_empty.svg\">"
    grid+="<p class=name>${names[$((i % 8))]} 限时特惠 全国包邮</p><p class=price>¥${prices[$((i % 8))]}</p></div>"
  done
  local labels=(首页 产品 社区 购物车 更多) icons=(sy cp sq gwc gd)
  for i in 0 1 2 3 4; do
    tabs+="<div class=tab><img src=\"file://$images/VYRK_iPhone_Tabbar_${icons[$i]}_n.svg\"><span>${labels[$i]}</span></div>"
  done
  cat >"$work/home-$idiom.html" <<HTML
<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>首页</title>
<style>
  body { margin: 0; font-family: "WenQuanYi Micro Hei", sans-serif; background: #E6E6E6; color: #5F5F5F; }
  .bar { height: 44px; background: #fff; border-bottom: 1px solid #C8C8C8; display: flex; align-items: center;
         justify-content: space-between; padding: 0 5px; }
  .bar h1 { font-size: 18px; font-weight: normal; margin: 0; }
  .button { border: 1px solid #C8C8C8; border-radius: 5px; padding: 4px 8px; font-size: 14px; }
  .hot { background: #FF7F00; border-color: #D96C00; color: #fff; }
  .banner { display: block; width: 100%; height: 150px; object-fit: cover; background: #fff; }
  .grid { display: grid; grid-template-columns: repeat($columns, 1fr); gap: 8px; padding: 8px 8px 60px; }
  .tile { background: #fff; border: 1px solid #C8C8C8; border-radius: 5px; padding: 6px; }
  .tile img { width: 100%; height: 90px; object-fit: contain; }
  .name { font-size: 13px; margin: 4px 0; }
  .price { font-size: 14px; color: #F05B0C; margin: 0; }
  .tabs { position: fixed; bottom: 0; left: 0; right: 0; height: 49px; background: #222; display: flex; }
  .tab { flex: 1; text-align: center; color: #A0A0A0; font-size: 11px; }
  .tab img { display: block; width: 30px; height: 30px; margin: 2px auto 0; }
</style></head>
<body>
<div class=bar><span class=button>签到</span><h1>首页</h1><span class="button hot">热线</span></div>
<img class=banner src="file://$images/VYRK_iPhone_Focuspic_empty.svg">
<div class=grid>$grid</div>
<div class=tabs>$tabs</div>
</body></html>
HTML
}
write_page phone 2 6
write_page tablet 4 12

echo "load before: $(uptime | sed 's/.*load average: //')"
python3 - "$program" "$server_url" "$work" "$pairs" <<'PY'
import os, statistics, subprocess, sys, time, shutil

program, server, work, pairs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
sizes = {"phone": "320,568", "tablet": "1024,768"}

def timed(argv, env):
    start = time.perf_counter()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed ({status})")
    return elapsed, usage.ru_maxrss / 1024  # ms later; MiB

def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path

def app(idiom):
    home = fresh(os.path.join(work, "app-home"))
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache", XDG_CONFIG_HOME=home + "/config")
    return timed([program, "--idiom", idiom, "--server", server, "--exit-after-first-frame"], env)

def browser(idiom):
    profile = fresh(os.path.join(work, "browser-profile"))
    shot = os.path.join(work, f"browser-{idiom}.png")
    return timed(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                  "--no-first-run", f"--user-data-dir={profile}", f"--window-size={sizes[idiom]}",
                  "--force-device-scale-factor=2", f"--screenshot={shot}",
                  "file://" + os.path.join(work, f"home-{idiom}.html")], dict(os.environ))

for idiom in ("phone", "tablet"):
    app(idiom), browser(idiom)  # one unmeasured pair: files in the system's cache
    a, b = [], []
    for _ in range(pairs):
        a.append(app(idiom))
        b.append(browser(idiom))
    at = statistics.median(t for t, _ in a) * 1000
    bt = statistics.median(t for t, _ in b) * 1000
    ratios = statistics.median(x[0] / y[0] for x, y in zip(a, b))
    print(f"{idiom:6} tamvo-shop {at:7.1f} ms {max(r for _, r in a):6.1f} MiB | "
          f"chromium {bt:7.1f} ms {max(r for _, r in b):6.1f} MiB | "
          f"ratio {at / bt:.3f} (pairs' median {ratios:.3f}), {pairs} pairs")
PY
echo "load after: $(uptime | sed 's/.*load average: //')"
