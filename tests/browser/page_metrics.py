#!/usr/bin/env python3
"""Loads pages in headless Chromium at given screen sizes and prints what their layout measures.

Reads a JSON list of jobs from stdin: {"url", "width", "height", "phone", "screenshot", "key",
"modifiers"}; a phone job emulates a touch screen with a phone's user agent, a screenshot is written
to that file for looking at by hand, and a key is pressed after measuring, giving the address the
page is at afterwards as "after". Prints one JSON object per job, in order.
Talks to the browser over its DevTools pipe, so nothing listens on a port.
"""
import base64
import fcntl
import json
import os
import select
import subprocess
import sys
import tempfile
import time

# The exit code when the browser does not start.
NO_BROWSER = 77

PHONE_AGENT = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
               "Chrome/120.0.0.0 Mobile Safari/537.36")

KEY_CODES = {"ArrowLeft": 37, "ArrowRight": 39, "Home": 36, "End": 35, "Escape": 27}

MEASURE = r"""(() => {
  const root = document.documentElement;
  const box = e => { const r = e.getBoundingClientRect(); return {left: r.left, right: r.right, top: r.top,
                      width: r.width, height: r.height}; };
  const all = s => Array.from(document.querySelectorAll(s));
  const photo = document.querySelector('.foto img');
  const buttons = all('.navIMGT a, .navIMGB a, .navTextT a, .navTextB a, .navPagesB a, .navPagesT a');
  const thumbs = all('.tdThumb img, .tdThumbIm img, .tdThumbNav img');
  return JSON.stringify({
    innerWidth: window.innerWidth, clientWidth: root.clientWidth, scrollWidth: root.scrollWidth,
    coarse: matchMedia('(pointer: coarse)').matches,
    photo: photo ? box(photo) : null,
    buttons: buttons.map(box),
    thumbs: thumbs.map(box),
    thumbRows: new Set(all('.tdThumb, .tdThumbIm').map(c => Math.round(c.getBoundingClientRect().top))).size
  });
})()"""


class Browser:
    def __init__(self, chromium, profile):
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()

        # The browser reads commands on descriptor 3 and writes answers on 4; both ends are moved
        # out of the way first, as the pipes may have been given those numbers.
        def pipes():
            read_end = fcntl.fcntl(to_child_r, fcntl.F_DUPFD, 10)
            write_end = fcntl.fcntl(from_child_w, fcntl.F_DUPFD, 10)
            for fd in (to_child_r, from_child_w, self.to_child, self.from_child):
                os.close(fd)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)
            os.close(read_end)
            os.close(write_end)

        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
             "--user-data-dir=" + profile, "--no-first-run", "--hide-scrollbars", "--mute-audio",
             "about:blank"],
            close_fds=False, preexec_fn=pipes,
            stdout=subprocess.DEVNULL, stderr=None if os.environ.get("PAGE_METRICS_LOG") else subprocess.DEVNULL)
        os.close(to_child_r)
        os.close(from_child_w)
        self.reader = os.fdopen(self.from_child, "rb")
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_child, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(method + ": " + reply["error"].get("message", ""))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def wait_for(self, wanted, seconds=30):
        """The first event, kept or still to come, that wanted accepts; older ones are dropped."""
        deadline = time.monotonic() + seconds
        while True:
            while self.events:
                event = self.events.pop(0)
                if wanted(event):
                    return event
            if not select.select([self.from_child], [], [], max(0, deadline - time.monotonic()))[0] \
                    and b"\0" not in self.buffer:
                raise RuntimeError("no awaited event within %d s" % seconds)
            reply = self.read()
            if "method" in reply:
                self.events.append(reply)

    def read(self):
        while b"\0" not in self.buffer:
            chunk = self.reader.read1(65536)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, OSError):
            self.process.kill()
        self.process.wait(timeout=20)


def evaluate(browser, session, expression):
    answer = browser.call("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session=session)
    if "exceptionDetails" in answer or "value" not in answer.get("result", {}):
        raise RuntimeError("evaluation failed: " + json.dumps(answer)[:500])
    return answer["result"]["value"]


def location(browser, session):
    return evaluate(browser, session, "location.href")


def load(browser, session, url):
    """Navigates and returns once this navigation's page has loaded. A page that a pressed key opened
    may still fire its load event late, so the event must carry this navigation's loader."""
    loader = browser.call("Page.navigate", {"url": url}, session=session).get("loaderId")
    browser.wait_for(lambda event: event.get("method") == "Page.lifecycleEvent"
                     and event["params"].get("name") == "load"
                     and event["params"].get("loaderId") == loader)


def press(browser, session, key, modifiers, expected):
    """The address after the key: once it is the expected one, else when it stayed unchanged for two seconds
    (a page that is expected to stay) or ten (a slow machine still loading the expected page)."""
    before = location(browser, session)
    for kind in ("rawKeyDown", "keyUp"):
        browser.call("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": key, "modifiers": modifiers,
                                                "windowsVirtualKeyCode": KEY_CODES[key]}, session=session)
    now = before
    for _ in range(20 if expected == before else 100):
        time.sleep(0.1)
        try:
            now = location(browser, session)
        except RuntimeError:
            continue  # the old page is gone and the new one not yet there
        if now != before and (expected == before or now == expected):
            break
    return now


def answer_jobs(make_browser, work):
    """Reads the jobs, starts the browser with a blank tab and prints what work(browser, tab, jobs) returns;
    exits with NO_BROWSER where the browser does not start."""
    chromium = sys.argv[1]
    jobs = json.load(sys.stdin)
    with tempfile.TemporaryDirectory() as profile:
        browser = make_browser(chromium, profile)
        try:
            try:
                target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
            except (RuntimeError, OSError) as failure:
                print(failure, file=sys.stderr)
                sys.exit(NO_BROWSER)
            print(json.dumps(work(browser, target, jobs)))
        finally:
            browser.close()


def measure_all(browser, target, jobs):
    session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    browser.call("Page.enable", session=session)
    browser.call("Page.setLifecycleEventsEnabled", {"enabled": True}, session=session)
    results = []
    for job in jobs:
        phone = job.get("phone", False)
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": job["width"], "height": job["height"], "deviceScaleFactor": 1,
                      "mobile": phone}, session=session)
        browser.call("Emulation.setTouchEmulationEnabled", {"enabled": phone, "maxTouchPoints": 5},
                     session=session)
        browser.call("Emulation.setEmitTouchEventsForMouse", {"enabled": phone}, session=session)
        browser.call("Network.setUserAgentOverride", {"userAgent": PHONE_AGENT if phone else ""},
                     session=session)
        load(browser, session, job["url"])
        value = evaluate(browser, session, MEASURE)
        if job.get("screenshot"):
            shot = browser.call("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": False},
                                session=session)
            with open(job["screenshot"], "wb") as out:
                out.write(base64.b64decode(shot["data"]))
        result = json.loads(value)
        if job.get("key"):
            result["after"] = press(browser, session, job["key"], job.get("modifiers", 0), job.get("expected", ""))
        results.append(result)
    return results


if __name__ == "__main__":
    answer_jobs(Browser, measure_all)
