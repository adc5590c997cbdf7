#!/usr/bin/env python3
"""Plays steps on album pages in headless Chromium, as a visitor with a mouse or a touch screen would, and
prints what the page and its picture viewer show after each step.

Reads a JSON list of runs from stdin: {"width", "height", "touch", "scripts", "steps"}. A touch run emulates a
phone at device scale 3; "scripts": false runs with JavaScript disabled. Steps:
  {"load": URL}          open the page afresh and wait for its load
  {"tap": SELECTOR}      tap (or click) the middle of the first element it selects, scrolled into view
  {"key": NAME}          press a key
  {"swipe": "left"|"right"}  drag across the middle of the screen
  {"zoom": true}         double-tap the middle of the screen (a click with a mouse)
  {"reload": true}, {"back": true}
  {"wait": SECONDS}      let the page run on its own
Prints one JSON object per run: {"states": [one per step], "errors": [the console's errors and exceptions],
"failed": the step that could not be played and why, after which the run stops}.
A state: {"href", "open", "counter", "image" (the shown picture's file), "box" (its place), "zoomed", "playing" (the slideshow), "fullscreen",
"caption" (its text), "text" (the long description's HTML), "innerWidth", "innerHeight", "clientWidth", "scrollWidth"}.
"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_metrics import KEY_CODES, PHONE_AGENT, Browser, answer_jobs, evaluate, load  # noqa: E402


STATE = r"""(() => {
  const root = document.documentElement;
  const viewer = document.querySelector('.pswp');
  const image = viewer && viewer.querySelector(
      '.pswp__item:not([aria-hidden="true"]) img.pswp__img:not(.pswp__img--placeholder)');
  const r = image && image.getBoundingClientRect();
  const text = s => { const e = viewer && viewer.querySelector(s); return e ? e.textContent.trim() : ''; };
  return JSON.stringify({
    href: location.href, open: !!viewer, counter: text('.pswp__counter'),
    image: image ? decodeURI((image.currentSrc || image.src).split('/').pop()) : '',
    loaded: image ? image.complete : true,
    box: r ? {left: r.left, top: r.top, width: r.width, height: r.height} : null,
    zoomed: !!viewer && viewer.classList.contains('pswp--zoomed-in'),
    playing: !!viewer && !!viewer.querySelector('[aria-pressed="true"]'),
    fullscreen: !!document.fullscreenElement,
    caption: text('.kelmo-caption'),
    text: viewer && viewer.querySelector('.kelmo-text') ? viewer.querySelector('.kelmo-text').innerHTML : '',
    innerWidth: innerWidth, innerHeight: innerHeight, clientWidth: root.clientWidth, scrollWidth: root.scrollWidth
  });
})()"""


class WatchedBrowser(Browser):
    """Keeps every error the page reports, whichever call or wait reads it."""

    def __init__(self, chromium, profile):
        super().__init__(chromium, profile)
        self.errors = []

    def read(self):
        message = super().read()
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.errors.append(details.get("exception", {}).get("description") or details.get("text", ""))
        elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            self.errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
        elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
            self.errors.append(params["entry"].get("text", "") + " " + params["entry"].get("url", ""))
        return message


class Visitor:
    def __init__(self, browser, session, touch):
        self.browser, self.session, self.touch = browser, session, touch

    def send(self, method, params):
        return self.browser.call(method, params, session=self.session)

    def state(self):
        return json.loads(evaluate(self.browser, self.session, STATE))

    def settled(self, seconds=10):
        """The state once it stayed the same for a third of a second with its picture loaded; a page being
        replaced cannot answer meanwhile."""
        time.sleep(0.4)
        deadline = time.monotonic() + seconds
        last, same = None, 0
        while time.monotonic() < deadline:
            try:
                now = self.state()
            except RuntimeError:
                now = None
            same = same + 1 if now is not None and now == last and now["loaded"] else 0
            if same >= 3:
                return now
            last = now
            time.sleep(0.1)
        return last

    def middle(self):
        size = self.state()
        return size["innerWidth"] / 2, size["innerHeight"] / 2

    def tap_at(self, x, y):
        if self.touch:
            self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 1}]})
            self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        else:
            for kind in ("mousePressed", "mouseReleased"):
                self.send("Input.dispatchMouseEvent",
                          {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def drag(self, x0, x1, y):
        steps = 15
        if self.touch:
            self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x0, "y": y, "id": 1}]})
            for i in range(1, steps + 1):
                self.send("Input.dispatchTouchEvent",
                          {"type": "touchMove", "touchPoints": [{"x": x0 + (x1 - x0) * i / steps, "y": y, "id": 1}]})
                time.sleep(0.02)
            self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        else:
            self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x0, "y": y})
            self.send("Input.dispatchMouseEvent",
                      {"type": "mousePressed", "x": x0, "y": y, "button": "left", "clickCount": 1})
            for i in range(1, steps + 1):
                self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x0 + (x1 - x0) * i / steps, "y": y,
                                                       "button": "left", "buttons": 1})
                time.sleep(0.02)
            self.send("Input.dispatchMouseEvent",
                      {"type": "mouseReleased", "x": x1, "y": y, "button": "left", "clickCount": 1})

    def play(self, step):
        if "load" in step:
            # A fresh document even where only the hash differs, which would not load the page again.
            load(self.browser, self.session, "about:blank")
            load(self.browser, self.session, step["load"])
        elif "tap" in step:
            box = evaluate(self.browser, self.session, """(() => {
                const e = document.querySelector(%s); e.scrollIntoView({block: 'center'});
                const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()"""
                           % json.dumps(step["tap"]))
            self.tap_at(*box)
        elif "key" in step:
            key = step["key"]
            for kind in ("rawKeyDown", "keyUp"):
                self.send("Input.dispatchKeyEvent",
                          {"type": kind, "key": key, "code": key, "windowsVirtualKeyCode": KEY_CODES[key]})
        elif "swipe" in step:
            x, y = self.middle()
            reach = x * 1.2 * (1 if step["swipe"] == "right" else -1)
            self.drag(x - reach / 2, x + reach / 2, y)
        elif "zoom" in step:
            x, y = self.middle()
            self.tap_at(x, y)
            if self.touch:
                time.sleep(0.1)
                self.tap_at(x, y)
        elif "reload" in step:
            self.browser.events.clear()
            self.send("Page.reload", {})
            self.browser.wait_for(lambda event: event.get("method") == "Page.lifecycleEvent"
                                  and event["params"].get("name") == "load")
        elif "back" in step:
            history = self.send("Page.getNavigationHistory", {})
            self.send("Page.navigateToHistoryEntry", {"entryId": history["entries"][history["currentIndex"] - 1]["id"]})
        elif "wait" in step:
            time.sleep(step["wait"])
        return self.settled()


def run(browser, job):
    target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    for domain in ("Page", "Runtime", "Log"):
        browser.call(domain + ".enable", session=session)
    browser.call("Page.setLifecycleEventsEnabled", {"enabled": True}, session=session)
    touch = job.get("touch", False)
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": job["width"], "height": job["height"], "deviceScaleFactor": 3 if touch else 1,
                  "mobile": touch}, session=session)
    browser.call("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5}, session=session)
    if touch:
        browser.call("Network.setUserAgentOverride", {"userAgent": PHONE_AGENT}, session=session)
    browser.call("Emulation.setScriptExecutionDisabled", {"value": not job.get("scripts", True)}, session=session)
    browser.errors = []
    visitor = Visitor(browser, session, touch)
    states, failed = [], ""
    for step in job["steps"]:
        try:
            states.append(visitor.play(step))
        except RuntimeError as failure:
            failed = "%s: %s" % (json.dumps(step), str(failure)[:300])
            break
    browser.call("Target.closeTarget", {"targetId": target})
    return {"states": states, "errors": browser.errors, "failed": failed}


def run_all(browser, blank_tab, jobs):
    # Each run has a tab of its own, so that no setting or history carries over; the blank one keeps the
    # browser open between them.
    return [run(browser, job) for job in jobs]


if __name__ == "__main__":
    answer_jobs(WatchedBrowser, run_all)
