#!/usr/bin/env python3
"""quintape-run as a script or CI job runs it: without a display, its JSON
and JUnit reports parsed by Python's own readers, its exit statuses, and no
progress on a pipe.

Usage: ReportsParse.py QUINTAPE_RUN EXAMPLES_DIR"""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

command, examples = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*arguments):
    # No display at all, and no platform chosen: the command must do without.
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    return subprocess.run([command, *arguments], capture_output=True, env=env, timeout=300)


examples_run = run(examples)
check(examples_run.returncode == 0, f"examples exit {examples_run.returncode}: {examples_run.stderr}")
lines = examples_run.stdout.decode().splitlines()
check(len(lines) > 1 and all("  pass: " in line for line in lines[:-1]), f"examples: {lines}")
check(lines and lines[-1].endswith(f"{len(lines) - 1} tapes: {len(lines) - 1} passed, 0 failed"),
      f"examples, the counts: {lines}")
check(examples_run.stderr == b"", f"progress or errors on a pipe: {examples_run.stderr}")

with tempfile.TemporaryDirectory() as folder:
    program = "a 1 1 a R\na B 1 h L\n"
    files = {
        "pass.txt": "*state: a\n*tape: 11\n*result: 111\n" + program,
        "wrong.txt": "*state: a\n*tape: 1\n*result: 1\n" + program,
        # Quotes, markup and a control character in a tape the reports repeat.
        "marks.txt": "*state: a\n*tape: \"<&>'\x01\n*result: x\n" + program,
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    with open(os.path.join(folder, "broken.txt"), "wb") as f:
        f.write(b"*tape: 1\r\n*result: 1\n\x81\xff")

    reports = run("--format", "json", folder)
    check(reports.returncode == 1, f"json exit {reports.returncode}")
    try:
        objects = json.loads(reports.stdout)
        check(isinstance(objects, list) and len(objects) == 4, f"json: {objects}")
        by_file = {os.path.basename(o["file"]): o for o in objects}
        for o in objects:
            check({"file", "tape", "verdict", "steps", "final", "message"} <= o.keys(), f"keys: {o}")
        check(by_file["pass.txt"]["verdict"] == "pass", "pass.txt")
        check(by_file["pass.txt"]["steps"] == 3 and by_file["pass.txt"]["final"] == ["1", "1", "1"], "pass run")
        check(by_file["wrong.txt"]["verdict"] == "wrong" and by_file["wrong.txt"]["final"] == ["1", "1"]
              and by_file["wrong.txt"]["expected"] == ["1"],
              "wrong.txt")
        check(by_file["marks.txt"]["tape"] == "\"<&>'\x01", f"marks: {by_file['marks.txt']}")
        check(by_file["broken.txt"]["verdict"] == "unreadable"
              and by_file["broken.txt"]["tape"] is None, f"broken: {by_file['broken.txt']}")
    except (ValueError, KeyError) as error:
        failures.append(f"json does not parse: {error}: {reports.stdout!r}")

    junit = run("--format", "junit", folder)
    check(junit.returncode == 1, f"junit exit {junit.returncode}")
    try:
        root = ET.fromstring(junit.stdout)
        cases = root.findall("./testsuite/testcase")
        check(len(root.findall("testsuite")) == 4 and len(cases) == 4, "junit suites and cases")
        # A wrong result is a failure; a file that cannot be read, an error.
        failed = [c for c in cases if c.find("failure") is not None]
        errors = [c for c in cases if c.find("error") is not None]
        check(len(failed) == 2 and len(errors) == 1, f"junit failures: {len(failed)} {len(errors)}")
    except ET.ParseError as error:
        failures.append(f"junit does not parse: {error}: {junit.stdout!r}")

    single = run("--format", "json", "--state", "a", "--tape", "11", os.path.join(folder, "pass.txt"))
    check(single.returncode == 0, f"run exit {single.returncode}")
    try:
        [o] = json.loads(single.stdout)
        check(o["verdict"] == "halt" and o["steps"] == 3 and o["final"] == ["1", "1", "1"], f"run: {o}")
    except ValueError as error:
        failures.append(f"run json: {error}")

    picture = os.path.join(folder, "end.png")
    drawn = run("--state", "a", "--tape", "11", "--picture", picture,
                "--animation", os.path.join(folder, "run.gif"), os.path.join(folder, "pass.txt"))
    check(drawn.returncode == 0, f"drawing exit {drawn.returncode}: {drawn.stderr}")
    with open(picture, "rb") as f:
        check(f.read(8) == b"\x89PNG\r\n\x1a\n", "the picture is no PNG")
    with open(os.path.join(folder, "run.gif"), "rb") as f:
        check(f.read(6) == b"GIF89a", "the animation is no GIF")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
