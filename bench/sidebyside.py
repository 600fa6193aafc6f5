#!/usr/bin/env python3
"""Side by side in a real window under Xvfb: this game against CuteMaze, a maze game from Debian.

Run by hand from the repository root after a build (not part of CI):

    python3 bench/sidebyside.py [--build build] [--display :22] [--seconds 10] [--out table.txt]

Each run starts in a fresh data folder. Measured per program: CPU (user + system of its process,
in % of one core) over SECONDS idle on the title and in a level, and over SECONDS of play at 8
arrow keys a second (xdotool), plus the X server's CPU in the same windows; the game's loops a
second (its own QP_LOG_FPS log) while playing a 30- and a 50-column level; the peak resident
memory (VmHWM) of a window on the largest board. CuteMaze is installed with apt-get when missing.
"""
import argparse
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")
KEYS_A_SECOND = 8


def cpu_ticks(pid):
    """User + system ticks of a process (all its threads)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def measure_cpu(pid, xserver, seconds, during=None):
    """% of one core used by pid (and by the X server) over `seconds`, while `during` runs."""
    t0, a0 = time.monotonic(), cpu_ticks(pid)
    x0 = cpu_ticks(xserver) if xserver else 0
    worker = during() if during else None
    time.sleep(max(0.0, seconds - (time.monotonic() - t0)))
    if worker:
        worker.wait()
    dt = time.monotonic() - t0
    a1 = cpu_ticks(pid)
    x1 = cpu_ticks(xserver) if xserver else 0
    return 100.0 * (a1 - a0) / TICKS / dt, 100.0 * (x1 - x0) / TICKS / dt


def key_presses(env, window, seconds):
    """xdotool typing arrow keys at 8 a second into `window` for `seconds`."""
    # Back and forth along a row: the walk never reaches a goal in another row, so a level is
    # played for the whole window rather than cleared halfway.
    pattern = ["Left", "Right"]
    keys = [pattern[i % len(pattern)] for i in range(int(seconds * KEYS_A_SECOND))]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # --delay is the pause after each key (press and release are sent together).
    return subprocess.Popen(["xdotool", "key", "--delay", str(1000 // KEYS_A_SECOND), *keys], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def find_window(env, args, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", *args], env=env,
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[-1]
        time.sleep(0.2)
    return None


def carved_maze(columns, rows, seed):
    """A perfect maze in the level files' format: start bottom left, goal top right."""
    rnd = random.Random(seed)
    cells = [[0, 1, 1, 1, 1] for _ in range(columns * rows)]
    seen = [False] * len(cells)
    dc, dr, back = (-1, 1, 0, 0), (0, 0, 1, -1), (1, 0, 3, 2)
    stack, seen[0] = [0], True
    while stack:
        at = stack[-1]
        c, r = at % columns, at // columns
        options = [s for s in range(4) if 0 <= c + dc[s] < columns and 0 <= r + dr[s] < rows
                   and not seen[(r + dr[s]) * columns + c + dc[s]]]
        if not options:
            stack.pop()
            continue
        s = rnd.choice(options)
        nxt = (r + dr[s]) * columns + c + dc[s]
        cells[at][1 + s] = 0
        cells[nxt][1 + back[s]] = 0
        seen[nxt] = True
        stack.append(nxt)
    cells[0][0], cells[-1][0] = 1, 2
    return {"bSize": columns, "mapData": [cells[r * columns:(r + 1) * columns] for r in range(rows)]}


# From a fresh store: the daily bonus and the ad ladder closed, the first-run tutorial walked, back
# on the level list. Then `open` (a developer script command) lays the level.
FIRST_RUN = """\
at 3.0 back
at 6.2 back
at 7.5 tap 375 817
wait 2.4
swipe up 375 700
wait 1.2
swipe down 375 600
wait 1.2
swipe right 375 600
wait 1.5
back
wait 2.2
"""
TITLE_SCRIPT = "at 3.0 back\nat 6.2 back\n"
SETTLE = {"title": 9.0, "level": 20.0}  # seconds from start until the screen stands still


class Window:
    """A program under test: its process, its window, and how to wait, capture and stop it."""

    def wait_until(self, seconds):
        time.sleep(max(0.0, self.started + seconds - time.monotonic()))

    def shot(self, name):
        if self.window:
            subprocess.run(["import", "-window", self.window, os.path.join(self.shots, name)], env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        peak = peak_kb(self.proc.pid)
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        return peak


class Game(Window):
    name = "this game"

    def __init__(self, build, env, work, shots):
        self.exe = os.path.join(build, "quorrel-pipkin")
        self.env, self.work, self.shots = env, work, shots

    def start(self, script_text):
        data = tempfile.mkdtemp(prefix="data-", dir=self.work)
        script = os.path.join(data, "script.txt")
        with open(script, "w") as f:
            f.write(script_text)
        self.log = open(os.path.join(data, "log.txt"), "w+")
        env = dict(self.env, XDG_DATA_HOME=data, SDL_AUDIODRIVER="dummy", QP_LOG_FPS="1")
        self.proc = subprocess.Popen([self.exe, "--script", script], cwd=ROOT, env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        self.window = find_window(self.env, ["--pid", str(self.proc.pid)])
        self.started = time.monotonic()
        return self.proc.pid

    def loops(self, since_line):
        self.log.flush()
        self.log.seek(0)
        lines = self.log.read().splitlines()[since_line:]
        values = [float(m.group(1)) for m in (re.search(r"loops a second: ([0-9.]+)", l) for l in lines) if m]
        return sum(values) / len(values) if values else float("nan")

    def log_lines(self):
        self.log.flush()
        self.log.seek(0)
        return len(self.log.read().splitlines())

    def stop(self):
        peak = super().stop()
        self.log.close()
        return peak


class CuteMaze(Window):
    name = "CuteMaze"

    def __init__(self, env, work, shots):
        self.env, self.work, self.shots = env, work, shots

    def start(self):
        home = tempfile.mkdtemp(prefix="cutemaze-", dir=self.work)
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"), QT_QPA_PLATFORM="xcb")
        self.proc = subprocess.Popen(["/usr/games/cutemaze"], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = find_window(self.env, ["--pid", str(self.proc.pid)])
        self.started = time.monotonic()
        return self.proc.pid


def ensure_cutemaze():
    if os.path.exists("/usr/games/cutemaze"):
        return True
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    print("installing cutemaze from Debian ...", file=sys.stderr)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "install", "-y", "-q", "--no-install-recommends", "cutemaze"], env=env,
                   check=False, stdout=subprocess.DEVNULL)
    return os.path.exists("/usr/games/cutemaze")


def start_display(display):
    """The X server of `display`: the one running, or a new Xvfb (then also returned to stop)."""
    number = display.lstrip(":").split(".")[0]
    lock = f"/tmp/.X{number}-lock"
    if os.path.exists(lock):
        with open(lock) as f:
            pid = int(f.read().strip())
        if os.path.exists(f"/proc/{pid}"):
            return pid, None
        sys.exit(f"{display}: a stale lock {lock} (its server is gone); remove it or pick another --display")
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1400x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(50):
        if os.path.exists(lock):
            break
        time.sleep(0.1)
    return xvfb.pid, xvfb


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--display", default=os.environ.get("DISPLAY", ":22"))
    ap.add_argument("--seconds", type=float, default=10.0)
    ap.add_argument("--out", help="also write the table to this file")
    ap.add_argument("--shots", help="folder for a window capture after each run")
    ap.add_argument("--no-peer", action="store_true", help="this game only")
    a = ap.parse_args()

    xserver, own_x = start_display(a.display)
    env = dict(os.environ, DISPLAY=a.display)
    work = tempfile.mkdtemp(prefix="sidebyside-")
    shots = a.shots or work
    os.makedirs(shots, exist_ok=True)
    map50 = os.path.join(work, "map50.txt")
    with open(map50, "w") as f:
        json.dump(carved_maze(50, 60, 11), f)
    s = a.seconds
    rows = {}  # row -> (game, peer)

    def game_run(script, settle, label, play=False):
        g = Game(a.build, env, work, shots)
        pid = g.start(script)
        g.wait_until(settle)
        mark = g.log_lines()
        cpu = measure_cpu(pid, xserver, s, (lambda: key_presses(env, g.window, s)) if play and g.window else None)
        loops = g.loops(mark)
        g.shot(label + ".png")
        peak = g.stop()
        return cpu, loops, peak

    t_title = game_run(TITLE_SCRIPT, SETTLE["title"], "game-title")
    t_idle = game_run(FIRST_RUN + "open normal 1 26\n", SETTLE["level"], "game-level10-idle")
    t_play = game_run(FIRST_RUN + "open normal 1 26\n", SETTLE["level"], "game-level10-play", play=True)
    t_30 = game_run(FIRST_RUN + "open normal 5 71\n", SETTLE["level"], "game-level30-play", play=True)
    t_50 = game_run(FIRST_RUN + f"open normal 5 71 {map50}\n", SETTLE["level"], "game-level50-play", play=True)

    peer = None
    if not a.no_peer and ensure_cutemaze():
        def peer_run(label, play=False):
            p = CuteMaze(env, work, shots)
            pid = p.start()
            p.wait_until(3.0)
            cpu = measure_cpu(pid, xserver, s, (lambda: key_presses(env, p.window, s)) if play and p.window else None)
            p.shot(label + ".png")
            return cpu, p.stop()
        p_idle = peer_run("peer-idle")
        p_play = peer_run("peer-play", play=True)
        peer = {"title": p_idle[0], "idle": p_idle[0], "play": p_play[0], "peak": max(p_idle[1], p_play[1])}

    def pct(v):
        return f"{v[0]:.1f} % (X {v[1]:.1f} %)"

    def ratio(x, y):
        return "–" if y is None or y[0] <= 0.05 else f"{x[0] / y[0]:.0f}×"

    lines = []
    width = (44, 24, 24, 8)
    def row(*cells):
        lines.append("| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, width)) + " |")
    row("", "this game", "CuteMaze", "ratio")
    lines.append("|" + "|".join("-" * (w + 2) for w in width) + "|")
    pc = (lambda k: peer[k]) if peer else (lambda k: None)
    row(f"CPU idle on the title, {s:.0f} s", pct(t_title[0]), pct(pc("title")) if peer else "–", ratio(t_title[0], pc("title")))
    row(f"CPU idle in a 10-column level, {s:.0f} s", pct(t_idle[0]), pct(pc("idle")) if peer else "–", ratio(t_idle[0], pc("idle")))
    row(f"CPU playing a 10-column level, {KEYS_A_SECOND} keys/s", pct(t_play[0]), pct(pc("play")) if peer else "–", ratio(t_play[0], pc("play")))
    row("loops a second playing, 30 columns", f"{t_30[1]:.1f}", "–", "–")
    row("loops a second playing, 50 columns", f"{t_50[1]:.1f}", "–", "–")
    row("CPU playing, 30 / 50 columns", f"{t_30[0][0]:.0f} % / {t_50[0][0]:.0f} %", "–", "–")
    peak_game = max(t_title[2], t_idle[2], t_play[2], t_30[2], t_50[2])
    row("peak memory, title / 10 / 30 / 50 columns",
        f"{t_title[2] // 1024}/{t_play[2] // 1024}/{t_30[2] // 1024}/{t_50[2] // 1024} MB",
        f"{peer['peak'] // 1024} MB" if peer else "–",
        f"{peak_game / peer['peak']:.1f}×" if peer and peer["peak"] else "–")
    lines.append("")
    lines.append(f"CPU is the process's user + system time in % of one core; (X ...) is the X server's in the same "
                 f"window. Renderer: what SDL picks under Xvfb; {os.cpu_count()} cores; "
                 f"{time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}.")
    lines.append(f"Window captures: {shots}")
    text = "\n".join(lines)
    print(text)
    if a.out:
        with open(a.out, "w") as f:
            f.write(text + "\n")
    if own_x:
        own_x.terminate()


if __name__ == "__main__":
    main()
