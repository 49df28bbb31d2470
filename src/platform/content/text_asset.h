#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace plumage {

// A plain text stored with the content: "text:imena" is texts/imena.txt. A file that cannot be read
// is logged with its name and loads as the empty text.
class TextAsset {
   public:
    static constexpr const char* kAssetKind = "text";
    static constexpr size_t kMaxBytes = 1024 * 1024;

    std::string name;
    std::string text;
    bool loaded = false;  // false: the file was missing or refused
};

std::shared_ptr<TextAsset> LoadTextAsset(std::string_view path);
// Makes "text:" references readable; the types that use texts call it when they register.
void RegisterTextAssetLoader();

}  // namespace plumage
