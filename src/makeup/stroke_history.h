#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/pixel_rect.h"

namespace plumage {

class Material;
class Texture;

// The make-up salon's undo: whole strokes, each kept as what it changed and no more. A painted stroke
// keeps the rectangle it touched as the difference between before and after (XOR, runs of unchanged
// texels left out), so applying it once undoes the stroke and applying it again redoes it. A texture
// swap keeps the other texture. Pixels are backed up in tiles just before a stamp first writes them.
class StrokeHistory {
   public:
    explicit StrokeHistory(size_t depth = 30) : depth_(depth) {}

    // A stamp is about to write inside `rect` of `texture` (part of the open stroke).
    void BeforeWrite(const std::shared_ptr<Texture>& texture, const PixelRect& rect);
    // `material` now shows `after` instead of `before` (part of the open stroke).
    void RecordSwap(const std::shared_ptr<Material>& material, std::shared_ptr<Texture> before,
                    std::shared_ptr<Texture> after);
    // Closes the open stroke: one step of the history, unless it changed nothing. Clears what could be
    // redone; the oldest step goes beyond the depth.
    void EndStroke();
    bool strokeOpen() const { return !open_.empty() || !swaps_.empty(); }

    // False when there is nothing to undo (or redo). A texture or material gone since is skipped.
    bool Undo();
    bool Redo();
    size_t undoCount() const { return undo_.size(); }
    size_t redoCount() const { return redo_.size(); }
    size_t depth() const { return depth_; }
    // Bytes held by the steps (undo and redo) and the open stroke's backups.
    size_t bytes() const;
    void Clear();

   private:
    struct Patch {
        std::weak_ptr<Texture> texture;
        PixelRect rect;
        std::vector<uint32_t> runs;  // skip, count, then count XOR texels; repeated
    };
    struct Swap {
        std::weak_ptr<Material> material;
        std::shared_ptr<Texture> other;
    };
    struct Step {
        std::vector<Patch> patches;
        std::vector<Swap> swaps;
        size_t bytes() const;
    };
    // The open stroke on one texture: its tiles as they were before its first stamp.
    struct Open {
        std::weak_ptr<Texture> texture;
        PixelRect bounds;
        std::unordered_map<int, std::vector<uint8_t>> tiles;
    };
    static constexpr int kTile = 32;

    static bool Apply(Step& step);
    static bool Encode(Open& open, Texture& now, Patch& out);

    size_t depth_;
    bool ApplyLast(std::deque<Step>& from, std::deque<Step>& to);
    std::deque<Step> undo_, redo_;
    std::vector<Open> open_;
    std::vector<Swap> swaps_;
};

}  // namespace plumage
