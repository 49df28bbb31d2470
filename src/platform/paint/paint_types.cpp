/*
 * Adds the texture painter to the component types of the registry.
 */
#include "platform/paint/paint_types.h"

#include "platform/content/fields.h"
#include "platform/paint/texture_painter.h"

namespace plumage {

void RegisterPaintTypes() { TypeRegistry::Instance().Component<TexturePainter>(); }

}  // namespace plumage
