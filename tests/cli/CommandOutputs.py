#!/usr/bin/env python3
"""quintape-run's outputs as a CI job meets them: a report that cannot be
written (a full device, a closed standard output, a full disk) is an error
with its own exit status; Ctrl+C in the middle of a batch leaves a report
that is well-formed or no file at all; a JUnit report valid by the schema
CI readers take; file names as the system gives them; an output folder that
is missing found before the run.

Usage: CommandOutputs.py QUINTAPE_RUN JUNIT_XSD"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

command, schema = sys.argv[1], sys.argv[2]
failures = []
EXIT_OUTPUT = 3


def check(condition, what):
    if not condition:
        failures.append(what)


def env():
    e = dict(os.environ)
    e["QT_QPA_PLATFORM"] = "offscreen"
    return e


def run(*arguments, **kwargs):
    return subprocess.run([command, *arguments], capture_output=True, env=env(), timeout=300,
                          **kwargs)


PASS = "*state: a\n*tape: 11\n*result: 111\na 1 1 a R\na B 1 h L\n"
WRONG = "*state: a\n*tape: 1\n*result: 1\na 1 1 a R\na B 1 h L\n"
FAULTY = "*state: a\n*tape: 1\n*result: 11\na 1 1 a R\na\tB 1 h L\n"
LOOPS = "*state: a\n*tape: 1\n*result: 1\na 1 1 a R\na B B a L\n"
# A counter that counts on for ever from the mark 1 and never comes back to a
# configuration, so that no loop detection ends it: the runs to interrupt.
RUNS_ON = ("*state: a\n*tape: 1\n*result: 1\na 1 1 i R\ni y x i R\ni x y b L\ni B y b L\n"
           "b x x b L\nb y y b L\nb 1 1 i R\n")
NEVER = ["--max-steps", "2000000000"]

with tempfile.TemporaryDirectory() as folder:
    def path(name):
        return os.path.join(folder, name)

    def write(name, text):
        os.makedirs(os.path.dirname(path(name)), exist_ok=True)
        with open(path(name), "w", encoding="utf-8") as f:
            f.write(text)

    write("class/a_pass.txt", PASS)
    write("class/b_wrong.txt", WRONG)
    write("class/c_faulty.txt", FAULTY)
    write("class/sub/d_pass.txt", PASS)
    write("loops/a_loops.txt", RUNS_ON)
    write("loops/b_loops.txt", RUNS_ON)
    write("loops/c_loops.txt", RUNS_ON)

    # Every format, and the trace, into a full device and into a closed
    # standard output: exit status 3 and a message, never 0.
    cases = [[f"--format={f}", path("class")] for f in ("text", "json", "junit")]
    cases.append(["--trace", "--state", "a", "--tape", "11", path("class/a_pass.txt")])
    for arguments in cases:
        with open("/dev/full", "w") as full:
            r = subprocess.run([command, *arguments], stdout=full, stderr=subprocess.PIPE,
                               env=env(), timeout=300)
        check(r.returncode == EXIT_OUTPUT, f"/dev/full {arguments}: exit {r.returncode}")
        check(b"cannot write the report: standard output: No space left on device" in r.stderr,
              f"/dev/full {arguments}: {r.stderr}")
        r = subprocess.run([command, *arguments], stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, env=env(), timeout=300,
                           pass_fds=(), preexec_fn=lambda: os.close(1))
        check(r.returncode == EXIT_OUTPUT, f"closed stdout {arguments}: exit {r.returncode}")
        check(b"standard output: Bad file descriptor" in r.stderr,
              f"closed stdout {arguments}: {r.stderr}")

    # A missing output folder is said at once, before a run of any length.
    started = time.monotonic()
    r = run("--state", "a", "--tape", "1", *NEVER, "--picture", path("no/such/x.png"),
            path("loops/a_loops.txt"))
    check(r.returncode == EXIT_OUTPUT, f"missing picture folder: exit {r.returncode}")
    check(r.stderr.startswith(b"quintape-run: ") and b"no/such/x.png" in r.stderr,
          f"missing picture folder: {r.stderr}")
    check(time.monotonic() - started < 30, "the missing folder was found after the run")

    # Ctrl+C in the middle of a batch: the report on standard output ends
    # well-formed, a report file and an animation are not left half-written,
    # and the exit status says the run was interrupted.
    def interrupted(arguments, after=4.0, sig=signal.SIGINT):
        p = subprocess.Popen([command, *arguments], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=env())
        time.sleep(after)
        p.send_signal(sig)
        out, err = p.communicate(timeout=120)
        return p.returncode, out, err

    batch = [path("class"), path("loops"), *NEVER]
    status, out, err = interrupted(["--format", "json", *batch])
    check(status == 130, f"SIGINT json: exit {status} {err}")
    try:
        json.loads(out)
    except ValueError as error:
        failures.append(f"SIGINT json not well-formed: {error}: {out[-200:]}")
    check(b"interrupted after" in err, f"SIGINT json: {err}")

    status, out, err = interrupted(["--format", "junit", *batch], sig=signal.SIGTERM)
    check(status == 143, f"SIGTERM junit: exit {status} {err}")
    try:
        ET.fromstring(out)
    except ET.ParseError as error:
        failures.append(f"SIGTERM junit not well-formed: {error}: {out[-200:]}")

    status, out, err = interrupted(["--format", "text", *batch])
    check(status == 130 and b"Interrupted after" in out, f"SIGINT text: {status} {out}")

    write("reports/grades.json", "the last good report\n")
    status, out, err = interrupted(["--format", "json", "--output", path("reports/grades.json"),
                                    *batch])
    check(status == 130, f"SIGINT --output: exit {status}")
    with open(path("reports/grades.json")) as f:
        check(f.read() == "the last good report\n", "SIGINT --output replaced the old report")
    check(os.listdir(path("reports")) == ["grades.json"],
          f"SIGINT --output left {os.listdir(path('reports'))}")

    os.makedirs(path("gifs"))
    status, out, err = interrupted(["--state", "a", "--tape", "1", *NEVER, "--animation",
                                    path("gifs/run.gif"), path("loops/a_loops.txt")])
    check(status == 130, f"SIGINT --animation: exit {status} {err}")
    check(os.listdir(path("gifs")) == [], f"SIGINT --animation left {os.listdir(path('gifs'))}")

    # A report whole on a disk that has room, and the same on a full one.
    r = run("--format", "junit", "--output", path("reports/grades.xml"), path("class"))
    check(r.returncode == 1 and r.stdout == b"", f"--output: {r.returncode} {r.stdout}")

    # The JUnit report of every kind of verdict is valid by the schema.
    write("mixed/loops.txt", LOOPS)
    write("mixed/no_tapes.txt", "a 1 1 a R\n")
    write("mixed/marks.txt", "*state: a\n*tape: \"<&>'\x01\n*result: x\n" + PASS)
    for name in ("pass", "wrong", "faulty"):
        write(f"mixed/{name}.txt", {"pass": PASS, "wrong": WRONG, "faulty": FAULTY}[name])
    junit = path("mixed.xml")
    r = run("--format", "junit", "--max-steps", "1000", "--output", junit, path("mixed"),
            path("missing.txt"))
    check(r.returncode == 1, f"mixed junit: exit {r.returncode} {r.stderr}")
    if shutil.which("xmllint"):
        v = subprocess.run(["xmllint", "--noout", "--schema", schema, junit],
                           capture_output=True)
        check(v.returncode == 0, f"JUnit report invalid by the schema: {v.stderr}")
    else:
        print("CommandOutputs: SKIPPED the schema check: no xmllint (Debian's libxml2-utils)")

    # A Shift-JIS file name from a Windows zip, given as it is.
    sjis = os.path.join(folder.encode(), b"\x93\xfa\x96\x7b.txt")
    with open(sjis, "wb") as f:
        f.write(PASS.encode())
    r = subprocess.run([command.encode(), b"--format", b"json", sjis], capture_output=True,
                       env=env(), timeout=300)
    check(r.returncode == 0, f"Shift-JIS name: exit {r.returncode} {r.stdout} {r.stderr}")
    check(b"\\\\x93\\\\xFA\\\\x96{.txt" in r.stdout, f"Shift-JIS name shown: {r.stdout}")

    # A full disk (a small tmpfs in a mount namespace of the test's own): the
    # report, a report file and an animation are errors, and no file is left
    # under its name.
    if shutil.which("unshare") is None:
        print("CommandOutputs: SKIPPED the full disk: no unshare")
    else:
        script = f"""
set -u
mnt={path('full')}
mount -t tmpfs -o size=48k tmpfs "$mnt" || exit 77
head -c 1048576 /dev/zero > "$mnt/filler" 2>/dev/null
"$0" --format json {path('class')} > "$mnt/grades.json" 2>"$mnt/../e1"; echo "stdout $?"
"$0" --format json --output "$mnt/out.json" {path('class')} 2>"$mnt/../e2"; echo "output $?"
"$0" --state a --tape 1 --max-steps 300 --animation "$mnt/run.gif" {path('loops/a_loops.txt')} \
    2>"$mnt/../e3"; echo "animation $?"
ls -A "$mnt" | tr '\\n' ' '; echo
"""
        os.makedirs(path("full"))
        r = subprocess.run(["unshare", "-rm", "sh", "-c", script, command], capture_output=True,
                           env=env(), timeout=300)
        if r.returncode == 77 or b"unshare" in r.stderr:
            print(f"CommandOutputs: SKIPPED the full disk: no tmpfs can be mounted here "
                  f"({r.stderr.decode(errors='replace').strip()})")
        else:
            lines = r.stdout.decode().splitlines()
            check(f"stdout {EXIT_OUTPUT}" in lines, f"full disk, stdout: {lines}")
            check(f"output {EXIT_OUTPUT}" in lines, f"full disk, --output: {lines}")
            check(f"animation {EXIT_OUTPUT}" in lines, f"full disk, --animation: {lines}")
            check(lines and lines[-1].split() == ["filler", "grades.json"],
                  f"full disk left: {lines}")
            for name in ("e1", "e2", "e3"):
                with open(path(name), "rb") as f:
                    text = f.read()
                # giflib says it its own way.
                check(b"No space left on device" in text or b"disk full" in text,
                      f"full disk {name}: {text}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("CommandOutputs: all checks passed")
