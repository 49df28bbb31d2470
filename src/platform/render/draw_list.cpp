/*
 * Finds which pixels differ between two recorded frames and draws a frame's commands again inside
 * a given area. Damage pairs the commands of both lists by position and collects the bounds of
 * those that differ. Replay starts at the last command that hides the whole area and narrows the
 * clip of each one after it. Own commands and tail are compared apart but drawn as one sequence.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

#include "platform/render/bitmap.h"
#include "platform/render/painter.h"

namespace plumage {
namespace {

// Exact comparison: the slightest movement counts as a change, and so does a map holding NaN,
// which never equals itself.
bool SameAffine(const Affine& p, const Affine& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.xMax() >= inner.xMax() &&
           outer.yMax() >= inner.yMax();
}

}  // namespace

bool DrawCommand::SameDrawing(const DrawCommand& o) const {
    if (kind != o.kind || !(clip == o.clip) || !(bounds == o.bounds) || !(color == o.color)) return false;
    switch (kind) {
        case Kind::Clear:
            return true;
        case Kind::Fill:
            return rect == o.rect;
        case Kind::Texture:
            return stamp == o.stamp && rect == o.rect && SameAffine(toScreen, o.toScreen);
        case Kind::Text:
            return font == o.font && text == o.text && pixelSize == o.pixelSize && rect == o.rect &&
                   horizontal == o.horizontal && vertical == o.vertical && wrap == o.wrap &&
                   lineSpacing == o.lineSpacing;
        case Kind::Custom:  // only a stamped bitmap names its pixels
            return stamp != 0 && stamp == o.stamp && rect == o.rect && SameAffine(toScreen, o.toScreen);
    }
    return false;
}

// If the old command has stamp 7 and this one has since 7, the two differ only inside `changed`,
// provided clip, bounds, colour, rectangle and map are the same.
bool DrawCommand::UpdateOf(const DrawCommand& o) const {
    return kind == Kind::Custom && o.kind == Kind::Custom && since != 0 && since == o.stamp &&
           clip == o.clip && bounds == o.bounds && color == o.color && rect == o.rect &&
           SameAffine(toScreen, o.toScreen);
}

namespace {

// A pixel outside every listed rectangle meets the same commands in the same order in both parts.
void PartDamage(const std::vector<DrawCommand>& old, const std::vector<DrawCommand>& now,
                std::vector<PixelRect>& out) {
    auto add = [&out](const PixelRect& r) {
        if (!r.empty()) out.push_back(r);
    };
    const size_t n = std::max(old.size(), now.size());
    // Pairing is by index, so inserting X before A and B compares X with A, A with B and B with
    // nothing, and damages the bounds of all three.
    for (size_t i = 0; i < n; ++i) {
        const DrawCommand* a = i < old.size() ? &old[i] : nullptr;
        const DrawCommand* b = i < now.size() ? &now[i] : nullptr;
        if (a && b && a->SameDrawing(*b)) continue;
        if (a && b && b->UpdateOf(*a)) {
            add(b->changed.Intersect(b->bounds));
            continue;
        }
        // The old bounds count too, since what was drawn there may have to disappear.
        if (a) add(a->bounds);
        if (b) add(b->bounds);
    }
}

}  // namespace

std::vector<PixelRect> DrawList::Damage(const DrawList& previous) const {
    std::vector<PixelRect> out;
    PartDamage(previous.commands_, commands_, out);
    // The same tail pointer means the same commands, so nothing is compared; a missing tail counts
    // as an empty list.
    if (tail_ != previous.tail_) {
        static const std::vector<DrawCommand> none;
        PartDamage(previous.tail_ ? *previous.tail_ : none, tail_ ? *tail_ : none, out);
    }
    return out;
}

size_t DrawList::FirstVisible(const PixelRect& area) const {
    // Searching from the end finds the latest cover, which must itself be drawn. An empty list
    // gives 0, and Replay's loop then does not run.
    for (size_t i = size(); i-- > 0;)
        if (Contains(At(i).hides, area)) return i;
    return 0;
}

bool DrawList::CoversAll(const Bitmap& target) const {
    const PixelRect all{0, 0, target.width(), target.height()};
    // One command has to cover the target alone; two opaque halves do not count.
    for (size_t i = 0; i < size(); ++i)
        if (Contains(At(i).hides, all)) return true;
    return false;
}

void DrawList::Replay(Bitmap& target, const PixelRect& area) const {
    Painter painter(target);
    for (size_t i = FirstVisible(area), n = size(); i < n; ++i) {
        const DrawCommand& c = At(i);
        const PixelRect clip = c.clip.Intersect(area);
        if (clip.empty() || c.bounds.Intersect(area).empty()) continue;
        painter.SetClip(clip);
        painter.Execute(c);
    }
}

}  // namespace plumage
