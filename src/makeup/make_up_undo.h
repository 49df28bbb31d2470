#pragma once
#include <memory>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace plumage {

template <typename T>
class Fields;
class Button;
class Material;
class StrokeHistory;
class Texture;
class TexturePainter;

// Undo and redo of the make-up salon, on the "MakeUpManager" object: whole strokes, press to release, of
// the body and eyebrow painters, and the lash and eye-colour swaps. The history lives for one visit.
class MakeUpUndo : public Behaviour {
   public:
    static constexpr const char* kTypeName = "MakeUpUndo";
    static void Describe(Fields<MakeUpUndo>& f);

    int32_t depth = 30;  // strokes kept; the oldest goes first
    Ref<Button> undoButton;
    Ref<Button> redoButton;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Undo();
    void Redo();
    // A material of hers now shows `after` instead of `before` (a lash or eye-colour choice).
    void RecordSwap(const std::shared_ptr<Material>& material, std::shared_ptr<Texture> before,
                    std::shared_ptr<Texture> after);
    const StrokeHistory& history() const { return *history_; }

   private:
    void Watch(TexturePainter* painter);
    void ShowButtons();
    void ForgetIfCanvasReplaced();
    void Step(bool (StrokeHistory::*move)());

    std::shared_ptr<StrokeHistory> history_;
    Ref<TexturePainter> watched_[2];
    const Texture* canvases_[2] = {nullptr, nullptr};  // what the history's steps were taken on
};

}  // namespace plumage
