/*
 * Keeps undo and redo steps for painted textures and swapped material textures, storing only the
 * texels that changed. During a stroke, BeforeWrite saves tiles before they are painted and
 * RecordSwap notes replaced textures. EndStroke compares the saved tiles with the textures as they
 * are now and packs the XOR differences into a Step. Undo and Redo share ApplyLast, because the
 * same XOR and the same exchange work in both directions. BeforeWrite must run before the texels
 * change, or the old values are lost.
 */
#include "makeup/stroke_history.h"

#include <algorithm>
#include <cstring>

#include "platform/paint/paint_brush.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace plumage {
namespace {

uint32_t TexelAt(const uint8_t* p, int channels) {
    // Starting from zero keeps the bytes beyond `channels` equal in all texels, so they never show
    // up as a difference. The copy fits only up to 4 channels, which Encode checks.
    uint32_t v = 0;
    std::memcpy(&v, p, size_t(channels));
    return v;
}

}  // namespace

size_t StrokeHistory::Step::bytes() const {
    size_t n = sizeof(Step);
    // Runs are counted by capacity, the memory really held, rather than by their length.
    for (const Patch& p : patches) n += sizeof(Patch) + p.runs.capacity() * sizeof(uint32_t);
    return n + swaps.size() * sizeof(Swap);
}

size_t StrokeHistory::bytes() const {
    size_t n = 0;
    for (const Step& s : undo_) n += s.bytes();
    for (const Step& s : redo_) n += s.bytes();
    for (const Open& o : open_)
        for (const auto& [_, tile] : o.tiles) n += tile.capacity();
    return n;
}

void StrokeHistory::BeforeWrite(const std::shared_ptr<Texture>& texture, const PixelRect& rect) {
    if (!texture || !texture->isReadable) return;
    const int w = texture->width(), h = texture->height(), c = texture->channels();
    const PixelRect r = rect.Intersect({0, 0, w, h});
    if (r.empty()) return;
    // Textures are matched by identity, and each has one Open entry for the whole stroke.
    auto it =
        std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.texture.lock() == texture; });
    if (it == open_.end()) {
        open_.push_back({texture, {}, {}});
        it = open_.end() - 1;
    }
    Open& open = *it;
    open.bounds = Union(open.bounds, r);
    // Rounded up so that a partial last column has its own key: with tiles of 64, a width of 100
    // gives 2 columns. Encode must compute the same number to find the tiles again.
    const int tilesX = (w + kTile - 1) / kTile;
    for (int ty = r.y / kTile; ty <= (r.yMax() - 1) / kTile; ++ty)
        for (int tx = r.x / kTile; tx <= (r.xMax() - 1) / kTile; ++tx) {
            std::vector<uint8_t>& tile = open.tiles[ty * tilesX + tx];
            // An empty vector is one just created by the lookup. A filled one stays as it is,
            // since by now the texture may hold paint from this same stroke.
            if (!tile.empty()) continue;
            // Tiles at the right and top edges are cut to the texture, so their rows are shorter;
            // Encode uses the same cut width as its stride.
            const PixelRect t = PixelRect{tx * kTile, ty * kTile, kTile, kTile}.Intersect({0, 0, w, h});
            tile.resize(size_t(t.width) * size_t(t.height) * size_t(c));
            for (int y = 0; y < t.height; ++y)
                std::memcpy(tile.data() + size_t(y) * size_t(t.width) * size_t(c),
                            texture->data() + (size_t(t.y + y) * size_t(w) + size_t(t.x)) * size_t(c),
                            size_t(t.width) * size_t(c));
        }
}

void StrokeHistory::RecordSwap(const std::shared_ptr<Material>& material, std::shared_ptr<Texture> before,
                               std::shared_ptr<Texture> after) {
    if (!material || before == after) return;
    // A stroke that swaps the same slot again keeps the first texture it replaced.
    for (const Swap& s : swaps_)
        if (s.material.lock() == material) return;
    // `after` is not kept, because applying the step picks up whatever the material shows then.
    swaps_.push_back({material, std::move(before)});
}

bool StrokeHistory::Encode(Open& open, Texture& now, Patch& out) {
    const int w = now.width(), c = now.channels();
    const PixelRect r = open.bounds.Intersect({0, 0, w, now.height()});
    if (r.empty() || c < 1 || c > 4) return false;
    const int tilesX = (w + kTile - 1) / kTile;
    out.rect = r;
    out.runs.clear();
    // Runs are laid out as skip, count, then count XOR words, over the rectangle in row order.
    // Five equal texels, two changed, three equal and one changed give 5, 2, d, d, 3, 1, d. Equal
    // texels at the end are not written, and a run may continue over tile and row borders.
    uint32_t skip = 0;
    size_t countAt = 0;  // where the count of the literal run being written is
    bool literal = false;
    const int h = now.height();
    for (int y = r.y; y < r.yMax(); ++y) {
        const uint8_t* row = now.data() + size_t(y) * size_t(w) * size_t(c);
        const int ty = y / kTile;
        for (int tx = r.x / kTile; tx <= (r.xMax() - 1) / kTile; ++tx) {
            // The tile as it was, or none when no stamp reached it (unchanged then).
            auto tile = open.tiles.find(ty * tilesX + tx);
            const PixelRect t = PixelRect{tx * kTile, ty * kTile, kTile, kTile}.Intersect({0, 0, w, h});
            const uint8_t* was = tile == open.tiles.end()
                                     ? nullptr
                                     : tile->second.data() + size_t(y - t.y) * size_t(t.width) * size_t(c);
            for (int x = std::max(r.x, t.x); x < std::min(r.xMax(), t.xMax()); ++x) {
                const uint32_t after = TexelAt(row + size_t(x) * size_t(c), c);
                const uint32_t before = was ? TexelAt(was + size_t(x - t.x) * size_t(c), c) : after;
                const uint32_t d = before ^ after;
                if (d == 0) {
                    ++skip;
                    literal = false;
                    continue;
                }
                if (!literal) {
                    out.runs.push_back(skip);
                    out.runs.push_back(0);
                    // Kept as an index because push_back can move the buffer and leave a pointer
                    // dangling.
                    countAt = out.runs.size() - 1;
                    skip = 0;
                    literal = true;
                }
                out.runs.push_back(d);
                ++out.runs[countAt];
            }
        }
    }
    out.runs.shrink_to_fit();
    return !out.runs.empty();
}

void StrokeHistory::EndStroke() {
    Step step;
    for (Open& open : open_) {
        // A texture that no longer exists gives no patch, and the rest of the stroke is still
        // recorded.
        std::shared_ptr<Texture> now = open.texture.lock();
        Patch patch;
        patch.texture = now;
        if (now && Encode(open, *now, patch)) step.patches.push_back(std::move(patch));
    }
    open_.clear();
    step.swaps = std::move(swaps_);
    // A moved-from vector has no guaranteed content, so it is cleared before the next stroke uses
    // it.
    swaps_.clear();
    // A stroke that changed nothing leaves before the redo list is cleared, so redo stays possible
    // after it.
    if (step.patches.empty() && step.swaps.empty()) return;
    redo_.clear();
    undo_.push_back(std::move(step));
    while (undo_.size() > depth_) undo_.pop_front();
}

bool StrokeHistory::Apply(Step& step) {
    for (Patch& p : step.patches) {
        std::shared_ptr<Texture> tex = p.texture.lock();
        // A patch is skipped when its texture is gone, unreadable or too small for the rectangle;
        // the step's other patches still apply.
        if (!tex || !tex->isReadable || p.rect.Intersect({0, 0, tex->width(), tex->height()}) != p.rect)
            continue;
        const int w = tex->width(), c = tex->channels();
        const size_t rw = size_t(p.rect.width), total = rw * size_t(p.rect.height);
        size_t i = 0, k = 0;
        while (k + 1 < p.runs.size()) {
            i += p.runs[k];
            const uint32_t count = p.runs[k + 1];
            k += 2;
            for (uint32_t n = 0; n < count && k < p.runs.size() && i < total; ++n, ++i, ++k) {
                // `i` counts texels within the rectangle: with rw 10, index 23 is row 2, column 3
                // from its corner.
                uint8_t* d =
                    tex->data() +
                    ((size_t(p.rect.y) + i / rw) * size_t(w) + size_t(p.rect.x) + i % rw) * size_t(c);
                // If a byte went from 0x12 to 0x1F, the stored 0x0D turns 0x1F back into 0x12, and
                // 0x12 into 0x1F on redo. This holds only while the texture has the bytes the step
                // left, so steps have to be applied in strict order.
                const uint32_t v = TexelAt(d, c) ^ p.runs[k];
                std::memcpy(d, &v, size_t(c));
            }
        }
        tex->Apply(p.rect);
    }
    for (Swap& s : step.swaps) {
        std::shared_ptr<Material> m = s.material.lock();
        if (!m) continue;
        // The material's current texture goes into the step as the other one goes out, which
        // readies the swap for the opposite direction.
        std::shared_ptr<Texture> shown = m->mainTexture();
        m->SetMainTexture(s.other);
        s.other = std::move(shown);
    }
    return true;
}

// A step applied is its own inverse: undoing moves it to the redo list, redoing back.
bool StrokeHistory::ApplyLast(std::deque<Step>& from, std::deque<Step>& to) {
    // An undo in mid-stroke therefore takes back that stroke. For a redo, ending a stroke that
    // changed something empties the redo list, and the call returns false.
    if (strokeOpen()) EndStroke();
    if (from.empty()) return false;
    Step step = std::move(from.back());
    from.pop_back();
    Apply(step);
    to.push_back(std::move(step));
    return true;
}

bool StrokeHistory::Undo() { return ApplyLast(undo_, redo_); }

bool StrokeHistory::Redo() { return ApplyLast(redo_, undo_); }

// Also drops the stroke in progress, without putting its texels back.
void StrokeHistory::Clear() {
    undo_.clear();
    redo_.clear();
    open_.clear();
    swaps_.clear();
}

}  // namespace plumage
