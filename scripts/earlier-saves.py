#!/usr/bin/env python3
"""Writes input files with a build of an earlier version of the program, for the fixtures of the files users
already hold (tests/fixtures/earlier-saves/).

usage: earlier-saves.py BUILD OUT COUNT [SEED]

BUILD is the build folder of the earlier version (its programs and data folder beside them, as ./run builds
them), OUT the folder the files go to. COUNT random members are made by automation calls (every structure type
and section family, holes, notches, parts, loads, keyed supports, and every key at the ends of the range that
version's keys took, several of them past today's), each designed (job 1) and saved (job 41) by that version
and then opened again by it (job 43 in the same program) and designed. A third of the members start from an
example project of this checkout (examples/*.s01) opened by that version, with fire design on or off and each
vibration method, and take the keys that do not make a new member; floor beams of sawn timber hang on hangers
now and then (keys 70-72, job 11). A file is kept only where that version both saved it and opened it again:
those are the files its users hold. Beside each file NAME.s01 the script writes NAME.txt with the total
utilisation the earlier version designed the member at and reopened it at.

One program answers the calls one after another (job 601 polling), in a program folder of its own under OUT.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

MATERIALS = ["C16", "C24", "C30", "GL24h", "GL30c", "LVL-P generic"]
SAWN = ["45x95", "45x120", "45x145", "45x170", "45x195", "45x220", "45x245"]


def text(v):
    """A number as a call writes it: every digit that gives it back."""
    r = repr(float(v))
    return r[:-2] if r.endswith(".0") else r


class Maker:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def number(self, low, high, ends=True):
        roll = self.r.random()
        if ends and roll < 0.1:
            return low
        if ends and roll < 0.2:
            return high
        v = low + self.r.random() * (high - low)
        if roll < 0.5:
            return v
        scale = 1000.0 if roll < 0.75 else 10.0
        return min(max(int(v * scale) / scale, low), high)

    def past(self, low, high, edge_low, edge_high):
        """A value of the wide range low..high an earlier version's key took, now and then one near the edges
        of today's narrower range edge_low..edge_high, on either side."""
        roll = self.r.random()
        if roll < 0.06:
            return self.number(low, edge_low, False)
        if roll < 0.12:
            return self.number(edge_high, high, False)
        if roll < 0.18:
            return self.r.choice([edge_low * 0.98, edge_low * 1.02, edge_high * 0.98, edge_high * 1.02])
        return self.number(edge_low, edge_high)

    def settings(self, key):
        """The design settings and the vibration sheet's parameters, over the ranges the keys took then."""
        r = self.r
        for k in (501, 502, 503, 504):
            key(k, r.randint(0, 1))
        key(505, r.randint(-1, 1))
        for k in (511, 521):
            key(k, r.randint(0, 1))
        key(601, text(self.past(0.0001, 100.0, 0.5, 2.5)))
        key(602, text(self.past(0.01, 1000.0, 50.0, 150.0)))
        key(603, text(self.past(0.0001, 1.0, 0.005, 0.05)))
        key(604, text(self.past(0.001, 100.0, 8.0, 40.0)))
        key(1021, r.randint(0, 1))
        key(1022, r.randint(1, 2))
        key(1023, text(self.past(0.00001, 10000.0, 0.005, 10.0)))
        key(1024, text(self.number(100.0, 100000.0)))
        key(1025, r.randint(0, 1))
        key(1026, r.randint(1, 2))
        key(1027, text(self.past(0.00001, 10000.0, 0.005, 10.0)))
        key(1028, text(self.number(100.0, 100000.0)))
        for k in (1031, 1032):
            key(k, r.randint(-2, 0) if r.random() < 0.4 else text(self.number(100.0, 100000.0)))
        key(1034, r.randint(0, 5))
        key(1041, text(self.number(1.0, 1.1)))
        key(1081, text(self.number(0.0, 1e30)))
        key(1091, r.randint(4, 200))
        key(1101, r.randint(1, 2))

    def opened(self, base, key):
        """A member opened from a base file: the keys that keep the member and change its settings."""
        self.settings(key)
        if self.r.random() < 0.3:
            key(132, text(self.past(0.00001, 1000000.0, 0.01, 1000.0)))
        key(21, f"Opened {self.r.randint(1, 999)}")
        return base

    def member(self, n, bases=()):
        """The keys of group 101 and the keyed model lines of a member, and the base file it starts from
        (None: key 1 makes it)."""
        r = self.r
        keys, lines = [], []
        key = lambda k, v: keys.append(f"{k}={v}")
        line = lambda k, v: lines.append(f"{k}={v}")
        if bases and r.random() < 0.33:
            return keys, lines, self.opened(r.choice(bases), key)
        kind = 1 + n % 4
        key(1, kind)
        family = r.choice([0, 1, 1, 1, 2, 3, 4, 5, 6])
        key(161, family + 1)
        if family == 1:
            material = r.choice(MATERIALS)
            key(50, material)
            if material in ("C16", "C24", "C30") and r.random() < 0.7:
                key(51, r.choice(SAWN))
        hangers = kind == 1 and family == 1 and r.random() < 0.2
        if hangers:
            keys[:] = [k for k in keys if not k.startswith(("50=", "51="))]
            key(50, "C24")
            key(51, r.choice(["45x220", "45x245"]))
            key(70, "Sample hangers")
            key(71, "Sample hanger 46x250")
            key(72, "Sample hanger 46x250")
        key(21, f"Member {r.randint(1, 999)}")
        key(102, r.randint(1, 3))
        key(103, r.randint(1, 3))
        length = 0.0
        if kind in (1, 2):
            spans = r.randint(1, 5)
            key(101, spans)
            for s in range(1, spans + 1):
                span = self.number(1500.0, 9000.0, False)
                key(110 + s, text(span))
                length += span
            for s in range(1, spans + 2):
                if r.random() < 0.3:
                    key(120 + s, text(self.number(40.0, 200.0)))
            if r.random() < 0.3:
                overhang = self.number(300.0, 1500.0, False)
                key(r.choice([110, 120]), text(overhang))
                length += overhang
            key(131, text(self.number(10.0, 3000.0)))
            if kind == 1 and r.random() < 0.7:
                key(201, text(self.number(0.0, 1.5)))
                key(202, text(self.number(0.0, 1.0)))
                key(203, text(self.number(0.0, 100.0)))
                key(204, text(self.number(0.5, 5.0)))
                key(205, r.randint(1, 5))
                key(206, text(self.number(0.0, 100.0)))
            if kind == 2:
                key(151, text(self.number(0.0, 40.0)))
                key(301, text(self.number(0.0, 1.5)))
                key(303, text(self.number(0.0, 3.0)))
                key(304, r.randint(1, 3))
                key(305, text(self.number(0.0, 2.0)))
                key(307, text(self.number(-0.5, 0.5)))
        if r.random() < 0.3:
            key(132, text(self.past(0.00001, 1000000.0, 0.01, 1000.0)))
        self.settings(key)
        if kind in (3, 4):
            length = self.number(2000.0, 12000.0, False)
            pitch = "90" if kind == 3 else text(self.number(0.0, 30.0))
            line(102, f"{text(length)};{pitch};{text(self.number(10.0, 2000.0))}")
            if kind == 4:
                line(103, "x")
                line(104, f"0;1;{text(self.number(50.0, 150.0))};0")
                line(104, f"{text(length)};1;{text(self.number(50.0, 150.0))};{r.randint(0, 1)}")
        if length > 0:
            for h in range(r.randint(0, 2) if r.random() < 0.3 else 0):
                hole = r.randint(1, 6)
                line(101, f"H{h + 1};{hole};{text(self.number(0.3, 0.7, False) * length)};"
                          f"{text(self.number(10.0, 25.0))};{text(self.number(10.0, 25.0) if hole % 2 == 0 else 0.0)};"
                          f"{text(self.number(-20.0, 20.0))}")
            if r.random() < 0.4:
                notch = r.choice([1, 2, 3, 4, 11, 12, 13, 14])
                shape = notch % 10
                a = self.number(20.0, 150.0) if shape in (1, 3) else 0.0
                b = 0.0 if shape == 3 else self.number(5.0, 30.0)
                line(105, f"N;{notch};{'0' if r.random() < 0.5 else text(length)};{text(a)};{text(b)};0")
            if r.random() < 0.3:
                x1 = self.number(0.1, 0.4, False) * length
                line(106, f"t;{r.choice(['nail', 'bolt', 'screw', 'clip'])};part;{text(x1)};"
                          f"{text(x1 + self.number(50.0, 300.0))};{text(self.number(0.0, 100.0))};"
                          f"{text(self.number(0.0, 100.0))};{text(self.number(0.0, 10.0))}")
            for k in (153, 154, 155):
                if r.random() < 0.25:
                    line(k, text(self.past(0.00001, 10000.0, 0.005, 10.0)))
            for k in (163, 164, 165):
                if r.random() < 0.1:
                    line(k, text(self.past(0.00001, 10000.0, 0.005, 10.0)))
            if r.random() < 0.3:
                line(201, f"P;-{r.randint(2, 3)};{text(self.number(0.2, 0.8, False) * length)};"
                          f"{text(self.number(-5.0, 5.0))}")
            if r.random() < 0.3:
                line(301, f"q;-2;0;{text(self.number(0.0, 0.3, False) * length)};"
                          f"{text(self.number(0.5, 1.0, False) * length)};{text(self.number(-2.0, 2.0))};"
                          f"{text(self.number(-2.0, 2.0))}")
        return keys, lines, None


def program_folder(build, out):
    h = tempfile.mkdtemp(prefix="prog", dir=out)
    os.makedirs(f"{h}/fileautomation")
    os.makedirs(f"{h}/user")
    for f in ["veltrano", "veltrano-window", "libvelviews.so", "subfolder.dat", "EC5_EN", "Folivex"]:
        s = os.path.join(build, f)
        if os.path.isdir(s):
            shutil.copytree(s, f"{h}/{f}", symlinks=True)
        elif os.path.exists(s):
            shutil.copy2(s, f"{h}/{f}")
    return h


def call_text(keys, lines, base, path):
    # Key 61 names the group of the keyed model lines of the same job; a
    # member opened from a base file is opened by job 43 of a calculation
    # job naming it (group 100), then takes the keys of group 101.
    body = "\n".join(keys + [f"41={path}"] + (["61=201"] if lines else []))
    second = ("[ ==== 201 ==== ]\n" + "\n".join(lines) + "\n") if lines else ""
    opening = f"[ ==== 100 ==== ]\n41={base}\n" if base else ""
    jobs = (["100", "43"] if base else []) + ["101"]
    if any(k.startswith("71=") for k in keys):
        jobs.append("11")
    jobs += ["1", "41", "301", "102", "43", "1", "302", "502", "601"]
    return ("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n" + "\n".join(jobs) + "\n" + opening +
            "[ ==== 101 ==== ]\n" + body + "\n" + second +
            f"[ ==== 102 ==== ]\n41={path}\n[ ==== 301 ==== ]\n11\n[ ==== 302 ==== ]\n11\n[ ==== 999 ==== ]\n")


def base_files(out):
    """The example projects of this checkout, each with fire design on and off and each vibration method."""
    folder = os.path.join(out, "bases")
    os.makedirs(folder, exist_ok=True)
    examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
    bases = []
    for name in sorted(os.listdir(examples)):
        if not name.endswith(".s01"):
            continue
        lines = open(os.path.join(examples, name), encoding="latin-1").read().split("\n")
        for fire in (0, 1):
            for method in (1, 2, 3):
                edited, group, row = [], None, 0
                for line in lines:
                    if line.startswith("[ ==== "):
                        group, row = int(line.split()[2]), 0
                    else:
                        row += 1
                        if group == 101 and row == 22:
                            line = str(method)
                        elif group == 626 and row == 6:
                            line = str(fire)
                        elif group == 106 and row == 2 and fire:
                            line = "60.000"
                    edited.append(line)
                path = os.path.join(folder, f"{name[:-4]}-fire{fire}-method{method}.s01")
                with open(path, "w", encoding="latin-1") as f:
                    f.write("\n".join(edited))
                bases.append(path)
    return bases


def answer_item(rows, group):
    inside = False
    for row in rows:
        if row.startswith("[ ==== "):
            inside = row.startswith(f"[ ==== {group} ==== ]")
            continue
        if inside and re.match(r"^11\t=", row):
            return row.split("=", 1)[1].strip()
    return None


def main():
    build, out, count = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), int(sys.argv[3])
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    os.makedirs(out, exist_ok=True)
    maker = Maker(seed)
    bases = base_files(out)
    h = program_folder(build, out)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(VELTRANO_HOME=h, HOME=f"{h}/user", XDG_CACHE_HOME=f"{h}/user/.cache", QT_QPA_PLATFORM="offscreen")
    proc, k, kept = None, 0, 0
    for n in range(count):
        keys, lines, base = maker.member(n, bases)
        name = f"s{seed}-{n:04d}"
        path = os.path.join(out, name + ".s01")
        if proc is None or proc.poll() is not None or k >= 500:
            if proc is not None and proc.poll() is None:
                proc.terminate()
                proc.wait()
            for f in os.listdir(f"{h}/fileautomation"):
                os.remove(f"{h}/fileautomation/{f}")
            k = 0
            proc = None
        k += 1
        tmp = f"{h}/fileautomation/c.tmp"
        with open(tmp, "w") as f:
            f.write(call_text(keys, lines, base, path))
        os.rename(tmp, f"{h}/fileautomation/call{k}.dat")
        if proc is None:
            proc = subprocess.Popen([f"{h}/veltrano", "fileautom"], env=env, cwd=h,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        answer = f"{h}/fileautomation/answer{k}.dat"
        t0 = time.time()
        while not os.path.exists(answer) and proc.poll() is None and time.time() - t0 < 300:
            time.sleep(0.02)
        time.sleep(0.05)
        rows = open(answer, encoding="latin-1").read().split("\n") if os.path.exists(answer) else []
        designed, reopened = answer_item(rows, 301), answer_item(rows, 302)
        refused = any(re.match(r"^43\t=.*not opened", row) for row in rows)
        if not os.path.exists(path):
            continue
        if designed is None or reopened is None or refused or reopened == "999.0" and designed != "999.0":
            os.remove(path)
            continue
        with open(os.path.join(out, name + ".txt"), "w") as f:
            f.write(f"designed {designed}\nreopened {reopened}\n" +
                    (f"opened {os.path.basename(base)}\n" if base else "") + "call\n" + "\n".join(keys) +
                    ("\n--\n" + "\n".join(lines) if lines else "") + "\n")
        kept += 1
    if proc is not None and proc.poll() is None:
        proc.terminate()
        proc.wait()
    shutil.rmtree(h, ignore_errors=True)
    shutil.rmtree(os.path.join(out, "bases"), ignore_errors=True)
    print(f"{kept} files kept in {out}")


if __name__ == "__main__":
    main()
