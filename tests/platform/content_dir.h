#pragma once
#include <filesystem>
#include <string>

#include "engine_fixture.h"
#include "support/engine_support.h"

namespace plumage::testing {

// An engine test whose content folder is a fresh temporary one, with scenes/ and templates/.
class ContentDirTest : public EngineTest {
   protected:
    TempContent content{"plumage-content"};
    const std::filesystem::path& dir = content.path();
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
    }
    // Writes content/<rel>, making its folders.
    void Write(const std::string& rel, const std::string& text) { content.Write(rel, text); }
};

}  // namespace plumage::testing
