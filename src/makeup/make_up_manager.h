#pragma once
#include <functional>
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
class MakeUpPallete;
class Mesh;
class MeshCollider;
class SkinnedMeshRenderer;
class Texture;
class TexturePainter;
struct MakeUpChoice;

// The make-up salon ("MakeUpSalon"), on the scene object "MakeUpManager". The painting
// (make_up_manager.cpp): each painting operation prepares a brush (mostly a face-size pattern: the face
// as it should look with this make-up), arms the body painter with it and the tool's ray source, and
// the player rubs it in. The lists (make_up_categories.cpp): nine category openers fill the selection
// list from the palettes, a tap arms a choice or starts its unlock, and NextClicked hands the painted
// look to the shared state.
class MakeUpManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "MakeUpManager";
    static void Describe(Fields<MakeUpManager>& f);

    Ref<GameObject> canvas;  // found at start as "Canvas"
    Ref<GameObject> dressesHolder;
    Ref<GameObject> shirtsHolder;
    std::shared_ptr<Texture> skinTex;
    std::shared_ptr<Texture> lipsMask;
    std::shared_ptr<Texture> lipsPattern;
    std::shared_ptr<MakeUpPallete> lipstickPallete;
    Ref<GameObject> lipstickChoiceTemplate;  // object templates: inactive objects of the scene
    Ref<GameObject> lipGlossChoiceTemplate;
    std::shared_ptr<Texture> lipGlossTex;
    std::shared_ptr<Texture> eyeShadowsMask;
    std::shared_ptr<MakeUpPallete> eyeShadowsPallete;
    Ref<GameObject> eyeShadowChoiceTemplate;
    std::shared_ptr<Texture> eyeShadowPatternMask;
    std::shared_ptr<Texture> eyeShadowPattern;
    std::shared_ptr<Texture> blushesMask;
    std::shared_ptr<MakeUpPallete> blushesPallete;
    Ref<GameObject> blushChoiceTemplate;
    std::shared_ptr<Texture> eyeLinersMask;
    std::shared_ptr<MakeUpPallete> eyeLinersPallete;
    Ref<GameObject> eyeLinerChoiceTemplate;
    std::shared_ptr<MakeUpPallete> eyeLashesPallete;
    Ref<GameObject> eyeLashChoiceTemplate;
    std::shared_ptr<MakeUpPallete> facePaintPallete;
    Ref<GameObject> facePaintChoiceTemplate;
    std::shared_ptr<Texture> facePaintMask;
    Ref<TexturePainter> chickBody;
    Ref<TexturePainter> eyebrows;
    std::shared_ptr<MakeUpPallete> eyeBrowsPallete;
    Ref<GameObject> eyebrowChoiceTemplate;
    std::shared_ptr<MakeUpPallete> eyeColorPallete;
    Ref<GameObject> eyeColorChoice;
    Ref<GameObject> eyesObject;
    Ref<GameObject> makeUpRemover;
    Ref<SkinnedMeshRenderer> smr;
    Ref<MeshCollider> collider;

    void Awake() override;
    void Start() override;

    // The category bar's buttons.
    void OpenEyeShadowsCategory();
    void OpenLipsCategory();
    void OpenBlushesCategory();
    void OpenEyeLinersCategory();
    void OpenEyebrowsCategory();
    void OpenEyeLashesCategory();
    void OpenLipGlossCategory();
    void OpenEyeColorCategory();
    void OpenFacePaintCategory();
    // Hands the painted skin, brows, eyes and lash material to GlobalVariables (shared, not copied).
    void NextClicked();
    // The upper-body outfit from `currentOutfit`; the salon paints its own make-up.
    void LoadDressUpChoices();

    void CleanScroll();
    void DeselectCategories();
    void DeselectChoices();

    // A tap on list entry `child` (the remover, when the category has one, is child 0).
    void TapEntry(int child);
    // The coin dialog's yes for palette choice `index` of the list's category.
    void Purchase(int index);

    // Video unlocks of the choice at the category's counter, and coins after a failed purchase.
    void RewardAds1(bool check);
    void RewardAds2(bool check);
    void RewardAds3(bool check);
    void RewardAds4(bool check);
    void RewardAds5(bool check);
    void RewardAds6(bool check);
    void RewardAds7(bool check);
    void RewardAds8(bool check);
    void RewardAds9(bool check);
    void RewardAds10(bool check);
    void RewardAds11(bool check);
    void RewardAds12(bool check);
    void RewardAds13(bool check);
    void RewardAds14(bool check);
    void RewardAds15(bool check);

    enum class Kind {
        None = -1,
        EyeShadow,
        Lipstick,
        Blush,
        EyeLiner,
        Eyebrows,
        EyeLashes,
        LipGloss,
        EyeColor,
        FacePaint
    };
    // The category whose entries the list holds; None while empty or filling.
    Kind shows() const { return shows_; }
    // The list of a category at once, cleaned and rebuilt with its badges (the opener's waits aside).
    void RebuildList(Kind c);
    bool filling() const { return coro.running(); }
    GameObject* selectionList() const { return selectionScroll.get(); }

    int32_t indexAds = 0, indexAds1 = 0, indexAds2 = 0, indexAds3 = 0, indexAds4 = 0, indexAds5 = 0,
            indexAds6 = 0, indexAds7 = 0;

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

    struct CategoryInfo;  // one row of the category table (make_up_categories.cpp)

   private:
    static const CategoryInfo& Info(Kind c);
    void Open(Kind c);
    Routine FillC(Kind c);
    void BuildEntries(Kind c);
    void Decorate(GameObject& entry, Kind c, const MakeUpChoice& choice, int index);
    void SetBadges(GameObject& entry, Kind c, const MakeUpChoice& choice);
    void TapChoice(Kind c, int index, Ref<GameObject> entry);
    void TapRemover(Kind c, Ref<GameObject> entry);
    void TapLocked(Kind c, int index, Ref<GameObject> entry);
    void Buy(Kind c, int index);
    void VideoUnlock(Kind c, int index, bool check);
    std::function<void(bool)> UnlockCallback(Kind c, int index);
    GameObject* Entry(Kind c, int index) const;
    // The remover brush with `mask`, without waiting.
    void ArmRemover(const std::shared_ptr<Texture>& mask);

    Ref<GameObject> categoryScroll;
    Ref<GameObject> selectionScroll;
    Ref<GameObject> scrollHolder;
    RoutineHandle coro;
    Kind shows_ = Kind::None;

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
