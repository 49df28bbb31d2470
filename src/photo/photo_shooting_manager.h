#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "photo/filter.h"
#include "photo/sticker_data.h"
#include "platform/base/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/object/routine.h"
#include "platform/view/camera.h"

namespace plumage {

template <typename T>
class Fields;
class RectTransform;
class RawImage;

enum class ScreenShootMode : int32_t { WholeScreen = 0, Rect = 1 };

// The photo shoot: four captures of the styled heroine, the choice of one, a filter, stickers, and the
// finished photo handed to the contest in GlobalVariables::girlTex.
class PhotoShootingManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "PhotoShootingManager";
    static void Describe(Fields<PhotoShootingManager>& f);

    ScreenShootMode mode = ScreenShootMode::Rect;
    Ref<Camera> camera;
    Ref<GameObject> canvas;
    Ref<GameObject> picturesHolder, filtersHolder, stickersHolder;
    std::vector<Ref<GameObject>> turnOffWhenScreenShot, turnOnWhenScreenShot;
    Ref<GameObject> rect;                                    // the photo area (an interface rectangle)
    std::string stickerTemplate, stickerScrollItemTemplate;  // "photo/Sticker"
    std::shared_ptr<StickerData> stickerData;
    bool alreadyTaken = false;
    int32_t width = 576, height = 1024;
    bool takeScreenshot = false;
    Rect rect2;
    int32_t picturesTaken = 0;
    std::array<std::unique_ptr<Filter>, 4> filters;
    std::shared_ptr<Texture> chosenPhoto;
    int32_t chosenPhotoIndex = -1;
    Ref<GameObject> dressesHolder, pantsHolder, skirtsHolder, shirtsHolder, shoesHolder, hairHolder;
    Ref<GameObject> chickBody, chickEyebrows, chickEyes;
    Ref<GameObject> chickHolder;
    int32_t filterIndexAds = 0;
    int32_t filterIndexAds1 = 0;

    void Start() override;
    void LateUpdate() override;

    void TakePhoto();
    void SelfieCamera();
    void SelectPhoto(int32_t photoIndex);
    void SelectFilter(int32_t filterIndex);
    void AllPicturesTaken();
    std::shared_ptr<Texture> ApplyFilter(Filter& filter, const std::shared_ptr<Texture>& inTex);
    void OpenStickersMenu();
    void RewardAds(bool ok);
    void RewardAds1(bool ok);
    void RewardAds2(bool ok);
    // The sticker stage's save button: the finished photo as a PNG in the player's pictures.
    void SavePhoto();

    // The photo image (child 0) of picture frame i, or null.
    RawImage* PhotoImage(int frame) const;
    GameObject* Frame(int frame) const;

   private:
    void LoadDressUpChoices();
    void LoadHair();
    void Capture();
    void LoadFilterChoices();
    void ToggleFilter(int f);
    void HideFilterBadge(int f);
    void BuyFilter3();
    void SetCaptureLists(bool capturing);
    GameObject* UnderCanvas(const std::string& path) const;
    void PlaySound(void (*play)());
    void OnStickerEntry(int index);
    void BuySticker(int index);
    void HideStickerBadges(int index);
    void Finish();
    Routine saveEditedPhoto();
    Routine SavePhotoC();
    static Rect FinishedArea(RectTransform& photo);
    // Hides the frame and handles of every placed sticker; returns what it hid.
    std::vector<Ref<GameObject>> HideStickerFrames();
    void ShowSaveButton(bool on);

    std::vector<Ref<GameObject>> stickerEntries_;
    bool saving_ = false;
};

}  // namespace plumage
