#pragma once
#include <memory>
#include <string>

#include "platform/base/color.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;
class GameObject;
class Mesh;
class MeshCollider;
class SkinnedMeshRenderer;
class Texture;
class TexturePainter;

// The make-up salon's painting: how a chosen make-up reaches the pixels of her face. Each painting
// operation prepares a brush (mostly a face-size pattern: the face as it should look with this
// make-up), arms the body painter with it and the tool's ray source, and the player rubs it in.
class MakeUpManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "MakeUpManager";
    static void Describe(Fields<MakeUpManager>& f);

    Ref<GameObject> canvas;  // found at start as "Canvas"
    std::shared_ptr<Texture> skinTex;
    std::shared_ptr<Texture> lipsMask;
    std::shared_ptr<Texture> lipsPattern;
    std::shared_ptr<Texture> lipGlossTex;
    std::shared_ptr<Texture> eyeShadowsMask;
    std::shared_ptr<Texture> eyeShadowPatternMask;
    std::shared_ptr<Texture> eyeShadowPattern;
    std::shared_ptr<Texture> blushesMask;
    std::shared_ptr<Texture> eyeLinersMask;
    std::shared_ptr<Texture> facePaintMask;
    Ref<TexturePainter> chickBody;
    Ref<TexturePainter> eyebrows;
    Ref<GameObject> eyesObject;
    Ref<SkinnedMeshRenderer> smr;
    Ref<MeshCollider> collider;

    void Start() override;

    void SetEyeShadow(Color c, Ref<GameObject> raySource);
    void SetLipstick(Color c, Ref<GameObject> raySource);
    void SetLipGloss(Ref<GameObject> raySource);
    void SetBlush(Color c, Ref<GameObject> raySource);
    void SetEyeLiner(Color c, Ref<GameObject> raySource);
    void SetFacePaint(std::shared_ptr<Texture> maskTex, Ref<GameObject> raySource);
    void SetMakeUpRemover(std::shared_ptr<Texture> mask);
    void SetEyeBrow(std::shared_ptr<Texture> tex, Ref<GameObject> raySource);
    void SetEyeLash(int index, std::shared_ptr<Texture> tex);
    void ChooseEyeColor(std::shared_ptr<Texture> tex);
    void SetPaintLips();
    void OpenEyes();
    void CloseEyes();
    void UpdateMesh();
    // Stops a painting routine still in its waits (an opener or a new tap: the last one wins).
    void StopPendingPainting();

    // Bindings for content and automation, one text each: a colour ("#RRGGBB[AA]" or "r g b [a]") or
    // an asset ("texture:heroine/..."), then optionally the ray source's path from the scene root.
    void BindEyeShadow(std::string args);
    void BindLipstick(std::string args);
    void BindLipGloss(std::string args);
    void BindBlush(std::string args);
    void BindEyeLiner(std::string args);
    void BindFacePaint(std::string args);
    void BindMakeUpRemover(std::string args);
    void BindEyeBrow(std::string args);
    void BindChooseEyeColor(std::string args);

    bool blipstick = false, bfpaint = false, blash = false, bliner = false, beyeshadow = false,
         beyebrow = false, bgloss = false;

   private:
    Routine SetEyeShadowC(Color c, Ref<GameObject> raySource);
    Routine SetLipstickC(Color c, Ref<GameObject> raySource);
    Routine SetLipGlossC(Ref<GameObject> raySource);
    Routine SetEyeLinerC(Color c, Ref<GameObject> raySource);
    Routine SetFacePaintC(std::shared_ptr<Texture> maskTex, Ref<GameObject> raySource);
    Routine SetMakeUpRemoverC(std::shared_ptr<Texture> mask);
    Routine openEyesC();
    Routine closeEyesC();

    void StartPainting(Routine routine);
    TexturePainter* Body(const char* step);
    void FirstUse(bool& flag);
    void Hint(const char* path);
    void Sound();
    void Ray(TexturePainter& painter, const Ref<GameObject>& raySource);
    std::shared_ptr<Texture> FaceTexture();

    // Her blink animation on the body, paused while the eyes are held closed.
    void Blinking(bool on);

    std::shared_ptr<Mesh> bakedMesh;
    RoutineHandle paintRoutine_;
    bool eyesHeldClosed_ = false;
};

}  // namespace plumage
