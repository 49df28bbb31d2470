// Taking the finished photo home from the sticker stage: the photo as the contest will get it, saved
// as a PNG (a download in the browser), and a message that says where it went.
#include <string>
#include <vector>

#include "core/sound_manager.h"
#include "photo/photo_export.h"
#include "photo/photo_rect.h"
#include "photo/photo_shooting_manager.h"
#include "platform/base/log.h"
#include "platform/base/screen.h"
#include "platform/object/rect_transform.h"
#include "platform/ui/image.h"
#include "shell/menu_manager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/base/file_read.h"
#include "platform/render/png.h"
#endif

namespace plumage {
namespace {

#ifdef __EMSCRIPTEN__
// Under Node (the tests) there is no page to download from, but the files are the machine's own.
bool OnAPage() {
    return EM_ASM_INT({ return typeof document != 'undefined' ? 1 : 0; }) != 0;
}

// The browser keeps no pictures folder: the page offers the PNG as a download.
PhotoExport::Saved Download(const PixelImage& image, TimePoint when) {
    PhotoExport::Saved s;
    const std::string name = PhotoExport::FileName(when, 1);
    const std::filesystem::path temp = "/tmp/plumage-photo.png";
    std::string error, bytes;
    if (!WritePng(temp, image, error) || !ReadRegularFile(temp, kMaxPngFileBytes, bytes, error)) {
        s.problem = error;
        return s;
    }
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    EM_ASM(
        {
            var blob = new Blob([HEAPU8.slice($0, $0 + $1)], {
                type:
                    'image/png'
            });
            var url = URL.createObjectURL(blob);
            var link = document.createElement('a');
            link.href = url;
            link.download = UTF8ToString($2);
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(
                function() { URL.revokeObjectURL(url); }, 60000);
        },
        bytes.data(), bytes.size(), name.c_str());
    s.ok = true;
    s.path = name;
    return s;
}
#endif

}  // namespace

Rect PhotoShootingManager::FinishedArea(RectTransform& photo) {
    // The photo's corners on screen, 3 pixels in from the left, 5 narrower, 50 taller; read only inside.
    return PhotoRect::Of(photo, 3, -5, 50);
}

std::vector<Ref<GameObject>> PhotoShootingManager::HideStickerFrames() {
    std::vector<Ref<GameObject>> hidden;
    GameObject* frame = Frame(chosenPhotoIndex);
    GameObject* stickers = frame ? frame->Find("StickersHolder") : nullptr;
    if (stickers)
        for (auto& s : stickers->children())
            for (int i = 0; i < 3 && i < s->childCount(); ++i)
                if (GameObject* part = s->GetChild(i); part->activeSelf()) {
                    part->SetActive(false);
                    hidden.emplace_back(part);
                }
    return hidden;
}

void PhotoShootingManager::ShowSaveButton(bool on) {
    if (GameObject* save = UnderCanvas("AnimationHolder/BottomUI/SaveButton"))
        save->SetActive(on);
    else if (on)
        Log::Error("PhotoShootingManager: no \"AnimationHolder/BottomUI/SaveButton\" under the canvas");
}

void PhotoShootingManager::SavePhoto() {
    if (saving_ || alreadyTaken) return;
    StartRoutine(SavePhotoC());
}

Routine PhotoShootingManager::SavePhotoC() {
    saving_ = true;
    std::vector<Ref<GameObject>> hidden = HideStickerFrames();
    // As the finishing step waits: the photo is read as the contest will get it.
    co_await Wait::EndOfFrame();
    co_await Wait::EndOfFrame();
    std::shared_ptr<Texture> photo;
    RawImage* image = PhotoImage(chosenPhotoIndex);
    auto* rt = image ? dynamic_cast<RectTransform*>(&image->gameObject().transform()) : nullptr;
    if (Camera* cam = camera.get(); cam && rt) {
        auto target = std::make_shared<RenderTexture>(Screen::width, Screen::height);
        cam->targetTexture = target;
        RenderTargets::SetActive(target);
        cam->Render();
        photo = PhotoRect::Read(target->bitmap(), FinishedArea(*rt), PhotoRect::kPaper, "savedPhoto");
        cam->targetTexture = nullptr;
        RenderTargets::SetActive(nullptr);
    }
    // The finishing step, started meanwhile, keeps them hidden for its own read.
    if (!alreadyTaken)
        for (auto& part : hidden)
            if (part) part->SetActive(true);
    saving_ = false;
    MenuManager* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
    if (!photo) {
        Log::Error("PhotoShootingManager: no camera or chosen photo to save");
        co_return;
    }
    const PixelImage pixels = photo->ToImage();
#ifdef __EMSCRIPTEN__
    const bool download = OnAPage();
#else
    const bool download = false;
#endif
    PhotoExport::Saved saved;
    if (download) {
#ifdef __EMSCRIPTEN__
        saved = Download(pixels, WallClock::Now());
#endif
    } else {
        // Without a data folder (a test that gives none) there is no second place to try.
        const std::filesystem::path data = PhotoExport::DataFolder();
        saved = PhotoExport::Save(pixels, PhotoExport::PicturesFolder(),
                                  data.empty() ? data : data / "photos", WallClock::Now());
    }
    if (!saved.ok) {
        Log::Error("Photo not saved: " + saved.problem);
        if (menu)
            menu->ShowPopUpMessage("Photo not saved", "The photo could not be written. " + saved.problem);
        co_return;
    }
    Log::Write("Photo saved: " + saved.path.string());
    if (saved.fellBack) Log::Error("Photo export: the pictures folder refused the photo: " + saved.problem);
    if (SoundManager* s = SoundManager::Instance()) s->Play_ActionCompleted2Sound();
    if (!menu) co_return;
    const std::string name = saved.path.filename().string();
    if (download) {
        menu->ShowPopUpMessage("Photo saved", "Your browser downloads it as\n" + name);
        co_return;
    }
    const std::string where = PhotoExport::Shown(saved.path.parent_path());
    if (saved.fellBack)
        menu->ShowPopUpMessage("Photo saved",
                               "Pictures could not be used, so it is in\n" + where + "\nas " + name);
    else
        menu->ShowPopUpMessage("Photo saved", "Find it in\n" + where + "\nas " + name);
}

}  // namespace plumage
