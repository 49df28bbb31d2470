"""The mesh check must refuse what a loader must not trust."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from heroine import gltf  # noqa: E402

QUAD = {"positions": [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], "uvs": [(0, 1), (1, 1), (1, 0), (0, 0)],
        "indices": [0, 1, 2, 0, 2, 3], "targets": [[(0, 0, 0), (0, 0, 0), (0, -1, 0), (0, -1, 0)]]}


class CheckTest(unittest.TestCase):
    def Written(self, prim, edit=None):
        path = os.path.join(self.dir.name, "m.gltf")
        gltf.Write(path, "m", [prim], ["shut"])
        if edit:
            with open(path) as f:
                doc = json.load(f)
            edit(doc)
            with open(path, "w") as f:
                json.dump(doc, f)
        return gltf.Check(path)

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def test_sound_mesh_has_no_problems(self):
        self.assertEqual(self.Written(QUAD), [])

    def test_faults_are_named(self):
        def short_target(doc):
            doc["accessors"][doc["meshes"][0]["primitives"][0]["targets"][0]["POSITION"]]["count"] = 3

        def loose_bounds(doc):
            doc["accessors"][0]["max"] = [0.5, 0.5, 0]

        def long_view(doc):
            doc["accessors"][0]["count"] = 4000

        cases = [
            ("index out of range", dict(QUAD, indices=[0, 1, 4, 0, 2, 3]), None),
            ("not a whole number of triangles", dict(QUAD, indices=[0, 1, 2, 0]), None),
            ("texture coordinate outside", dict(QUAD, uvs=[(0, 1), (1, 1), (1.5, 0), (0, 0)]), None),
            ("does not match the vertex count", QUAD, short_target),
            ("leaves its min/max", QUAD, loose_bounds),
            ("runs past its buffer view", QUAD, long_view),
        ]
        for expected, prim, edit in cases:
            with self.subTest(expected):
                problems = self.Written(prim, edit)
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_writer_refuses_mismatched_input(self):
        with self.assertRaises(ValueError):
            gltf.Write(os.path.join(self.dir.name, "x.gltf"), "x", [dict(QUAD, uvs=QUAD["uvs"][:3])], ["shut"])
        with self.assertRaises(ValueError):
            gltf.Write(os.path.join(self.dir.name, "x.gltf"), "x", [dict(QUAD, targets=[])], ["shut"])


if __name__ == "__main__":
    unittest.main()
