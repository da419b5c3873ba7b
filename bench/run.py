#!/usr/bin/env python3
"""The game against bare programs, each figure a ratio from pairs measured in one run.

  bench/run.py [--game PATH/zwquiz --assets DIR] [--only startup,cpu,lists] [--repeat N]

Builds the release preset's bench target (the game and the bare programs of bench/bare/),
unless --no-build, and prints, for each benchmark, the game's figure, the bare figure and
their ratio:

  startup  cold start to the first start-menu frame (from spawn to the line each program
           writes once its first frame is presented; also to the process's end), against
           bare_first_frame (SDL2 + SDL2_ttf only, the same font file, face and size, one
           frame); on SDL's offscreen driver and in a window under Xvfb.
  cpu      CPU time per second of wall time over --seconds in a window under Xvfb, for the
           still level list and the animated start menu, against bare_idle_loop (vsync and a
           16 ms delay per frame).
  lists    time from process start to the first question shown and the peak resident memory
           for generated 10,000- and 100,000-question lists (Traditional Chinese, four answers;
           the game reads list files of up to 64 MiB),
           against bare_xml_walk (libxml2 parse and walk of the same file), plus the memory
           still resident once the question is shown, against the bytes of the question texts.

The game and its bare counterpart run alternately, pinned to the same cores (--cores), so that
the load of a shared machine falls on both alike; every figure is the median of --repeat
rounds. --game and --assets measure another build of the game (e.g. an older checkout) against
the same bare programs. Needs Xvfb (Debian's xvfb) for the window benchmarks.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
START_MENU = "ZW_StartMenu"
STILL_SCENE = "ZW_LevelSelect"
QUIZ_SCENE = "ZW_Game1"
QUIZ_START_BUTTON = "QuizLevel/Canvas/StartScreen/ButtonStart"
QUIZ_QUESTION_LABEL = "QuizLevel/Canvas/QuestionPanel/Text"
# What the bare first frame draws: the start menu's title, in its face and at its pixel size in
# the default 450 x 800 window (124 reference pixels at 450 / 720).
TITLE_TEXT = "ZW 問答"
TITLE_PIXELS = round(124 * 450 / 720)
TRADITIONAL_CHINESE_FACE = 3
# The largest question-list file the game reads (kQuestionListMaxBytes).
LARGEST_LIST_BYTES = 64 << 20


def log(text):
    print(text, file=sys.stderr, flush=True)


def parse_cores(text):
    cores = set()
    for part in text.split(","):
        a, _, b = part.partition("-")
        cores.update(range(int(a), int(b or a) + 1))
    return cores & os.sched_getaffinity(0) or os.sched_getaffinity(0)


class Runner:
    def __init__(self, args):
        self.args = args
        self.cores = parse_cores(args.cores)
        self.bench_dir = Path(args.build) / "bench"
        self.game = Path(args.game) if args.game else Path(args.build) / "src/app/zwquiz"
        self.assets = Path(args.assets) if args.assets else ROOT / "assets"
        self.tmp = Path(tempfile.mkdtemp(prefix="zw_bench_"))
        self.store = self.tmp / "store.sqlite"

    def popen(self, argv, env=None, **kw):
        full = dict(os.environ)
        full.update(env or {})
        return subprocess.Popen([str(a) for a in argv], env=full,
                                preexec_fn=lambda: os.sched_setaffinity(0, self.cores), **kw)

    def timed(self, argv, env=None):
        """Wall seconds from spawn to exit, and the child's peak resident KiB."""
        start = time.perf_counter()
        p = self.popen(argv, env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        elapsed = time.perf_counter() - start
        if p.returncode != 0:
            raise RuntimeError(f"{argv[0]} exited with {p.returncode}")
        return elapsed, usage.ru_maxrss

    def game_argv(self, *extra):
        return [self.game, "--store", self.store, *extra]


# ---------------------------------------------------------------- helpers

def median(xs):
    return statistics.median(xs)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the command name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def find_font():
    """The bold face the start menu's title uses, found where the game looks first."""
    if os.environ.get("ZW_FONT"):
        return os.environ["ZW_FONT"]
    for base in ("/usr/share/fonts", "/usr/local/share/fonts"):
        for sub in ("opentype/noto", "noto-cjk", "google-noto-cjk", "truetype/noto", "OTF", ""):
            p = Path(base) / sub / "NotoSansCJK-Bold.ttc"
            if p.is_file():
                return str(p)
    raise SystemExit("NotoSansCJK-Bold.ttc not found: install fonts-noto-cjk")


class Xvfb:
    def __init__(self, runner):
        if not shutil.which("Xvfb"):
            raise SystemExit("Xvfb not found: install Debian's xvfb (tools/install-packages.sh does)")
        # Xvfb picks a free display itself and writes its number to the pipe once it is ready.
        ready, write_end = os.pipe()
        self.proc = runner.popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                  "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(ready) as f:
            number = f.readline().strip()
        if not number:
            raise SystemExit("Xvfb did not start")
        self.display = f":{number}"

    def env(self):
        return {"DISPLAY": self.display, "SDL_VIDEODRIVER": "x11"}

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def print_row(name, game, bare, unit, ratio_note=""):
    ratio = game / bare if bare else float("nan")
    print(f"  {name:<54} game {game:10.2f} {unit:<5} bare {bare:10.2f} {unit:<5} ratio {ratio:5.2f}{ratio_note}",
          flush=True)
    return ratio


# ---------------------------------------------------------------- startup

def first_frame(r, argv, env, script=None):
    """Seconds from spawn to the first line on standard output (the first frame is out), and to exit."""
    start = time.perf_counter()
    p = r.popen(argv, env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if script:
        p.stdin.write(script.encode())
    p.stdin.close()
    line = p.stdout.readline()
    shown = time.perf_counter() - start
    p.stdout.read()
    _, status, _ = os.wait4(p.pid, 0)
    done = time.perf_counter() - start
    if not line or os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{argv[0]} showed no frame or failed")
    return shown, done


def bench_startup(r, displays):
    font = find_font()
    bare = [r.bench_dir / "bare_first_frame", font, TRADITIONAL_CHINESE_FACE, TITLE_PIXELS, TITLE_TEXT]
    # The runner's script: one frame, then a dump line once it is presented; then the script ends.
    game = r.game_argv("--scene", START_MENU, "--script", "-")
    script = "frames 1\ndump -\n"
    print(f"cold start to the first frame, and to the end of the process after it (median of "
          f"{r.args.startup_runs}, ms)")
    results = {}
    for name, env in displays:
        env = {**env, "ZW_FONT": font}
        for _ in range(2):  # warm the page cache for both
            first_frame(r, bare, env)
            first_frame(r, game, env, script)
        times = {"bare": [], "game": []}
        for _ in range(r.args.startup_runs):
            times["bare"].append(first_frame(r, bare, env))
            times["game"].append(first_frame(r, game, env, script))
        for k, what in enumerate(["first frame", "process end"]):
            g = median([t[k] for t in times["game"]]) * 1000
            b = median([t[k] for t in times["bare"]]) * 1000
            results[f"{name} {what}"] = print_row(f"{name}: to the {what}", g, b, "ms")
    return results


# ---------------------------------------------------------------- cpu

def cpu_share(r, argv, env):
    p = r.popen(argv, env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(r.args.warmup)
        if p.poll() is not None:
            raise RuntimeError(f"{argv[0]} ended early with {p.returncode}")
        c0, t0 = cpu_seconds(p.pid), time.perf_counter()
        time.sleep(r.args.seconds)
        c1, t1 = cpu_seconds(p.pid), time.perf_counter()
    finally:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    return (c1 - c0) / (t1 - t0)


def bench_cpu(r, xvfb):
    env = xvfb.env()
    bare = [r.bench_dir / "bare_idle_loop"]
    scenes = [("still level list", STILL_SCENE), ("animated start menu", START_MENU)]
    shares = {"bare": []}
    shares.update({name: [] for name, _ in scenes})
    print(f"CPU per second of wall time over {r.args.seconds:g} s in a window (median of {r.args.repeat}, %)")
    for _ in range(r.args.repeat):
        shares["bare"].append(cpu_share(r, bare, env))
        for name, scene in scenes:
            shares[name].append(cpu_share(r, r.game_argv("--scene", scene), env))
    b = median(shares["bare"]) * 100
    return {name: print_row(name, median(shares[name]) * 100, b, "%") for name, _ in scenes}


# ---------------------------------------------------------------- question lists

WORDS = ["世界", "城市", "動物", "植物", "海洋", "歷史", "地理", "音樂", "電影", "運動", "天氣", "節日", "食物",
         "水果", "顏色", "數學", "科學", "語言", "文化", "傳統", "交通", "建築", "宇宙", "星星", "月亮", "太陽",
         "山脈", "河流", "森林", "沙漠", "島嶼", "國家", "首都", "發明", "書籍", "詩人", "畫家", "樂器", "身體",
         "健康", "家庭", "學校", "朋友", "時間", "季節", "早餐", "午餐", "晚餐", "茶葉", "咖啡", "牛奶", "麵包"]
STEMS = ["下列哪一個{a}和{b}有關？", "哪一種{a}最常出現在{b}裡？", "關於{a}，下面哪一個說法是正確的？",
         "在{a}的故事中，誰最早提到{b}？", "以下哪個{a}不屬於{b}？", "{a}通常在什麼季節和{b}一起出現？",
         "人們說到{a}時，常常想到哪一種{b}？", "圖中這個和{a}有關的東西叫什麼？"]
FOLLOWUPS = ["你知道嗎？{a}和{b}的關係已經有幾百年的歷史了。", "小知識：很多地方都把{a}當成{b}的象徵。",
             "{a}在不同的文化裡有不同的意思，和{b}一樣有趣。"]


def write_list(path, count, seed=7):
    rng = random.Random(seed)
    questions = set()
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<questions>\n')
        for i in range(count):
            a, b = rng.sample(WORDS, 2)
            q = rng.choice(STEMS).format(a=a, b=b) + f"（第{i + 1}題）"
            questions.add(q)
            answers = ["".join(rng.sample(WORDS, rng.randint(1, 2))) for _ in range(4)]
            correct = rng.randrange(4)
            out.write(f"  <record>\n    <Question>{q}</Question>\n")
            if rng.random() < 0.7:
                out.write(f"    <Followup>{rng.choice(FOLLOWUPS).format(a=a, b=b)}</Followup>\n")
            out.write(f"    <Bonus>{rng.randint(1, 5) * 100}</Bonus>\n    <Time>{rng.randint(10, 20)}</Time>\n"
                      "    <Answers>\n")
            for k, text in enumerate(answers):
                out.write(f'      <Answer correct="{"True" if k == correct else "False"}">{text}</Answer>\n')
            out.write("    </Answers>\n  </record>\n")
        out.write("</questions>\n")
    return questions


def bench_assets(r, lists):
    """An asset folder that is the game's own, with the generated lists beside its question lists."""
    folder = r.tmp / "assets"
    folder.mkdir()
    for entry in r.assets.iterdir():
        if entry.name != "questions":
            (folder / entry.name).symlink_to(entry)
    (folder / "questions").mkdir()
    for entry in (r.assets / "questions").iterdir():
        (folder / "questions" / entry.name).symlink_to(entry)
    for path in lists:
        (folder / "questions" / path.name).symlink_to(path)
    return folder


def first_question(r, assets, list_name, questions):
    """Seconds from spawn to the first question on screen, resident KiB then, and peak KiB."""
    argv = [r.game, "--headless", "--assets", assets, "--scene", QUIZ_SCENE, "--script", "-"]
    if list_name:
        argv += ["--set", f'OWLGameController.questions="questions/{list_name}"']
    start = time.perf_counter()
    p = r.popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    p.stdin.write(f"frames 1\ntap {QUIZ_START_BUTTON}\n")
    seen = None
    for _ in range(600):
        p.stdin.write("frames 1\ndump -\n")
        p.stdin.flush()
        line = p.stdout.readline()
        if not line:
            break
        dump = json.loads(line)
        label = next((o for o in dump["objects"] if o["path"] == QUIZ_QUESTION_LABEL), None)
        if label and label["shown"] and label.get("text") in questions:
            seen = time.perf_counter() - start
            break
    resident = resident_kib(p.pid) if seen else 0
    p.stdin.write("quit\n")
    p.stdin.close()
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    if seen is None:
        raise RuntimeError(f"no question from {list_name or 'the level list'} came up")
    return seen, resident, usage.ru_maxrss


def bench_lists(r):
    data = Path(r.args.build) / "bench-data"
    data.mkdir(parents=True, exist_ok=True)
    sizes = [int(n) for n in r.args.lists.split(",")]
    lists, texts = [], {}
    for n in sizes:
        path = data / f"bench_{n}.xml"
        log(f"writing {path.name}")
        texts[n] = write_list(path, n)
        lists.append(path)
    assets = bench_assets(r, lists)
    own = r.assets / "questions" / f"{QUIZ_SCENE}.xml"
    own_questions = set(re.findall(r"<Question>(.*?)</Question>", own.read_text(encoding="utf-8")))

    small = [first_question(r, assets, None, own_questions) for _ in range(r.args.repeat)]
    base_time = median([s[0] for s in small]) * 1000
    base_resident = median([s[1] for s in small]) / 1024
    print(f"question lists (median of {r.args.repeat}); the level's own 15-question list: "
          f"{base_time:.1f} ms to the first question, {base_resident:.1f} MiB resident")
    results = {}
    for n, path in zip(sizes, lists):
        if path.stat().st_size > LARGEST_LIST_BYTES:
            print(f"  {n:,} questions: {path.stat().st_size / 2**20:.1f} MiB, more than the largest list the game "
                  f"reads ({LARGEST_LIST_BYTES / 2**20:g} MiB): not measured", flush=True)
            continue
        game, bare, walk = [], [], None
        for _ in range(r.args.repeat):
            elapsed, peak = r.timed([r.bench_dir / "bare_xml_walk", path])
            bare.append((elapsed, peak))
            game.append(first_question(r, assets, path.name, texts[n]))
        if walk is None:
            out = subprocess.run([r.bench_dir / "bare_xml_walk", path], capture_output=True, text=True, check=True)
            walk = json.loads(out.stdout)
        text_mib = walk["textBytes"] / 2**20
        label = f"{n:,} questions"
        results[f"{n} first question"] = print_row(f"{label}: time to the first question",
                                                   median([g[0] for g in game]) * 1000,
                                                   median([b[0] for b in bare]) * 1000, "ms")
        results[f"{n} peak"] = print_row(f"{label}: peak resident memory", median([g[2] for g in game]) / 1024,
                                         median([b[1] for b in bare]) / 1024, "MiB")
        resident = median([g[1] for g in game]) / 1024
        results[f"{n} resident"] = print_row(f"{label}: resident after the load", resident, text_mib, "MiB",
                                             "  (bare: the question texts' bytes)")
        results[f"{n} resident growth"] = print_row(f"{label}: resident growth over the level's list",
                                                    resident - base_resident, text_mib, "MiB",
                                                    "  (bare: the question texts' bytes)")
    return results


# ---------------------------------------------------------------- main

def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=str(ROOT / "build/release"), help="build folder of the release preset")
    ap.add_argument("--no-build", action="store_true", help="use the programs as they are")
    ap.add_argument("--game", help="the zwquiz to measure (default: the build folder's)")
    ap.add_argument("--assets", help="that game's asset folder (default: this checkout's)")
    ap.add_argument("--only", default="startup,cpu,lists", help="comma-separated: startup, cpu, lists")
    ap.add_argument("--cores", default="2-3", help="cores to pin every measured program to (taskset syntax)")
    ap.add_argument("--repeat", type=int, default=3, help="rounds of the cpu and lists benchmarks")
    ap.add_argument("--startup-runs", type=int, default=20, help="pairs of cold starts per display")
    ap.add_argument("--seconds", type=float, default=20, help="measured seconds per cpu run")
    ap.add_argument("--warmup", type=float, default=3, help="seconds a cpu run runs before it is measured")
    ap.add_argument("--lists", default="10000,100000", help="question-list sizes")
    args = ap.parse_args()

    if not args.no_build:
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "--target", "bench", "-j", "4"], cwd=ROOT,
                       check=True)
    r = Runner(args)
    only = set(args.only.split(","))
    print(f"game: {r.game}\ncores: {sorted(r.cores)}", flush=True)
    xvfb = None
    try:
        if only & {"startup", "cpu"}:
            xvfb = Xvfb(r)
        if "startup" in only:
            bench_startup(r, [("offscreen", {"SDL_VIDEODRIVER": "offscreen"}), ("Xvfb", xvfb.env())])
        if "cpu" in only:
            bench_cpu(r, xvfb)
        if "lists" in only:
            bench_lists(r)
    finally:
        if xvfb:
            xvfb.close()
        shutil.rmtree(r.tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
