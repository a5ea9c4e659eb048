"""The include-order check: the tree holds to it, and small trees that break
it are refused with the file and the include named."""
import importlib.util
import os
import pathlib
import tempfile
import unittest

SOURCE_DIR = pathlib.Path(os.environ.get("QD_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
_spec = importlib.util.spec_from_file_location("check_includes", SOURCE_DIR / "tools" / "check-includes.py")
check_includes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_includes)


def make_tree(root, files):
    for rel, text in files.items():
        path = pathlib.Path(root) / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    (pathlib.Path(root) / "src" / "quarryDeal" / "config").mkdir(parents=True, exist_ok=True)


class IncludeOrder(unittest.TestCase):
    def setUp(self):
        self.known = check_includes.KNOWN
        check_includes.KNOWN = set()

    def tearDown(self):
        check_includes.KNOWN = self.known

    def problems(self, files):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, files)
            return check_includes.check(root)

    def test_the_tree_holds_to_the_order(self):
        check_includes.KNOWN = self.known
        self.assertEqual(check_includes.check(SOURCE_DIR), [])

    def test_each_include_is_judged_by_the_folders_of_both_sides(self):
        cases = [
            # (file, include, refused)
            ("src/quarryDeal/model/Card.cpp", "quarryDeal/controller/MapController.h", True),
            ("src/quarryDeal/model/Card.cpp", "quarryDeal/config/GlobalConfig.h", False),
            ("src/quarryDeal/model/Card.cpp", "quarryDeal/model/Card.h", False),
            ("src/quarryDeal/manager/A.cpp", "quarryDeal/view/popups/PopupFactory.h", True),
            ("src/quarryDeal/view/A.cpp", "quarryDeal/interfaces/IPopups.h", False),
            ("src/quarryDeal/event/A.cpp", "quarryDeal/config/EventNames.h", False),
            ("src/quarryDeal/config/A.cpp", "quarryDeal/event/EventNames.h", True),
            ("src/quarryDeal/view/A.cpp", "quarryDeal/testing/AutoPlay.h", True),
            ("src/quarryDeal/testing/A.cpp", "quarryDeal/command/CommandFactory.h", False),
            ("src/MainMobile.cpp", "quarryDeal/command/CommandFactory.h", False),
            ("src/MainMobile.cpp", "quarryDeal/testing/AutoPlay.h", True),
            ("src/platform/core/Value.cpp", "quarryDeal/config/GlobalConfig.h", True),
            ("src/platform/core/Value.cpp", "platform/core/Log.h", False),
            ("src/quarryDeal/view/A.cpp", "quarryDeal/newfolder/A.h", True),
            ("src/quarryDeal/view/A.cpp", "../manager/A.h", True),
        ]
        for file, include, refused in cases:
            with self.subTest(file=file, include=include):
                found = self.problems({file: f'#include "{include}"\n'})
                if refused:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(file, found[0])
                    self.assertIn(include, found[0])
                else:
                    self.assertEqual(found, [])

    def test_a_folder_without_a_place_in_the_order_is_refused(self):
        found = self.problems({"src/quarryDeal/animations/A.cpp": "int a;\n"})
        self.assertEqual(len(found), 1)
        self.assertIn("animations", found[0])

    def test_known_crossings_pass_and_a_stale_one_fails(self):
        entry = ("src/quarryDeal/controller/A.cpp", "quarryDeal/command/B.h")
        check_includes.KNOWN = {entry}
        self.assertEqual(self.problems({entry[0]: f'#include "{entry[1]}"\n'}), [])
        stale = self.problems({entry[0]: "int a;\n"})
        self.assertEqual(len(stale), 1)
        self.assertIn("known list", stale[0])


if __name__ == "__main__":
    unittest.main()
