#pragma once

namespace plumage {

// Makes the photo shoot's components and records known to content and automation.
void RegisterPhotoTypes();

}  // namespace plumage
