#!/usr/bin/env python3
"""bench/page_weight.py KELMO_CLI [--photos DIR] [--runs N] [--cpu-slowdown N] [--list] [--keep DIR]

Makes two albums of the same photos with KELMO_CLI, one with the new-project values and one classic (every
"Screens" value as a stored project without that section reads it), serves each from a local web server and
loads its first index page in headless Chromium as a phone (390 x 844, scale 3, touch) under DevTools' "Slow 4G"
network emulation with the cache disabled. Prints the medians over the runs of the bytes transferred without
scrolling, by type (lazy images below the first screen apart), and of the largest contentful paint, beside the
targets.
"""
import argparse
import contextlib
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "browser"))
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from page_metrics import PHONE_AGENT, Browser  # noqa: E402

TARGET_BYTES = 400_000
TARGET_LCP_MS = 2500

# DevTools' "Slow 4G" preset (once called "Fast 3G"): about 1.6 Mbit/s down and 750 kbit/s up at 90 %,
# and 150 ms round trips times 3.75 for what a real network adds.
SLOW_4G = {"offline": False, "latency": 150 * 3.75, "downloadThroughput": 1.6e6 / 8 * 0.9,
           "uploadThroughput": 750e3 / 8 * 0.9}
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}

# Resource types of Network.responseReceived and the column each is counted in.
KINDS = ("document", "script", "stylesheet", "image", "other")
# Lazy images below the first screen: Chromium fetches them within its own distance of the viewport
# (more than 2,500 px under this emulation), but they are left out of the first screen's bytes.
LAZY_BELOW = "lazy below"

LAZY_IMAGES_BELOW = r"""Array.from(document.querySelectorAll('img[loading=lazy]'))
  .filter(image => image.getBoundingClientRect().top >= innerHeight).map(image => image.currentSrc)"""

# The last candidate once the page has painted, with what it painted; none within a second gives null.
LARGEST_PAINT = r"""new Promise(done => {
  new PerformanceObserver(list => {
    const last = list.getEntries().pop();
    done({ms: last.startTime, what: last.url || (last.element ? last.element.tagName : '')});
  }).observe({type: 'largest-contentful-paint', buffered: true});
  setTimeout(() => done(null), 1000);
})"""


def run_cli(cli, env, *args):
    result = subprocess.run([cli, *args], env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("%s %s failed:\n%s%s" % (cli, " ".join(args), result.stdout, result.stderr))
    return result.stdout


def without_section(text, section):
    """The project file's text without one [section] and its lines."""
    kept, inside = [], False
    for line in text.splitlines(keepends=True):
        if line.startswith("["):
            inside = line.strip() == "[%s]" % section
        if not inside:
            kept.append(line)
    return "".join(kept)


def screens_values(cli, env, project, work):
    """The "Screens" settings as SECTION.KEY=VALUE for set, as a copy of project without that section reads them."""
    with open(project, "rb") as source:
        raw = source.read()
    encoding = "utf-16" if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8"
    stored = os.path.join(work, "stored.dps")
    with open(stored, "wb") as copy:
        copy.write(without_section(raw.decode(encoding), "Screens").encode(encoding))
    lines = run_cli(cli, env, "get", stored).splitlines()
    return [line for line in lines if line.startswith("Screens.")]


def make_albums(cli, photos, work):
    """Album folders {"classic": ..., "new defaults": ...} made by cli from photos."""
    env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_DATA_HOME=os.path.join(work, "data"),
               QT_QPA_PLATFORM="offscreen")
    albums = {}
    for name in ("classic", "new defaults"):
        albums[name] = os.path.join(work, name.replace(" ", "-"))
        run_cli(cli, env, "new", "--photos", photos, "--album", albums[name], "--project", name.replace(" ", "-"))
    projects = re.search(r"^Projects.*?:\s*(.+)$", run_cli(cli, env, "folders"), re.MULTILINE | re.IGNORECASE)
    classic = os.path.join(projects.group(1).strip(), "classic.dps")
    run_cli(cli, env, "set", classic, *screens_values(cli, env, classic, work))
    run_cli(cli, env, "create-all", "--full", classic)
    return albums


def first_index_page(album):
    for name in ("index.html", "index.htm"):
        if os.path.exists(os.path.join(album, name)):
            return name
    sys.exit("no index page in " + album)


@contextlib.contextmanager
def web_server(folder):
    """The address of a local web server for folder, stopped when the block ends."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    server = subprocess.Popen([sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1",
                               "--directory", folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    address = "http://127.0.0.1:%d/" % port
    try:
        for _ in range(100):
            with contextlib.suppress(OSError):
                urllib.request.urlopen(address, timeout=1).close()
                break
            time.sleep(0.1)
        yield address
    finally:
        server.terminate()
        server.wait(timeout=10)


def next_event(browser, seconds):
    """The next event within seconds, or None when none came."""
    try:
        return browser.wait_for(lambda event: True, max(seconds, 0))
    except RuntimeError as failure:
        if "no awaited event" in str(failure):
            return None
        raise


def value(browser, session, expression):
    answer = browser.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True, "returnByValue": True},
                          session=session)
    if "exceptionDetails" in answer:
        sys.exit("evaluation failed: %s" % answer["exceptionDetails"])
    return answer["result"].get("value")


def load_once(browser, url, cpu_slowdown, quiet):
    """The requests as (kind, bytes, address) and the largest contentful paint ({ms, what} or None) of one load
    of url in a fresh tab."""
    target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    for method, params in (("Page.enable", {}), ("Page.setLifecycleEventsEnabled", {"enabled": True}),
                           ("Network.enable", {}), ("Network.setCacheDisabled", {"cacheDisabled": True}),
                           ("Network.emulateNetworkConditions", SLOW_4G),
                           ("Network.setUserAgentOverride", {"userAgent": PHONE_AGENT}),
                           ("Emulation.setDeviceMetricsOverride", PHONE),
                           ("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5}),
                           ("Emulation.setCPUThrottlingRate", {"rate": cpu_slowdown})):
        browser.call(method, params, session=session)
    loader = browser.call("Page.navigate", {"url": url}, session=session).get("loaderId")
    responses, sizes, loaded = {}, {}, False
    deadline = time.monotonic() + 120
    quiet_until = deadline
    while True:
        event = next_event(browser, min(deadline, quiet_until) - time.monotonic())
        if event is None:
            if not loaded:
                sys.exit("%s did not load within two minutes" % url)
            break
        if event.get("sessionId") != session:
            continue
        method, params = event["method"], event["params"]
        if method == "Network.responseReceived":
            kind = params.get("type", "").lower()
            responses[params["requestId"]] = (kind if kind in KINDS else "other", params["response"]["url"])
        elif method == "Network.loadingFinished":
            sizes[params["requestId"]] = params["encodedDataLength"]
        elif method == "Page.lifecycleEvent" and params["name"] == "load" and params["loaderId"] == loader:
            loaded = True
        if loaded and (method.startswith("Network.") or quiet_until == deadline):
            quiet_until = time.monotonic() + quiet
    lazy_below = set(value(browser, session, LAZY_IMAGES_BELOW))
    paint = value(browser, session, LARGEST_PAINT)
    browser.call("Target.closeTarget", {"targetId": target})
    requests = []
    for request, size in sizes.items():
        kind, address = responses.get(request, ("other", "?"))
        requests.append((LAZY_BELOW if address in lazy_below else kind, size, address))
    return requests, paint


def measure(chromium, url, runs, cpu_slowdown, quiet, listing):
    """Median bytes by kind and in all, and the median largest contentful paint (None if never reported).
    With listing, prints the first load's requests and what its largest contentful paint painted."""
    weights, paints = [], []
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(chromium, profile)
        try:
            for run in range(runs):
                requests, paint = load_once(browser, url, cpu_slowdown, quiet)
                if listing and run == 0:
                    print(url)
                    for kind, size, address in sorted(requests):
                        print("  %-10s %9d  %s" % (kind, size, address))
                    print("  largest contentful paint: %s" % paint)
                weight = dict.fromkeys(KINDS + (LAZY_BELOW,), 0)
                for kind, size, _ in requests:
                    weight[kind] += size
                weights.append(weight)
                if paint is not None:
                    paints.append(paint["ms"])
        finally:
            browser.close()
    medians = {kind: statistics.median(w[kind] for w in weights) for kind in KINDS + (LAZY_BELOW,)}
    medians["first screen"] = statistics.median(sum(w[kind] for kind in KINDS) for w in weights)
    return medians, statistics.median(paints) if paints else None


def judged(value, target, scale, digits):
    if value is None:
        return "none"
    return "%.*f %s" % (digits, value / scale, "pass" if value <= target else "FAIL")


def print_table(results, cpu_slowdown):
    names = list(results)

    def row(label, cells, target=""):
        print(("%-24s" % label + "".join("%16s" % cell for cell in cells) + "%10s" % target).rstrip())

    row("", names, "target")
    for kind in KINDS:
        row(kind + " kB", ["%.1f" % (results[name][0][kind] / 1000) for name in names])
    row("first screen kB", [judged(results[name][0]["first screen"], TARGET_BYTES, 1000, 1) for name in names],
        "<= 400")
    row("lazy below, left out kB", ["%.1f" % (results[name][0][LAZY_BELOW] / 1000) for name in names])
    row("LCP Slow 4G s" + (" cpu/%g" % cpu_slowdown if cpu_slowdown != 1 else ""),
        [judged(results[name][1], TARGET_LCP_MS, 1000, 2) for name in names], "<= 2.5")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[1])
    parser.add_argument("cli", help="the kelmo-cli to make the albums with")
    parser.add_argument("--photos", default=os.path.join(REPOSITORY, "..", "shared", "photos"))
    parser.add_argument("--runs", type=int, default=5, help="loads of each page (default 5)")
    parser.add_argument("--cpu-slowdown", type=float, default=1,
                        help="Chromium's CPU throttling rate (default 1: none)")
    parser.add_argument("--quiet", type=float, default=2, help="seconds without network traffic after load (default 2)")
    parser.add_argument("--chromium", default=shutil.which("chromium") or shutil.which("chromium-browser"))
    parser.add_argument("--list", action="store_true", help="print the first load's requests of each page")
    parser.add_argument("--keep", help="make the albums in this new folder and leave them there")
    args = parser.parse_args()
    if not args.chromium:
        sys.exit("no chromium on PATH; name one with --chromium")
    cli, photos = os.path.abspath(args.cli), os.path.abspath(args.photos)
    with contextlib.ExitStack() as stack:
        if args.keep:
            os.makedirs(args.keep)
            work = os.path.abspath(args.keep)
        else:
            work = stack.enter_context(tempfile.TemporaryDirectory())
        results = {}
        for name, album in make_albums(cli, photos, work).items():
            with web_server(album) as address:
                results[name] = measure(args.chromium, address + first_index_page(album), args.runs,
                                        args.cpu_slowdown, args.quiet, args.list)
        print("%d photos from %s, median of %d loads, phone 390 x 844 @3, Slow 4G, cache disabled"
              % (len([f for f in os.listdir(photos) if f.lower().endswith((".jpg", ".jpeg"))]), photos, args.runs))
        print_table(results, args.cpu_slowdown)


if __name__ == "__main__":
    main()
