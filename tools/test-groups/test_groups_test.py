#!/usr/bin/env python3
"""Proves how test_groups.py sorts a GoogleTest program's tests into CTest tests: every test of
an end-to-end suite (parameterised ones with their prefix too) becomes a CTest test of its own
that waits, every other suite stays one test or parts of ten that compute; each CTest test takes
exactly one kind of slot, and the waiting ones cost more than any computing one.

    test_groups_test.py
"""
import importlib.util
import pathlib
import re
import unittest

spec = importlib.util.spec_from_file_location(
    "test_groups", pathlib.Path(__file__).resolve().parent / "test_groups.py")
test_groups = importlib.util.module_from_spec(spec)
spec.loader.exec_module(test_groups)

SUITES = [
    ("LoopTest", [f"Case{i}" for i in range(23)]),
    ("FactoryEndToEndTest", ["ArchivesAMachine"]),
    ("Families/ErrorArchiveFamilyEndToEndTest", ["ShowsTheRecords/hybrid", "ShowsTheRecords/dravlon"]),
    ("Screens/WindowLayoutTest", ["Fits/0", "Fits/1"]),
    ("EndToEndTestHelperTest", ["KeepsItsName"]),
]


def properties(output):
    """{CTest test name: its properties text} of a script test_groups.py wrote."""
    return dict(re.findall(r"set_tests_properties\(\[=\[(.*?)\]=\] PROPERTIES (.*)\)", output))


class GroupsTest(unittest.TestCase):
    def setUp(self):
        self.groups = list(test_groups.groups(SUITES))
        self.output = test_groups.script("/build/zorvik_tests", self.groups, [], 600, 5)

    def test_each_end_to_end_test_is_a_waiting_test_of_its_own(self):
        waiting = [(name, tests) for name, tests, waits in self.groups if waits]
        self.assertEqual(waiting, [
            ("FactoryEndToEndTest.ArchivesAMachine", ["FactoryEndToEndTest.ArchivesAMachine"]),
            ("Families/ErrorArchiveFamilyEndToEndTest.ShowsTheRecords/hybrid",
             ["Families/ErrorArchiveFamilyEndToEndTest.ShowsTheRecords/hybrid"]),
            ("Families/ErrorArchiveFamilyEndToEndTest.ShowsTheRecords/dravlon",
             ["Families/ErrorArchiveFamilyEndToEndTest.ShowsTheRecords/dravlon"]),
        ])

    def test_other_suites_compute_in_parts_of_ten(self):
        computing = [(name, len(tests)) for name, tests, waits in self.groups if not waits]
        self.assertEqual(computing, [("LoopTest#1", 10), ("LoopTest#2", 10), ("LoopTest#3", 3),
                                     ("Screens/WindowLayoutTest", 2),
                                     ("EndToEndTestHelperTest", 1)])

    def test_every_test_takes_one_kind_of_slot_and_waiting_ones_start_first(self):
        listed = properties(self.output)
        self.assertEqual(len(listed), len(self.groups))
        for name, tests, waits in self.groups:
            text = listed[name]
            slots = re.findall(r"RESOURCE_GROUPS (\w+):1", text)
            self.assertEqual(slots, ["waits" if waits else "cores"], name)
            self.assertEqual("LABELS waits" in text, waits, name)
            cost = int(re.search(r"COST (\d+)", text).group(1))
            self.assertEqual(cost, test_groups.WAITING_COST if waits else 5 * len(tests), name)
        self.assertLess(5 * test_groups.GROUP_SIZE, test_groups.WAITING_COST)

    def test_every_test_of_the_program_runs_once(self):
        filtered = re.findall(r"--gtest_filter=(.*?)\]=\]", self.output)
        names = [n for f in filtered for n in f.split(":")]
        expected = [f"{suite}.{test}" for suite, tests in SUITES for test in tests]
        self.assertEqual(sorted(names), sorted(expected))


if __name__ == "__main__":
    unittest.main()
