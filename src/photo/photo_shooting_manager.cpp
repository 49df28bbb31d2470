/*
 * Runs the photo shoot from posing to the contest. Start dresses the chick and prepares the photo
 * area and the four filters; a press then raises a flag that LateUpdate turns into a capture into
 * the next frame. The fourth capture opens the selection, SelectPhoto fixes the choice and brings
 * up the filters, and the next button leads on to the sticker menu and finally to Finish. The
 * steps share picturesTaken and chosenPhotoIndex, which decide what each press may still do. The
 * unfiltered choice stays in chosenPhoto, so filters can be switched without adding up.
 */
#include "photo/photo_shooting_manager.h"

#include "ads/ads_manager.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "core/outfit_forms.h"
#include "core/sound_manager.h"
#include "core/timer.h"
#include "photo/color_filter.h"
#include "photo/gray_scale_filter.h"
#include "photo/photo_rect.h"
#include "photo/sepia_filter.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/base/screen.h"
#include "platform/content/fields.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

constexpr const char* kFilter3 = "Filter3";
constexpr const char* kFilter4 = "Filter4";

void ConfigError(const std::string& what) { Log::Error("PhotoShootingManager: " + what); }

Animator* AnimatorOf(GameObject* go) { return go ? go->GetComponent<Animator>() : nullptr; }

}  // namespace

// The strings are the names under which members and operations are registered, so they must stay
// in step with whatever refers to them. State built at run time, such as rect2, filters and
// chosenPhoto, is not registered.
void PhotoShootingManager::Describe(Fields<PhotoShootingManager>& f) {
    f.Field("mode", &PhotoShootingManager::mode);
    f.Field("camera", &PhotoShootingManager::camera);
    f.Field("canvas", &PhotoShootingManager::canvas);
    f.Field("picturesHolder", &PhotoShootingManager::picturesHolder);
    f.Field("filtersHolder", &PhotoShootingManager::filtersHolder);
    f.Field("stickersHolder", &PhotoShootingManager::stickersHolder);
    f.Field("turnOffWhenScreenShot", &PhotoShootingManager::turnOffWhenScreenShot);
    f.Field("turnOnWhenScreenShot", &PhotoShootingManager::turnOnWhenScreenShot);
    f.Field("rect", &PhotoShootingManager::rect);
    f.Field("stickerTemplate", &PhotoShootingManager::stickerTemplate);
    f.Field("stickerScrollItemTemplate", &PhotoShootingManager::stickerScrollItemTemplate);
    f.Field("stickerData", &PhotoShootingManager::stickerData);
    f.Field("alreadyTaken", &PhotoShootingManager::alreadyTaken);
    f.Field("width", &PhotoShootingManager::width);
    f.Field("height", &PhotoShootingManager::height);
    f.Field("takeScreenshot", &PhotoShootingManager::takeScreenshot);
    f.Field("picturesTaken", &PhotoShootingManager::picturesTaken);
    f.Field("chosenPhotoIndex", &PhotoShootingManager::chosenPhotoIndex);
    f.Field("dressesHolder", &PhotoShootingManager::dressesHolder);
    f.Field("pantsHolder", &PhotoShootingManager::pantsHolder);
    f.Field("skirtsHolder", &PhotoShootingManager::skirtsHolder);
    f.Field("shirtsHolder", &PhotoShootingManager::shirtsHolder);
    f.Field("shoesHolder", &PhotoShootingManager::shoesHolder);
    f.Field("hairHolder", &PhotoShootingManager::hairHolder);
    f.Field("filterIndexAds", &PhotoShootingManager::filterIndexAds);
    f.Field("filterIndexAds1", &PhotoShootingManager::filterIndexAds1);
    f.Operation("TakePhoto", &PhotoShootingManager::TakePhoto);
    f.Operation("SelfieCamera", &PhotoShootingManager::SelfieCamera);
    f.Operation("SelectPhoto", &PhotoShootingManager::SelectPhoto);
    f.Operation("SelectFilter", &PhotoShootingManager::SelectFilter);
    f.Operation("SavePhoto", &PhotoShootingManager::SavePhoto);
}

// Logs a missing object as well as returning null, so it suits parts the scene must have. Optional
// parts such as "Flash" are looked up on the canvas directly and stay silent.
GameObject* PhotoShootingManager::UnderCanvas(const std::string& path) const {
    GameObject* c = canvas.get();
    GameObject* go = c ? c->Find(path) : nullptr;
    if (!go) ConfigError("\"Canvas/" + path + "\" is missing");
    return go;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. They may use
// SoundManager::Instance() unchecked because the test here comes first.
void PhotoShootingManager::PlaySound(void (*play)()) {
    if (SoundManager::Instance()) play();
}

// Any index outside the holder gives null, including the -1 that chosenPhotoIndex holds before a
// choice, so callers need to test only the result.
GameObject* PhotoShootingManager::Frame(int i) const {
    GameObject* h = picturesHolder.get();
    return h && i >= 0 && i < h->childCount() ? h->GetChild(i) : nullptr;
}

RawImage* PhotoShootingManager::PhotoImage(int i) const {
    GameObject* f = Frame(i);
    return f && f->childCount() > 0 ? f->GetChild(0)->GetComponent<RawImage>() : nullptr;
}

// The order matters: the garment holders, face parts and rect2 are found first, since
// LoadDressUpChoices and LoadHair work on those references.
void PhotoShootingManager::Start() {
    if (!canvas) canvas = Ref<GameObject>(World::Instance().Find("Canvas"));
    if (stickerData) stickerData->LoadUnlocked();
    GameObject* holder = World::Instance().Find("ChickHolder");
    const std::string mesh = "AnimationHolder/chick_dressUp/grp_CHICK_CTRL/grp_chickMesh/";
    if (holder) {
        chickBody = Ref<GameObject>(holder->Find(mesh + "chick_body01"));
        chickEyebrows = Ref<GameObject>(holder->Find(mesh + "chick_eyebrows"));
        chickEyes = Ref<GameObject>(holder->Find(mesh + "chickEYEs01"));
        // A holder already set is kept, and the search by name fills only the empty ones. The
        // three face parts above are looked up afresh whenever the chick's holder exists.
        auto slot = [&](Ref<GameObject>& ref, const char* name) {
            if (!ref) ref = Ref<GameObject>(holder->Find(mesh + name));
        };
        slot(dressesHolder, "dresses"), slot(pantsHolder, "pants"), slot(skirtsHolder, "skirts");
        slot(shirtsHolder, "shirts"), slot(shoesHolder, "shoes"), slot(hairHolder, "hair");
    } else {
        ConfigError("no \"ChickHolder\" in the scene");
    }
    // The background is looked for under the canvas first and then in the whole scene. Without a
    // chosen location the scene keeps the picture it has.
    if (GlobalVariables::shootingLocation) {
        GameObject* bg = canvas ? canvas->Find("BG") : nullptr;
        if (!bg) bg = World::Instance().Find("BG");
        if (Image* image = bg ? bg->GetComponent<Image>() : nullptr)
            image->SetSprite(GlobalVariables::shootingLocation);
        else
            ConfigError("no image \"BG\" for the chosen location");
    }
    // The photo area is measured once here and reused by the captures in Rect mode, so moving or
    // resizing the rectangle later does not change what they read.
    if (auto* rt = rect ? dynamic_cast<RectTransform*>(&rect->transform()) : nullptr)
        rect2 = PhotoRect::Of(*rt);
    // The order is that of the filter buttons: filters[0] belongs to button 1 and filters[3] to
    // button 4. LoadFilterChoices pairs them by index, so reordering these changes what the player
    // pays for.
    filters[0] = std::make_unique<ColorFilter>(0.0f, 0.0f, 0.12f);
    filters[1] = std::make_unique<GrayScaleFilter>();
    filters[2] = std::make_unique<SepiaFilter>();
    filters[3] = std::make_unique<ColorFilter>(0.07f, -0.07f, -0.08f);
    LoadDressUpChoices();
    LoadHair();
    GameObject* chick = World::Instance().Find("chick_dressUp");
    // The trigger is set only when the controller has that parameter, so a chick with another
    // controller simply keeps its current animation.
    chickHolder = Ref<GameObject>(chick);
    if (Animator* a = AnimatorOf(chick);
        a && a->controller && a->controller->FindParameter("shootingStart") >= 0)
        a->SetTrigger("shootingStart");
}

// Without a current outfit the garments stay as the scene has them, but the make-up is applied
// either way. A missing face part is passed on as an empty renderer reference.
void PhotoShootingManager::LoadDressUpChoices() {
    GarmentHolders h{dressesHolder, pantsHolder, skirtsHolder, shirtsHolder, shoesHolder, hairHolder};
    if (GlobalVariables::currentOutfit) OutfitForms::ShowFullFigure(h, GlobalVariables::currentOutfit.get());
    auto renderer = [](const Ref<GameObject>& go) {
        return Ref<MeshRenderer>(go ? go->GetComponent<MeshRenderer>() : nullptr);
    };
    OutfitForms::ApplyMakeUp(
        FaceRenderers{renderer(chickBody), renderer(chickEyebrows), renderer(chickEyes)});
}

// The hair is kept in its own global, apart from the outfit, so it needs this separate step over
// the same holders.
void PhotoShootingManager::LoadHair() {
    GarmentHolders h{dressesHolder, pantsHolder, skirtsHolder, shirtsHolder, shoesHolder, hairHolder};
    OutfitForms::ShowHair(h, GlobalVariables::chosenHair.get(), true);
}

// Only raises the flag; the capture happens in the next LateUpdate. Several presses before then
// therefore give one photo.
void PhotoShootingManager::TakePhoto() { takeScreenshot = true; }

void PhotoShootingManager::LateUpdate() {
    // picturesTaken runs from 0 to 4, and at 4 all frames are full, so further presses take
    // nothing.
    if (!takeScreenshot || picturesTaken > 3) return;
    Capture();
}

// Swaps both lists together: while capturing, the first list is hidden and the second shown, and
// afterwards the reverse. Objects in the lists do not get back an earlier state of their own,
// since the active flag is simply set.
void PhotoShootingManager::SetCaptureLists(bool capturing) {
    for (auto& go : turnOffWhenScreenShot)
        if (go) go->SetActive(!capturing);
    for (auto& go : turnOnWhenScreenShot)
        if (go) go->SetActive(capturing);
}

void PhotoShootingManager::Capture() {
    // Cleared before anything can fail, so a missing camera or frame logs one error per press
    // instead of one per update.
    takeScreenshot = false;
    Camera* cam = camera.get();
    // The frame is picked with the count before it goes up: the first photo goes to frame 0, then
    // the count becomes 1 and the texture is named "photo1". A failed capture returns before the
    // increment and so uses up no frame.
    RawImage* target = PhotoImage(picturesTaken);
    if (!cam || !target) {
        ConfigError(!cam ? "no camera to capture with"
                         : "picture frame " + std::to_string(picturesTaken) + " is missing");
        return;
    }
    SetCaptureLists(true);
    ++picturesTaken;
    const bool whole = mode == ScreenShootMode::WholeScreen;
    // In whole-screen mode the target has the configured size, 576 by 1024 by default, and is read
    // completely. In Rect mode it has the size of the screen, so that rect2 can be cut out of it.
    auto rt = whole ? std::make_shared<RenderTexture>(width, height)
                    : std::make_shared<RenderTexture>(Screen::width, Screen::height);
    cam->targetTexture = rt;
    cam->Render();
    RenderTargets::SetActive(rt);
    const Rect area = whole ? Rect{0, 0, float(width), float(height)} : rect2;
    auto photo =
        PhotoRect::Read(rt->bitmap(), area, PhotoRect::kPaper, "photo" + std::to_string(picturesTaken));
    // The camera must get its normal target back, or it would go on drawing into the photo's
    // texture instead of the screen. The lists are restored only after the pixels have been read.
    cam->targetTexture = nullptr;
    RenderTargets::SetActive(nullptr);
    SetCaptureLists(false);
    target->SetTexture(photo);
    if (picturesTaken == 4) AllPicturesTaken();
    PlaySound([] { SoundManager::Instance()->Play_CameraSound(); });
    // The flash starts after the picture is read, so it cannot appear in the photo. A canvas
    // without one is accepted.
    if (GameObject* flash = canvas ? canvas->Find("Flash") : nullptr) {
        flash->SetActive(true);
        if (Animator* a = AnimatorOf(flash)) a->Play("Flash");
    }
}

// Makes the frames pressable only now that all four hold a photo. The chick is hidden a second
// later, after the selection animation has begun.
void PhotoShootingManager::AllPicturesTaken() {
    if (Animator* a = AnimatorOf(UnderCanvas("AnimationHolder"))) a->Play("ShowPicturesSelection");
    for (int i = 0; i < 4; ++i)
        if (GameObject* f = Frame(i))
            if (auto* b = f->GetComponent<Button>()) b->SetInteractable(true);
    Timer::Schedule(*this, 1.0f, [this] {
        if (chickHolder) chickHolder->SetActive(false);
    });
}

void PhotoShootingManager::SelectPhoto(int32_t p) {
    // Only the first choice counts: a second tap would start the flights and menus again.
    if (chosenPhotoIndex >= 0 || p < 1 || p > 4 || picturesTaken < 4) return;
    // Photos are numbered from 1 in the call and in the animation names, but from 0 in the frames.
    // With p = 3 the index is 2, Frame(2) plays "PictureChoose3", and the others play
    // "PictureFlyAway1", 2 and 4.
    chosenPhotoIndex = p - 1;
    // The holder's animator is switched off before the frames' own animators are switched on, so
    // the two levels do not both drive the frames.
    if (Animator* a = AnimatorOf(UnderCanvas("AnimationHolder"))) a->SetEnabled(false);
    GameObject* chosen = Frame(p - 1);
    if (Animator* a = AnimatorOf(chosen)) {
        a->SetEnabled(true);
        a->Play("PictureChoose" + std::to_string(p));
    }
    // Kept as the unfiltered original: the filter previews are made from it, and ToggleFilter puts
    // it back when a filter is taken off.
    if (RawImage* img = PhotoImage(p - 1)) chosenPhoto = img->texture();
    if (auto* b = chosen ? chosen->GetComponent<Button>() : nullptr) b->SetInteractable(false);
    for (int i = 1; i <= 4; ++i) {
        if (i == p) continue;
        if (Animator* a = AnimatorOf(Frame(i - 1))) {
            a->SetEnabled(true);
            a->Play("PictureFlyAway" + std::to_string(i));
        }
        if (auto* b = Frame(i - 1) ? Frame(i - 1)->GetComponent<Button>() : nullptr)
            b->SetInteractable(false);
    }
    if (GameObject* restart = UnderCanvas("AnimationHolder/RestartButton")) restart->SetActive(false);
    // The choosing title, where the scene has one, goes with the choice.
    if (GameObject* title = canvas ? canvas->Find("AnimationHolder/Title") : nullptr) title->SetActive(false);
    // Waits 0.8 seconds while the pictures fly, then offers the filters and the next button. The
    // listener holds a Ref and tests it, because the press may come when this manager no longer
    // exists. OpenStickersMenu later replaces this listener with the one that finishes the photo.
    Timer::Schedule(*this, 0.8f, [this] {
        LoadFilterChoices();
        GameObject* next = UnderCanvas("AnimationHolder/BottomUI/NextButton");
        if (!next) return;
        next->SetActive(true);
        if (auto* b = next->GetComponent<Button>())
            b->onClick.AddListener([ref = Ref<PhotoShootingManager>(this)] {
                PhotoShootingManager* self = ref.get();
                if (!self) return;
                if (GameObject* cc = self->UnderCanvas("AnimationHolder/BottomUI/ChangeCamera"))
                    cc->SetActive(false);
                self->OpenStickersMenu();
            });
    });
}

std::shared_ptr<Texture> PhotoShootingManager::ApplyFilter(Filter& filter,
                                                           const std::shared_ptr<Texture>& inTex) {
    if (!inTex) return nullptr;
    // The filter works on a copy with the same size and pixels, so the chosen photo stays
    // unfiltered whatever Execute does to its input. A null texture gives null.
    auto copy = std::make_shared<Texture>(inTex->width(), inTex->height());
    copy->name = inTex->name + " filtered";
    copy->SetPixels(inTex->GetPixels());
    copy->Apply();
    return filter.Execute(copy);
}

void PhotoShootingManager::LoadFilterChoices() {
    GameObject* holder = filtersHolder.get();
    if (!holder) return ConfigError("no filtersHolder");
    // Four filters: further children of the holder (a caption, say) are not filter buttons.
    for (int i = 0; i < holder->childCount() && i < 4; ++i) {
        GameObject* button = holder->GetChild(i);
        RawImage* preview =
            button->childCount() > 0 ? button->GetChild(0)->GetComponent<RawImage>() : nullptr;
        // Each preview is the whole chosen photo with its filter applied, not a thumbnail:
        // ToggleFilter later shows this very texture in the frame.
        if (preview) preview->SetTexture(ApplyFilter(*filters[size_t(i)], chosenPhoto));
    }
    // Filters bought or earned in an earlier shoot have their key in Prefs, so their badges are
    // removed before the holder is shown.
    if (Prefs::HasKey(kFilter3)) HideFilterBadge(3);
    if (Prefs::HasKey(kFilter4)) HideFilterBadge(4);
    holder->SetActive(true);
}

// f counts from 1, so filter 3 is child 2 of the holder. In a button, child 0 is the preview and
// child 1 the badge.
void PhotoShootingManager::HideFilterBadge(int f) {
    GameObject* holder = filtersHolder.get();
    GameObject* button = holder && f - 1 < holder->childCount() ? holder->GetChild(f - 1) : nullptr;
    if (button && button->childCount() > 1) button->GetChild(1)->SetActive(false);
}

void PhotoShootingManager::ToggleFilter(int f) {
    RawImage* photo = PhotoImage(chosenPhotoIndex);
    GameObject* holder = filtersHolder.get();
    GameObject* button = holder && f - 1 < holder->childCount() ? holder->GetChild(f - 1) : nullptr;
    RawImage* preview =
        button && button->childCount() > 0 ? button->GetChild(0)->GetComponent<RawImage>() : nullptr;
    if (!photo || !preview) return;
    // Compares texture objects, not pixels. Pressing filter 2 shows its preview, pressing it again
    // returns to chosenPhoto, and pressing filter 1 in between switches straight over, so two
    // filters never mix.
    photo->SetTexture(photo->texture() != preview->texture() ? preview->texture() : chosenPhoto);
}

// Filters 1 and 2 are free, 3 is bought once with coins and 4 is earned once with a rewarded ad.
// Presses before a photo is chosen, and other numbers, do nothing.
void PhotoShootingManager::SelectFilter(int32_t f) {
    if (chosenPhotoIndex < 0) return;
    auto done = [this](int which) {
        ToggleFilter(which);
        PlaySound([] { SoundManager::Instance()->Play_ActionCompleted2Sound(); });
    };
    if (f == 1 || f == 2) return done(f);
    if (f == 3) {
        if (Prefs::HasKey(kFilter3)) return done(3);
        MenuManager* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
        if (!menu) return ConfigError("no MenuManager on \"Canvas\"");
        menu->ShowPopUpDialog(
            "Use item?", "Spend 200 coins to use this filter?",
            [ref = Ref<PhotoShootingManager>(this)] {
                if (PhotoShootingManager* self = ref.get()) self->BuyFilter3();
            },
            [] {});
        return;
    }
    if (f == 4) {
        if (Prefs::HasKey(kFilter4)) return done(4);
        // Remembered for RewardAds, which is told only whether the ad was completed and not which
        // filter it was for.
        filterIndexAds = 4;
        if (AdsManager* ads = AdsManager::instance())
            ads->ShowRewardedAd([ref = Ref<PhotoShootingManager>(this)](bool ok) {
                if (PhotoShootingManager* self = ref.get()) return self->RewardAds(ok);
                // The scene is gone: the player still earned the filter.
                if (ok) {
                    Prefs::SetString(kFilter4, "AAAAAAAAA");
                    Prefs::Save();
                }
            });
    }
}

void PhotoShootingManager::BuyFilter3() {
    // A second press of yes finds the filter bought and pays nothing.
    if (Prefs::HasKey(kFilter3)) return;
    GameBalance* balance = GameBalance::Instance();
    if (balance && balance->SpendCoins(200)) {
        ToggleFilter(3);
        PlaySound([] { SoundManager::Instance()->Play_ActionCompleted2Sound(); });
        HideFilterBadge(3);
        // What counts is that the key exists: the checks here use HasKey and do not read the
        // value.
        Prefs::SetString(kFilter3, "AAA");
        Prefs::Save();
        return;
    }
    Timer::Schedule(*this, 0.45f, [this] {
        if (MenuManager* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr)
            menu->WatchVideoForCoins();
    });
}

void PhotoShootingManager::RewardAds(bool ok) {
    if (!ok) return;
    // If the filter is already owned, a second reward must not toggle it, since that would take it
    // off the photo again. This test therefore has to come before the key is stored.
    if (!Prefs::HasKey(kFilter4)) ToggleFilter(filterIndexAds);
    PlaySound([] { SoundManager::Instance()->Play_ActionCompleted2Sound(); });
    HideFilterBadge(filterIndexAds);
    Prefs::SetString(kFilter4, "AAAAAAAAA");
    Prefs::Save();
}

void PhotoShootingManager::SelfieCamera() {
    PlaySound([] { SoundManager::Instance()->Play_CameraChangeSound(); });
    GameObject* holder = World::Instance().Find("ChickHolder");
    if (Animator* a = AnimatorOf(holder ? holder->Find("AnimationHolder") : nullptr)) a->SetTrigger("change");
}

void PhotoShootingManager::Finish() {
    if (alreadyTaken) return;
    // Set before the routine starts, so a second press during its waits cannot start another save
    // and scene change.
    alreadyTaken = true;
    StartRoutine(saveEditedPhoto());
}

// Renders the chosen frame with its filter and stickers into GlobalVariables::girlTex, then opens
// the contest. The work is spread over several frames by the waits.
Routine PhotoShootingManager::saveEditedPhoto() {
    // The save button and sticker handles are hidden before the waits, so that they are gone when
    // the camera renders below.
    ShowSaveButton(false);
    HideStickerFrames();
    RawImage* photo = PhotoImage(chosenPhotoIndex);
    // From here on, rect means the chosen photo's own object instead of the shooting area, and
    // rect2 is measured again to match.
    if (photo) rect = Ref<GameObject>(&photo->gameObject());
    co_await Wait::EndOfFrame();
    co_await Wait::EndOfFrame();
    Camera* cam = camera.get();
    auto* rt = rect ? dynamic_cast<RectTransform*>(&rect->transform()) : nullptr;
    if (cam && rt) {
        rect2 = FinishedArea(*rt);
        auto target = std::make_shared<RenderTexture>(Screen::width, Screen::height);
        cam->targetTexture = target;
        RenderTargets::SetActive(target);
        cam->Render();
        co_await Wait::EndOfFrame();
        // The camera's target and the active target stay set until after this read, and both are
        // cleared afterwards so that drawing goes to the screen again.
        GlobalVariables::girlTex = PhotoRect::Read(target->bitmap(), rect2, PhotoRect::kPaper, "girlTex");
        cam->targetTexture = nullptr;
        RenderTargets::SetActive(nullptr);
    } else {
        ConfigError("no camera or chosen photo to finish with");
    }
    // The contest loads only once the photo is there.
    if (MenuManager* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr)
        menu->LoadSceneWithComingTransition("Contest");
}

}  // namespace plumage
