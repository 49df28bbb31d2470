"""The category check must catch a category that disagrees with its holder or moves an item."""
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from heroine import categories  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PARTS = ("content/templates/heroine", "content/materials/heroine", "content/data/categories",
         "content/meshes/heroine", "content/art/heroine")


class CategoryCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        for part in PARTS:
            shutil.copytree(os.path.join(REPO, part), os.path.join(cls.dir.name, part))
        os.makedirs(os.path.join(cls.dir.name, "tools/heroine"))
        shutil.copy(os.path.join(REPO, categories.LEDGER), os.path.join(cls.dir.name, categories.LEDGER))

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def Problems(self, name, edit):
        path = os.path.join(self.dir.name, categories.CATEGORIES, name + ".json")
        with open(path) as f:
            original = f.read()
        doc = json.loads("\n".join(l for l in original.splitlines() if not l.startswith("//")))
        edit(doc["items"])
        try:
            with open(path, "w") as f:
                json.dump(doc, f)
            return categories.Problems(self.dir.name)
        finally:
            with open(path, "w") as f:
                f.write(original)

    def test_committed_categories_are_sound(self):
        self.assertEqual(categories.Problems(self.dir.name), [])

    def test_disagreements_are_named(self):
        def swap(items):
            items[1], items[2] = items[2], items[1]

        def past_end(items):
            items[0]["indexOfMesh"] = 40

        def other_mesh(items):
            items[3]["indexOfMesh"] = 0

        def dropped(items):
            items.pop()

        def free_price(items):
            items[1].update({"Locked": True, "lockType": 1, "coins": 0})

        cases = [("dresses", swap, "may only be appended"), ("pants", past_end, "has 8 meshes"),
                 ("shirts", other_mesh, "does not dress mesh 0"), ("shoes", dropped, "is not an item"),
                 ("skirts", free_price, "no price")]
        for name, edit, expected in cases:
            problems = self.Problems(name, edit)
            self.assertTrue(any(expected in p for p in problems), f"{name} {edit.__name__}: {problems}")

    def test_generator_appends_without_moving(self):
        root = self.dir.name
        path = os.path.join(root, categories.CATEGORIES, "hair.json")
        with open(path) as f:
            before = f.read()
        try:
            doc = json.loads("\n".join(l for l in before.splitlines() if not l.startswith("//")))
            kept = doc["items"][:4]
            kept[2]["Locked"] = False  # an authored change stays
            doc["items"] = kept
            with open(path, "w") as f:
                json.dump(doc, f)
            categories.WriteAll(root)
            with open(path) as f:
                again = json.loads("\n".join(l for l in f.read().splitlines() if not l.startswith("//")))
            self.assertEqual(again["items"][:4], kept)
            self.assertEqual(len(again["items"]), 9)
        finally:
            with open(path, "w") as f:
                f.write(before)


if __name__ == "__main__":
    unittest.main()
