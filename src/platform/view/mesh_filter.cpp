/*
 * Describes the mesh reference as a named field of the component.
 */
#include "platform/view/mesh_filter.h"

#include "platform/content/fields.h"
#include "platform/mesh/mesh_asset.h"

namespace plumage {

void MeshFilter::Describe(Fields<MeshFilter>& f) { f.Field("mesh", &MeshFilter::mesh); }

}  // namespace plumage
