"""The heroine's generator: meshes (glTF), texture SVGs, materials, template and previews."""
