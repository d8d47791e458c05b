#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times the program's page in chromium: from the start of the page's loading to the first frame
in which the first window shows its «Проверка», served from this machine and through a server
throttled as a school's line (20 Mbit/s, 20 ms a response by default), each cold (a fresh
profile: nothing kept) and warm (the same profile again: the service worker's store). Prints the
bytes a first visit transfers, the medians of the times, the tab's heap as V8 counts it and the
resident memory of the tab's process and of the largest chromium process. On an Xvfb of its own under openbox, as the browser test.

Usage: web.py SITE [--mbit 20] [--latency 20] [--runs 5]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "real"))
import browser  # noqa: E402
import devtools  # noqa: E402
import real_windows as rw  # noqa: E402

# Run in the page before anything of its own: at each frame, whether the first window's canvas
# already shows the red of «Проверка» (its client area's rectangle, times the canvas's ratio).
WATCH = r"""(() => {
    const [x, y, w, h] = %s;
    const look = () => {
        const host = document.getElementById('qt-shadow-container');
        const root = host && host.shadowRoot;
        const canvas = root && root.querySelector('.qt-window canvas.qt-window-content');
        if (canvas && canvas.width > 0 && canvas.clientWidth > 0) {
            const r = canvas.width / canvas.clientWidth;
            const data = canvas.getContext('2d').getImageData(
                Math.round(x * r), Math.round(y * r), Math.round(w * r), Math.round(h * r)).data;
            let red = 0;
            for (let i = 0; i < data.length; i += 4)
                if (data[i] - Math.max(data[i + 1], data[i + 2]) > 120)
                    ++red;
            if (red > 50) {
                window.__firstFrame = performance.now();
                return;
            }
        }
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
})()""" % (list(rw.CHECK1),)


def resident_kib():
    """The largest resident set of a chromium renderer (the tab's process, which holds the wasm
    memory) and of any chromium process, in KiB."""
    renderer = largest = 0
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as file:
                arguments = file.read().split(b"\0")
            if b"chromium" not in arguments[0]:
                continue
            with open("/proc/%s/status" % pid) as file:
                for line in file:
                    if line.startswith("VmRSS:"):
                        size = int(line.split()[1])
                        largest = max(largest, size)
                        # Chromium rewrites its processes' command lines into one string.
                        if any(b"--type=renderer" in argument for argument in arguments):
                            renderer = max(renderer, size)
        except OSError:
            continue
    return renderer, largest


def page_memory(page):
    """The page's JavaScript heap and the memory behind its array buffers, in bytes, as V8
    counts them (the wasm memory, it seems, is not among them: the tab's process tells that)."""
    usage = page.send("Runtime.getHeapUsage")
    return usage.get("usedSize", 0), usage.get("backingStorageSize", 0)


def first_frame(s, timeout=60):
    s.js_when_ready("window.__firstFrame = undefined")
    s.page.send("Page.navigate", url=s.url)
    return rw.wait_for(lambda: s.js_when_ready("window.__firstFrame"),
                       "the first window's first frame", timeout=timeout)


def measure(s, work, label, runs, flags, log):
    cold, warm = [], []
    memory, rss = (0, 0), (0, 0)
    first_visit = None
    for run in range(runs):
        profile = os.path.join(work, "%s-%d" % (label, run))
        s.start_browser_blank(profile, *flags)
        s.page.send("Page.enable")
        s.page.send("Page.addScriptToEvaluateOnNewDocument", source=WATCH)
        cold.append(first_frame(s))
        rw.wait_for(lambda: s.js_when_ready("navigator.serviceWorker.ready.then(r => !!r.active)"),
                    "the service worker to be active")
        rw.wait_for(lambda: s.js_when_ready("caches.keys().then(k => k.length)") == 1,
                    "the service worker's store")
        time.sleep(0.5)
        if first_visit is None:
            # Everything the first visit brought: the page, the program and the service
            # worker's store of it, which the server only confirms.
            first_visit = served_bytes(log)
        warm.append(first_frame(s))
        time.sleep(0.5)
        memory = max(memory, page_memory(s.page), key=lambda m: m[1] if m else 0)
        rss = max(rss, resident_kib())
        s.stop_browser()
        shutil.rmtree(profile, ignore_errors=True)
    print("%-28s cold %6.0f ms   warm %6.0f ms   (medians of %d; cold %s)"
          % (label, statistics.median(cold), statistics.median(warm), runs,
             " ".join("%.0f" % t for t in cold)), flush=True)
    return memory, rss, first_visit


class BenchSession(browser.BrowserSession):
    def start_browser_blank(self, profile, *flags):
        """Chromium on an empty page, so that the watch is in place before the page loads."""
        url, self.url = self.url, "about:blank"
        try:
            self.start_browser(profile, *flags)
        finally:
            self.url = url


def served_bytes(log):
    with open(log) as file:
        return sum(int(line.split()[3]) for line in file)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--mbit", type=float, default=20)
    parser.add_argument("--latency", type=float, default=20)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    site = os.path.abspath(args.site)
    work = tempfile.mkdtemp(prefix="web-bench-")
    s = BenchSession(site)
    try:
        s.start_display()
        sizes = {}
        for name in sorted(os.listdir(site)):
            base, _, suffix = name.rpartition(".")
            if suffix in ("br", "gz"):
                sizes.setdefault(suffix, 0)
                sizes[suffix] += os.path.getsize(os.path.join(site, name))
            else:
                sizes.setdefault("raw", 0)
                sizes["raw"] += os.path.getsize(os.path.join(site, name))
        print("the folder's files: %.2f MB raw, %.2f MB with brotli, %.2f MB with gzip"
              % (sizes["raw"] / 1e6, sizes["br"] / 1e6, sizes["gz"] / 1e6), flush=True)

        for label, mbit, latency in (("from this machine", 0, 0),
                                     ("at %g Mbit/s, %g ms" % (args.mbit, args.latency),
                                      args.mbit, args.latency)):
            log = os.path.join(work, "served-%d.log" % mbit)
            s.server = s.spawn([sys.executable, "-B", os.path.join(browser.WEB, "serve.py"), site,
                                "--port", "0", "--mbit", str(mbit), "--latency", str(latency),
                                "--log", log], stdout=subprocess.PIPE)
            s.port = int(s.server.stdout.readline())
            s.url = "http://127.0.0.1:%d/" % s.port
            memory, rss, first_visit = measure(s, work, label, args.runs, (), log)
            if not mbit:
                print("a first visit transfers %.3f MB (brotli)" % (first_visit / 1e6), flush=True)
                print("the tab's JavaScript heap %.1f MiB, V8's buffers %.1f MiB; the tab's "
                      "process %.0f MiB resident, the largest chromium process %.0f MiB"
                      % (memory[0] / 2**20, memory[1] / 2**20, rss[0] / 1024, rss[1] / 1024),
                      flush=True)
            s.stop_server()
        return 0
    except (rw.Failure, devtools.DevToolsError) as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        return 1
    finally:
        s.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
