#!/usr/bin/env python3
"""Writes the CTest tests of a GoogleTest program: one test a suite, a long suite in parts.

Every test program starts in a few hundredths of a second alone, but with all cores busy its
start (loading and relocating a program of a hundred megabytes, registering three thousand
tests) costs several times that; one CTest test per GoogleTest test spent most of the suite's
processor time on starting programs. A test suite's tests already share their rigs, so they run
in one program: a suite of more than GROUP_SIZE tests in parts of at most that many, so that no
part runs much longer than the others and the parts spread over the cores.

    test_groups.py PROGRAM OUTPUT [--environment NAME=VALUE]... [--timeout SECONDS]

OUTPUT is a CTest script (add_test and set_tests_properties) that the build folder's test
file includes. A test is named after its suite ("Suite", or "Suite#2" for the second part of a
long one); `ctest -R Suite` runs a suite, and the program's own output names every test in it.
"""
import argparse
import subprocess
import sys

GROUP_SIZE = 10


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


def groups(suites, size=GROUP_SIZE):
    """(name, [full test name, ...]) a test of CTest."""
    for suite, tests in suites:
        parts = [tests[i:i + size] for i in range(0, len(tests), size)]
        for number, part in enumerate(parts, start=1):
            name = suite if len(parts) == 1 else f"{suite}#{number}"
            yield name, [f"{suite}.{test}" for test in part]


def bracket(text):
    """A CMake bracket argument: taken as it stands, whatever it holds."""
    fence = "="
    while f"]{fence}]" in text:
        fence += "="
    return f"[{fence}[{text}]{fence}]"


def script(program, named_groups, environment, timeout):
    lines = []
    for name, tests in named_groups:
        lines.append(f"add_test({bracket(name)} {bracket(program)} "
                     f"{bracket('--gtest_filter=' + ':'.join(tests))})")
        properties = f"TIMEOUT {timeout}"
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
    args = parser.parse_args()
    named = list(groups(listed_tests(args.program)))
    if not named:
        sys.exit(f"{args.program} lists no tests")
    with open(args.output, "w", encoding="utf-8") as out:
        out.write(script(args.program, named, args.environment, args.timeout))


if __name__ == "__main__":
    main()
