#!/usr/bin/env python3
"""Writes the CTest tests of a GoogleTest program: one test a suite, a long suite in parts.

Every test program starts in a few hundredths of a second alone, but with all cores busy its
start (loading and relocating a program of a hundred megabytes, registering three thousand
tests) costs several times that; one CTest test per GoogleTest test spent most of the suite's
processor time on starting programs. A test suite's tests already share their rigs, so they run
in one program: a suite of more than GROUP_SIZE tests in parts of at most that many, so that no
part runs much longer than the others and the parts spread over the cores.

    test_groups.py PROGRAM OUTPUT [--environment NAME=VALUE]... [--timeout SECONDS]
                   [--cost-per-test COST]

OUTPUT is a CTest script (add_test and set_tests_properties) that the build folder's test
file includes. A test is named after its suite ("Suite", or "Suite#2" for the second part of a
long one); `ctest -R Suite` runs a suite, and the program's own output names every test in it.

The end-to-end suites (named "...EndToEndTest") are different: each of their tests runs the
whole program against machine-sim on a pseudo-terminal and spends its time waiting for the line
in real time, not computing. Each of them is a CTest test of its own ("Suite.Test"), labelled
WAITS_LABEL, started first and given a slot of the WAITING_RESOURCE; every other test takes a slot
of the CPU_RESOURCE. With a resource file that offers as many CPU slots as there are cores and
some more waiting slots (scripts/test), CTest keeps the computing tests to the cores and lets the
waiting ones wait beside them. Without a resource file CTest ignores the slots.

Without the durations of an earlier run (a fresh build folder) CTest starts the tests with the
highest COST first: a part's cost is its number of tests times --cost-per-test, so that a program
whose tests take longer (the Qt view's lay out real widgets) starts before the quick ones and no
long part is left to run alone at the end.
"""
import argparse
import subprocess
import sys

GROUP_SIZE = 10
WAITS_LABEL = "waits"
WAITING_SUITE_SUFFIX = "EndToEndTest"
CPU_RESOURCE = "cores"
WAITING_RESOURCE = "waits"
# Above any computing test's cost: the waiting tests are the longest on the clock.
WAITING_COST = 1000


def listed_tests(program):
    """The program's tests, in its order: [(suite, [test, ...]), ...]."""
    listing = subprocess.run([program, "--gtest_list_tests"], check=True, capture_output=True,
                             text=True, timeout=120).stdout
    suites = []
    for line in listing.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            # "Suite." or "Prefix/Suite.  # TypeParam = ..."
            suites.append((line.split()[0].rstrip("."), []))
        elif suites:
            # "  Test" or "  Test/Param  # GetParam() = ..."
            suites[-1][1].append(line.split()[0])
    return [(suite, tests) for suite, tests in suites if tests]


def waits(suite):
    """Whether the suite's tests wait on the real clock (the whole program on a line)."""
    return suite.split("/")[-1].endswith(WAITING_SUITE_SUFFIX)


def groups(suites, size=GROUP_SIZE):
    """(name, [full test name, ...], waits) a test of CTest."""
    for suite, tests in suites:
        if waits(suite):
            for test in tests:
                yield f"{suite}.{test}", [f"{suite}.{test}"], True
            continue
        parts = [tests[i:i + size] for i in range(0, len(tests), size)]
        for number, part in enumerate(parts, start=1):
            name = suite if len(parts) == 1 else f"{suite}#{number}"
            yield name, [f"{suite}.{test}" for test in part], False


def bracket(text):
    """A CMake bracket argument: taken as it stands, whatever it holds."""
    fence = "="
    while f"]{fence}]" in text:
        fence += "="
    return f"[{fence}[{text}]{fence}]"


def script(program, named_groups, environment, timeout, cost_per_test):
    lines = []
    for name, tests, waiting in named_groups:
        lines.append(f"add_test({bracket(name)} {bracket(program)} "
                     f"{bracket('--gtest_filter=' + ':'.join(tests))})")
        properties = f"TIMEOUT {timeout}"
        if waiting:
            properties += (f" LABELS {WAITS_LABEL} COST {WAITING_COST}"
                           f" RESOURCE_GROUPS {WAITING_RESOURCE}:1")
        else:
            properties += (f" COST {len(tests) * cost_per_test}"
                           f" RESOURCE_GROUPS {CPU_RESOURCE}:1")
        if environment:
            properties += f" ENVIRONMENT {bracket(';'.join(environment))}"
        lines.append(f"set_tests_properties({bracket(name)} PROPERTIES {properties})")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("output")
    parser.add_argument("--environment", action="append", default=[])
    parser.add_argument("--timeout", type=int, default=600)
    parser.add_argument("--cost-per-test", type=int, default=1)
    args = parser.parse_args()
    named = list(groups(listed_tests(args.program)))
    if not named:
        sys.exit(f"{args.program} lists no tests")
    with open(args.output, "w", encoding="utf-8") as out:
        out.write(script(args.program, named, args.environment, args.timeout,
                         args.cost_per_test))


if __name__ == "__main__":
    main()
