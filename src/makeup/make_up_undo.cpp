#include "makeup/make_up_undo.h"

#include "makeup/make_up_manager.h"
#include "makeup/stroke_history.h"
#include "platform/content/fields.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/paint/texture_painter.h"
#include "platform/ui/button.h"

namespace plumage {

void MakeUpUndo::Describe(Fields<MakeUpUndo>& f) {
    f.Field("depth", &MakeUpUndo::depth, 1, 1000);
    f.Field("undoButton", &MakeUpUndo::undoButton);
    f.Field("redoButton", &MakeUpUndo::redoButton);
    f.Operation("Undo", &MakeUpUndo::Undo);
    f.Operation("Redo", &MakeUpUndo::Redo);
}

void MakeUpUndo::Start() {
    history_ = std::make_shared<StrokeHistory>(size_t(depth));
    if (auto* manager = gameObject().GetComponent<MakeUpManager>()) {
        watched_[0] = manager->chickBody;
        watched_[1] = manager->eyebrows;
    }
    for (const Ref<TexturePainter>& p : watched_) Watch(p.get());
    ForgetIfCanvasReplaced();
    ShowButtons();
}

// A saved look put on gives a painter a new canvas: steps taken on the old one would undo nothing
// that shows, so the history starts again from the look.
void MakeUpUndo::ForgetIfCanvasReplaced() {
    bool replaced = false;
    for (size_t i = 0; i < 2; ++i) {
        TexturePainter* painter = watched_[i].get();
        const Texture* now = painter ? painter->canvas().get() : nullptr;
        if (now != canvases_[i]) replaced = replaced || canvases_[i] != nullptr;
        canvases_[i] = now;
    }
    if (replaced && history_) history_->Clear();
}

void MakeUpUndo::Watch(TexturePainter* painter) {
    if (!painter) return;
    std::weak_ptr<StrokeHistory> history = history_;
    painter->onBeforeStamp = [history](TexturePainter& p, const PixelRect& rect) {
        if (auto h = history.lock()) h->BeforeWrite(p.canvas(), rect);
    };
}

void MakeUpUndo::OnDestroy() {
    for (const Ref<TexturePainter>& p : watched_)
        if (TexturePainter* painter = p.get()) painter->onBeforeStamp = nullptr;
    history_.reset();
}

void MakeUpUndo::Update() {
    // A stroke ends when the finger lifts: a ray that slips off her face mid-stroke does not split it.
    if (history_ && history_->strokeOpen() && !Input::pointerPressed()) history_->EndStroke();
    ForgetIfCanvasReplaced();
    ShowButtons();
}

void MakeUpUndo::ShowButtons() {
    if (!history_) return;
    // A stroke still under the finger counts: Undo closes it first.
    if (Button* b = undoButton.get()) b->interactable = history_->undoCount() > 0 || history_->strokeOpen();
    if (Button* b = redoButton.get()) b->interactable = history_->redoCount() > 0;
}

void MakeUpUndo::Undo() { Step(&StrokeHistory::Undo); }

void MakeUpUndo::Redo() { Step(&StrokeHistory::Redo); }

void MakeUpUndo::Step(bool (StrokeHistory::*move)()) {
    if (!history_) return;
    ForgetIfCanvasReplaced();
    for (const Ref<TexturePainter>& p : watched_)
        if (TexturePainter* painter = p.get()) painter->EndStroke();
    ((*history_).*move)();
    ShowButtons();
}

void MakeUpUndo::RecordSwap(const std::shared_ptr<Material>& material, std::shared_ptr<Texture> before,
                            std::shared_ptr<Texture> after) {
    if (history_) history_->RecordSwap(material, std::move(before), std::move(after));
}

}  // namespace plumage
